#pragma once
#include "http/sxHttpFailure.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class QFile;
class QIODevice;

// Where the body of a request goes: kept in memory or written to a file, in bounded chunks,
// counted against a cap as it arrives and, for a file, digested on the way, so that neither
// memory nor one turn of the event loop grows with the size of the body.
class cxHttpBody
{
public:
    static constexpr qint64 cChunkBytes = 256 * 1024; // read and written at a time, bytes

    cxHttpBody() = default;
    ~cxHttpBody();
    cxHttpBody(const cxHttpBody&) = delete;
    cxHttpBody& operator=(const cxHttpBody&) = delete;

    void mxKeepInMemory(qint64 pxLimitBytes);
    // The file is created (or truncated); pxLimitBytes holds, and an attempt that announces its
    // size is held to that size as well.
    sxHttpFailure mxOpenFile(const QString& pxPath, qint64 pxLimitBytes);
    sxHttpFailure mxRestart();                  // a new attempt: empty again, file truncated
    sxHttpFailure mxAnnounce(qint64 pxBytes);   // the size the attempt's reply announces
    sxHttpFailure mxTake(QIODevice* pxReply);   // everything the reply has available
    sxHttpFailure mxClose();                    // the file's last write, checked
    void mxRemoveFile();

    bool mxToFile() const { return mFile != nullptr; }
    qint64 mxReceived() const { return mReceivedBytes; } // this attempt's, the byte past a cap too
    const QByteArray& mxData() const { return mData; }
    QByteArray mxSha256Hex() const;             // of the file's content, lower-case hex

private:
    sxHttpFailure mxWriteFailure() const;

    QFile* mFile = nullptr;                     // download target, owned
    QByteArray mData;                           // in-memory body
    qint64 mLimitBytes = 0;                     // the caller's cap, bytes
    qint64 mAttemptLimitBytes = 0;              // this attempt's cap, bytes
    bool mAnnounced = false;                    // this attempt's reply announced its size
    qint64 mReceivedBytes = 0;                  // this attempt's body so far, bytes
    QCryptographicHash mSha256{QCryptographicHash::Sha256}; // of this attempt's file content
};
