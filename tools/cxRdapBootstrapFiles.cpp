/*
 * Chooses between the stored copy of a bootstrap file and the shipped one, and decides when a new
 * download is due. Both storing and reading pass the bytes through cxRdapBootstrap, so a copy that
 * does not parse is neither written nor used. Age is taken from the file's modification time, not
 * from the publication date inside it. An empty data folder means that there is no stored copy:
 * nothing is written and no refresh is asked for.
 */
#include "tools/cxRdapBootstrapFiles.h"

#include "platform/cxRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {
const qint64 kMaxFileBytes = 4 * 1024 * 1024; // IANA's largest file (dns.json) is far smaller

// Refresh attempts of this process, by file path: a failing refresh is not repeated all day.
QHash<QString, QDateTime>& lastAttempts()
{
    static QHash<QString, QDateTime> attempts;
    return attempts;
}
} // namespace

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external function and
// must not be used inside a namespace.
static void initRdapResources()
{
    Q_INIT_RESOURCE(rdap);
}

QString cxRdapBootstrapFiles::mxPath(const QString& pxDataDir, const QString& pxName)
{
    return QDir(pxDataDir).filePath(QStringLiteral("rdap/") + pxName);
}

QByteArray cxRdapBootstrapFiles::mxShippedCopy(const QString& pxName)
{
    initRdapResources();
    QFile file(QStringLiteral(":/r/rdap/") + pxName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

cxRdapBootstrap cxRdapBootstrapFiles::mxNewest(const QString& pxDataDir, const QString& pxName)
{
    QByteArray own;
    cxRdapBootstrap copy;
    // The tests run left to right, and the first failure leads to the shipped copy. mxRead clears
    // the object first, so nothing of a rejected own copy remains.
    if (pxDataDir.isEmpty() || !cxRegularFile::mxRead(mxPath(pxDataDir, pxName), kMaxFileBytes, own)
        || !copy.mxRead(own))
        copy.mxRead(mxShippedCopy(pxName));
    return copy;
}

bool cxRdapBootstrapFiles::mxStore(const QString& pxDataDir, const QString& pxName,
                                   const QByteArray& pxJson)
{
    cxRdapBootstrap check;
    if (pxDataDir.isEmpty() || pxJson.size() > kMaxFileBytes || !check.mxRead(pxJson))
        return false;
    const QString path = mxPath(pxDataDir, pxName);
    QDir().mkpath(QFileInfo(path).path());
    // Written aside and renamed, so that a reader never sees half a file.
    QSaveFile file(path);
    // Only commit replaces the old copy; after a short write the old file stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(pxJson) == pxJson.size() && file.commit();
}

bool cxRdapBootstrapFiles::mxIsFresh(const QString& pxDataDir, const QString& pxName,
                                     const QDateTime& pxNow)
{
    const QFileInfo info(mxPath(pxDataDir, pxName));
    return !pxDataDir.isEmpty() && info.exists() && info.lastModified().secsTo(pxNow) < cFreshSeconds;
}

bool cxRdapBootstrapFiles::mxRefreshDue(const QString& pxDataDir, const QString& pxName,
                                        const QDateTime& pxNow)
{
    if (pxDataDir.isEmpty())
        return false;
    const QString path = mxPath(pxDataDir, pxName);
    const QFileInfo info(path);
    if (info.exists() && info.lastModified().secsTo(pxNow) < cRefreshSeconds)
        return false;
    const QDateTime last = lastAttempts().value(path);
    if (last.isValid() && last.secsTo(pxNow) < cRefreshSeconds)
        return false;
    // Noted when the answer is given, before any fetch has run, so a caller that gets true must
    // fetch now. With a file 30 hours old and an attempt 2 hours ago, the answer is false.
    lastAttempts().insert(path, pxNow);
    return true;
}
