#include "http/cxHttpBody.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
QString tr(const char* pxText)
{
    return QCoreApplication::translate("cxHttp", pxText);
}

// "64 KiB", "512 MiB" for the caps; any other size in bytes.
QString sizeText(qint64 pxBytes)
{
    if (pxBytes > 0 && pxBytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(pxBytes / (1024 * 1024));
    if (pxBytes > 0 && pxBytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(pxBytes / 1024);
    return QStringLiteral("%1 bytes").arg(pxBytes);
}
}

cxHttpBody::~cxHttpBody()
{
    delete mFile;
}

void cxHttpBody::mxKeepInMemory(qint64 pxLimitBytes)
{
    mLimitBytes = pxLimitBytes;
    mAttemptLimitBytes = pxLimitBytes;
}

sxHttpFailure cxHttpBody::mxOpenFile(const QString& pxPath, qint64 pxLimitBytes)
{
    mLimitBytes = pxLimitBytes;
    mFile = new QFile(pxPath);
    return mxRestart();
}

sxHttpFailure cxHttpBody::mxRestart()
{
    mData.clear();
    mAttemptLimitBytes = mLimitBytes;
    mAnnounced = false;
    mReceivedBytes = 0;
    mSha256.reset();
    if (!mFile)
        return {};
    mFile->close();
    // Unbuffered: a write that fails says so at once, not at a later flush.
    if (!mFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return mxWriteFailure();
    return {};
}

sxHttpFailure cxHttpBody::mxAnnounce(qint64 pxBytes)
{
    if (mFile) {
        if (pxBytes > mLimitBytes)
            return {QNetworkReply::UnknownContentError,
                    tr("The download is larger than the %1 accepted.").arg(sizeText(mLimitBytes)),
                    sxHttpFailure::eTooLarge};
        // A download may be as long as its server says, and no longer.
        mAttemptLimitBytes = pxBytes;
        mAnnounced = true;
        return {};
    }
    if (pxBytes > mAttemptLimitBytes)
        return {QNetworkReply::UnknownContentError,
                tr("The reply is larger than the %1 accepted.").arg(sizeText(mAttemptLimitBytes)),
                sxHttpFailure::eTooLarge};
    return {};
}

sxHttpFailure cxHttpBody::mxTake(QIODevice* pxReply)
{
    if (!pxReply->isReadable()) // aborted
        return {};
    while (pxReply->bytesAvailable() > 0) {
        // Never more than one byte past the cap, however much the reply holds.
        const QByteArray chunk = pxReply->read(qMin(cChunkBytes, mAttemptLimitBytes + 1 - mReceivedBytes));
        if (chunk.isEmpty())
            break;
        mReceivedBytes += chunk.size();
        if (mReceivedBytes > mAttemptLimitBytes) {
            if (!mFile)
                return {QNetworkReply::UnknownContentError,
                        tr("The reply is larger than the %1 accepted.")
                            .arg(sizeText(mAttemptLimitBytes)),
                        sxHttpFailure::eTooLarge};
            return {QNetworkReply::UnknownContentError,
                    mAnnounced ? tr("The download is longer than the %1 bytes announced.")
                                     .arg(mAttemptLimitBytes)
                               : tr("The download is larger than the %1 accepted.")
                                     .arg(sizeText(mAttemptLimitBytes)),
                    sxHttpFailure::eTooLarge};
        }
        if (!mFile) {
            mData += chunk;
            continue;
        }
        // A short write (the disk filled up meanwhile) is followed by one that names the reason.
        for (qint64 written = 0; written < chunk.size();) {
            const qint64 count = mFile->write(chunk.constData() + written, chunk.size() - written);
            if (count <= 0)
                return mxWriteFailure();
            written += count;
        }
        mSha256.addData(chunk);
    }
    return {};
}

sxHttpFailure cxHttpBody::mxClose()
{
    if (!mFile || !mFile->isOpen())
        return {};
    const bool flushed = mFile->flush();
    mFile->close();
    if (!flushed || mFile->error() != QFileDevice::NoError)
        return mxWriteFailure();
    return {};
}

void cxHttpBody::mxRemoveFile()
{
    if (mFile)
        mFile->remove();
}

QByteArray cxHttpBody::mxSha256Hex() const
{
    return mSha256.result().toHex();
}

sxHttpFailure cxHttpBody::mxWriteFailure() const
{
    return {QNetworkReply::OperationCanceledError,
            tr("The file %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(mFile->fileName()), mFile->errorString()),
            sxHttpFailure::eFile};
}
