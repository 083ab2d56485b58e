/*
 * Finds the use of a port in a text file beside the executable, either by scanning lines read on
 * the spot or through a hash that mxRefresh rebuilds when the file has changed.
 */
#include "tools/cxWellKnownPorts.h"

#include "platform/cxRegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

QString cxWellKnownPorts::mxFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/defaultports.dat");
}

namespace {
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024; // the shipped list has a few KiB

QStringList readLines(const QString& pxPath)
{
    QByteArray content;
    if (!cxRegularFile::mxRead(pxPath, kMaxFileBytes, content))
        return {};
    return QString::fromUtf8(content).split(QStringLiteral("\r\n"));
}
}

QStringList cxWellKnownPorts::mxReadLines()
{
    return readLines(mxFilePath());
}

QString cxWellKnownPorts::mxUseOf(const QStringList& pxLines, const QString& pxPort)
{
    // The TAB is part of the prefix, so that 80 does not match the line of 8080.
    const QString prefix = pxPort + QLatin1Char('\t');
    for (const QString& line : pxLines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

void cxWellKnownPorts::mxRefresh()
{
    const QFileInfo tInfo(mPath);
    const qint64 tSize = tInfo.exists() ? tInfo.size() : -1;
    const QDateTime tModified = tInfo.exists() ? tInfo.lastModified() : QDateTime();
    // A missing file gives -1 and an invalid time, just what a new object holds, so nothing is
    // read; a file deleted later differs and empties the hash.
    if (tSize == mSize && tModified == mModified)
        return;
    mSize = tSize;
    mModified = tModified;
    mUses.clear();
    for (const QString& tLine : readLines(mPath)) {
        const int tTab = tLine.indexOf(QLatin1Char('\t'));
        // The first line of a port wins, as in mxUseOf; a line with no text before its TAB is
        // skipped.
        if (tTab > 0 && !mUses.contains(tLine.left(tTab)))
            mUses.insert(tLine.left(tTab), tLine.mid(tTab + 1));
    }
}
