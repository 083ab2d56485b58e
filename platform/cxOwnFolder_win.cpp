/*
 * Empties a folder depth first, then removes it. Failures inside are passed over; the final rmdir,
 * which takes only an empty folder, gives the result.
 */
#include "platform/cxOwnFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kMaxDepth = 16; // folders within folders cleaned; deeper ones stay

void cleanFolder(const QString& pxFolder, int pxDepth)
{
    const QFileInfoList entries = QDir(pxFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The link test comes first because isDir() is also true for a link to a folder.
        if (entry.isSymLink() || entry.isFile()) {
            QFile::remove(entry.absoluteFilePath());
        } else if (entry.isDir() && pxDepth < kMaxDepth) {
            cleanFolder(entry.absoluteFilePath(), pxDepth + 1);
            QDir().rmdir(entry.absoluteFilePath());
        }
    }
}
} // namespace

bool cxOwnFolder::mxRemove(const QString& pxFolder)
{
    const QFileInfo folder(pxFolder);
    // Tested before exists(), which is false for a link whose target is gone.
    if (folder.isSymLink())
        return QFile::remove(pxFolder);
    if (!folder.exists())
        return true;
    if (!folder.isDir())
        return false;
    cleanFolder(pxFolder, 0);
    return QDir().rmdir(pxFolder);
}
