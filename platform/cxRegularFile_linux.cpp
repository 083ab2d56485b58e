#include "platform/cxRegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The file open for reading when it is a regular one of at most pxMaxBytes, else -1; errno
// tells a missing file. Opened without waiting: a named pipe would block an open for reading.
int openRegular(const QString& pxPath, qint64 pxMaxBytes)
{
    const int file = open(QFile::encodeName(pxPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return -1;
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > pxMaxBytes) {
        close(file);
        errno = EINVAL;
        return -1;
    }
    return file;
}
} // namespace

bool cxRegularFile::mxRead(const QString& pxPath, qint64 pxMaxBytes, QByteArray& pxContent)
{
    pxContent.clear();
    const int file = openRegular(pxPath, pxMaxBytes);
    if (file < 0)
        return false;
    // At most one byte past the cap: a file that grew since its size was read is too large.
    pxContent.resize(int(pxMaxBytes + 1));
    qint64 total = 0;
    while (total <= pxMaxBytes) {
        const ssize_t count = read(file, pxContent.data() + total, size_t(pxMaxBytes + 1 - total));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        total += count;
    }
    close(file);
    if (total > pxMaxBytes) {
        pxContent.clear();
        return false;
    }
    pxContent.resize(int(total));
    return true;
}

bool cxRegularFile::mxMissingOrReadable(const QString& pxPath, qint64 pxMaxBytes)
{
    const int file = openRegular(pxPath, pxMaxBytes);
    if (file < 0)
        return errno == ENOENT;
    close(file);
    return true;
}
