/*
 * Encodes a text as UTF-8 and replaces a file's content with it, handing failure back as a reason
 * text; the reporting variant turns a non-empty reason into a message box and false.
 */
#include "dialogs/cxTextFile.h"

#include "dialogs/cxFunctionsGui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString cxTextFile::mxWrite(const QString& pxPath, const QString& pxText)
{
    QFile tFile(pxPath);
    if (!tFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return tFile.errorString();
    const QByteArray tBytes = pxText.toUtf8();
    // A short write counts as failure too. The flush pushes out QFile's buffered bytes, so that an
    // error such as a full disk shows here.
    if (tFile.write(tBytes) != tBytes.size() || !tFile.flush())
        return tFile.errorString();
    tFile.close();
    if (tFile.error() != QFileDevice::NoError)
        return tFile.errorString();
    return QString();
}

bool cxTextFile::mxWriteOrReport(QWidget* pxParent, const QString& pxPath, const QString& pxText)
{
    const QString tReason = mxWrite(pxPath, pxText);
    if (tReason.isEmpty())
        return true;
    cxFunctionsGui::mxError(
        pxParent, QCoreApplication::translate("cxFunctionsGui", "The file %1 could not be written: %2")
                      .arg(QDir::toNativeSeparators(pxPath), tReason));
    return false;
}
