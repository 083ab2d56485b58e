#pragma once
#include <QString>
#include <QStringList>

// The optional list of well-known TCP ports beside the executable: CR LF separated lines of
// "port TAB use". Read afresh on every call, so an edited file shows at once.
class cxWellKnownPorts
{
public:
    static QString mxFilePath();
    static QStringList mxReadLines(); // empty when the file is missing or unreadable
    // The use of the first line that begins with pxPort and a TAB; empty when none does.
    static QString mxUseOf(const QStringList& pxLines, const QString& pxPort);
};
