#pragma once
#include <QString>

class QWidget;

// Writes the files the program saves (reports, page texts, list exports): UTF-8 without
// byte-order mark, truncating what was there. A failed write is shown to the user, so that
// nobody takes an unsaved report for a saved one.
class cxTextFile
{
public:
    // Returns an empty string on success, otherwise the system's reason.
    static QString mxWrite(const QString& pxPath, const QString& pxText);

    // Writes and, on failure, shows an error message box naming the file and the reason.
    static bool mxWriteOrReport(QWidget* pxParent, const QString& pxPath, const QString& pxText);
};
