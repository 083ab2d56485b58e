#include "gui/cxFormHistoryFile.h"

#include "platform/cxRegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {
bool isHexDigit(ushort pxCode)
{
    return (pxCode >= '0' && pxCode <= '9') || (pxCode >= 'a' && pxCode <= 'f')
           || (pxCode >= 'A' && pxCode <= 'F');
}
} // namespace

QString cxFormHistoryFile::mxText(const QVariant& pxValue)
{
    if (pxValue.userType() == QMetaType::QStringList)
        return pxValue.toStringList().join(QLatin1Char(','));
    return pxValue.toString();
}

QByteArray cxFormHistoryFile::mxIniValue(const QString& pxText)
{
    // A leading '@' would make the text read as a typed value ("@Variant(...)"): doubled, it
    // reads as one '@'.
    const QString tText = pxText.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + pxText : pxText;
    QByteArray tValue("\"");
    bool tAfterHexEscape = false; // the reader adds the hex digits that follow to an escape
    for (const QChar tChar : tText) {
        const ushort tCode = tChar.unicode();
        if (tCode == '"' || tCode == '\\') {
            tValue += '\\';
            tValue += char(tCode);
            tAfterHexEscape = false;
        } else if (tCode < 0x20 || tCode >= 0x7f || (tAfterHexEscape && isHexDigit(tCode))) {
            tValue += "\\x" + QByteArray::number(tCode, 16);
            tAfterHexEscape = true;
        } else {
            tValue += char(tCode);
            tAfterHexEscape = false;
        }
    }
    tValue += '"';
    return tValue;
}

QString cxFormHistoryFile::mxWrite(const QString& pxPath, const QList<QPair<QString, tValues>>& pxGroups)
{
    // A file marked read-only is left alone, by an administrator too, whom the system would let
    // replace it.
    const QFileInfo tOld(pxPath);
    if (tOld.isFile() && !(tOld.permissions() & QFileDevice::WriteOwner))
        return QCoreApplication::translate("cxToolsGui", "the file is read-only");

    QByteArray tBytes;
    for (const auto& tGroup : pxGroups) {
        tBytes += '[' + tGroup.first.toLatin1() + "]\n";
        for (const auto& tValue : tGroup.second)
            tBytes += tValue.first.toLatin1() + '=' + mxIniValue(tValue.second) + '\n';
    }
    // Unbuffered, and written until all is out: a buffered save file takes a short write at
    // its final flush (a full disk) for success and puts the cut file in place.
    QSaveFile tFile(pxPath);
    if (!tFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return tFile.errorString();
    for (qint64 tDone = 0; tDone < tBytes.size();) {
        const qint64 tWritten = tFile.write(tBytes.constData() + tDone, tBytes.size() - tDone);
        if (tWritten <= 0) {
            const QString tReason = tFile.errorString();
            tFile.cancelWriting();
            return tReason;
        }
        tDone += tWritten;
    }
    if (!tFile.commit())
        return tFile.errorString();
    return QString();
}

QString cxFormHistoryFile::mxReadablePath(const QString& pxPath)
{
    return cxRegularFile::mxMissingOrReadable(pxPath, cMaxBytes) ? pxPath : QString();
}
