#pragma once
#include <QByteArray>
#include <QString>

// Reads a file the program keeps (its data folder's copies, the lists beside it) only when it
// is a regular file of at most a given size, without waiting on what is not one: a link to a
// device, a named pipe or a folder in its place reads as nothing, as does a file too large.
// Any thread.
class cxRegularFile
{
public:
    // False when pxPath is missing, not a regular file or larger than pxMaxBytes; pxContent
    // is empty then.
    static bool mxRead(const QString& pxPath, qint64 pxMaxBytes, QByteArray& pxContent);
    // True when nothing is at pxPath or a regular file of at most pxMaxBytes is.
    static bool mxMissingOrReadable(const QString& pxPath, qint64 pxMaxBytes);
};
