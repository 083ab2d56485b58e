/*
 * Reads a capped file through QFile, with type and size checked by path before the open.
 */
#include "platform/cxRegularFile.h"

#include <QFile>
#include <QFileInfo>

bool cxRegularFile::mxRead(const QString& pxPath, qint64 pxMaxBytes, QByteArray& pxContent)
{
    pxContent.clear();
    const QFileInfo info(pxPath);
    QFile file(pxPath);
    if (!info.isFile() || info.size() > pxMaxBytes || !file.open(QIODevice::ReadOnly))
        return false;
    // With a cap of 100, up to 101 bytes are read; getting 101 means too large.
    pxContent = file.read(pxMaxBytes + 1);
    if (pxContent.size() <= pxMaxBytes)
        return true;
    pxContent.clear();
    return false;
}

bool cxRegularFile::mxMissingOrReadable(const QString& pxPath, qint64 pxMaxBytes)
{
    const QFileInfo info(pxPath);
    return !info.exists() || (info.isFile() && info.size() <= pxMaxBytes);
}
