#pragma once
#include "tools/sxMtaStsFetch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a domain's MTA-STS policy file as a sending server must (RFC 8461 3.3): over HTTPS
// from mta-sts.<domain>, with a certificate valid for that name, no redirect followed, nothing
// cached, at most kMaxBytes within one time limit. Reports once, by mxSig_Done, and deletes
// itself; deleting it earlier ends the request. GUI thread; the manager is shared.
class cxMtaStsFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 64 * 1024; // the size senders accept (RFC 8461 3.3)
    static constexpr int kLimitMs = 10000;          // the whole request

    cxMtaStsFetch(QObject* pxParent, QNetworkAccessManager* pxManager, int pxLimitMs = kLimitMs);
    ~cxMtaStsFetch() override;

    void mxFetch(const QString& pxDomain);
    static QString mxUrl(const QString& pxDomain);

Q_SIGNALS:
    void mxSig_Done(sxMtaStsFetch pxFetch);

private:
    void mxOnReadable();
    void mxOnFinished();
    void mxFinish(const QString& pxError);

    QNetworkAccessManager* mManager; // shared, not owned
    QPointer<QNetworkReply> mReply;
    sxMtaStsFetch mFetch;
    QString mTlsErrors;  // what the certificate check found, for the report
    int mLimitMs;
    QTimer mLimit;       // single-shot, over the whole request
    QElapsedTimer mClock;
    bool mDone = false;
};
