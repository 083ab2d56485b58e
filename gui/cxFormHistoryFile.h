#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// conf.dat, where the tool fields are kept between runs: an INI file of the settings class.
// It is written whole at quit through a temporary file that a rename puts in place, so that a
// crash or a full disk leaves the old file instead of half of a new one.
class cxFormHistoryFile
{
public:
    static constexpr qint64 cMaxBytes = 4 * 1024 * 1024; // a larger file is not read

    // pxPath when the settings class may read it: nothing there yet, or a regular file of at
    // most cMaxBytes. Otherwise empty, and the settings read nothing: a named pipe or a link to
    // a device in its place neither holds the window nor fills its memory.
    static QString mxReadablePath(const QString& pxPath);

    // A stored value as the text that was written: the settings class reads a hand-written
    // "a.test,b.test" as a list, which is joined again; what is no text reads as empty.
    static QString mxText(const QVariant& pxValue);

    // pxText as an INI value that the settings class reads back unchanged: quoted, with
    // back-slash escapes for quotes, back-slashes and everything outside printable ASCII.
    static QByteArray mxIniValue(const QString& pxText);

    using tValues = QList<QPair<QString, QString>>; // (key, text), in stored order

    // Writes the groups (name, values) as a new file at pxPath. Returns an empty string on
    // success, otherwise why the file was left as it was.
    static QString mxWrite(const QString& pxPath, const QList<QPair<QString, tValues>>& pxGroups);
};
