#include "platform/cxOwnFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kMaxDepth = 16; // folders within folders cleaned; deeper ones stay

// Deletes this user's regular files and links in the open folder pxFolder (closed here) and
// the folders that are empty after the same cleaning.
void cleanOpenFolder(int pxFolder, int pxDepth)
{
    DIR* entries = fdopendir(pxFolder);
    if (!entries) {
        close(pxFolder);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat status;
        if (fstatat(pxFolder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != geteuid())
            continue;
        if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
            unlinkat(pxFolder, name, 0);
        } else if (S_ISDIR(status.st_mode) && pxDepth < kMaxDepth) {
            const int inner = openat(pxFolder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0)
                cleanOpenFolder(inner, pxDepth + 1);
            unlinkat(pxFolder, name, AT_REMOVEDIR); // fails while anything is left in it
        }
    }
    closedir(entries);
}
} // namespace

bool cxOwnFolder::mxRemove(const QString& pxFolder)
{
    const QByteArray path = QFile::encodeName(pxFolder);
    struct stat status;
    if (lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISLNK(status.st_mode))
        return unlink(path.constData()) == 0;
    // Opened without following a link: one put there since the check is not gone into.
    const int folder = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    cleanOpenFolder(folder, 0);
    return rmdir(path.constData()) == 0;
}
