#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The optional list of well-known TCP ports beside the executable: CR LF separated lines of
// "port TAB use". The static functions read it afresh on every call; an object keeps the uses
// as last read and reads the file again only when it changed.
class cxWellKnownPorts
{
public:
    static QString mxFilePath();
    static QStringList mxReadLines(); // empty when the file is missing or unreadable
    // The use of the first line that begins with pxPort and a TAB; empty when none does.
    static QString mxUseOf(const QStringList& pxLines, const QString& pxPort);

    explicit cxWellKnownPorts(const QString& pxPath = mxFilePath()) : mPath(pxPath) {}
    // Reads the file again if its size or modification time differ from the last read.
    void mxRefresh();
    // As mxUseOf, from the uses of the last refresh.
    QString mxUse(const QString& pxPort) const { return mUses.value(pxPort); }

private:
    QString mPath;                 // the file
    QHash<QString, QString> mUses; // use by port text, from the first line of each port
    qint64 mSize = -1;             // bytes of the file at the last read, -1: missing
    QDateTime mModified;           // modification time at the last read; invalid: missing
};
