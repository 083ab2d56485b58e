#pragma once
#include "http/cxHttpBody.h"
#include "http/sxHttpReply.h"
#include "http/sxHttpRequest.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>

class QAuthenticator;
class QNetworkAccessManager;

// One HTTP request (sxHttpRequest), kept in memory or streamed into a file, under its rules:
// time limits, a cap on its size, immediate retries, a redirect policy, credentials, the TLS
// trust it names. Reports progress through mxSig_Progress and exactly once the reply
// (sxHttpReply) through mxSig_HttpResult, then deletes itself; deleting it earlier ends the
// request without a report. It lives on the thread that made it: with the manager of that
// thread, or with a manager of its own when given none; mxExchange blocks a worker thread.
class cxHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 cMemoryLimitBytes = 16 * 1024 * 1024; // in-memory body cap, bytes
    // Cap of a download whose server announces no size, bytes.
    static constexpr qint64 cDownloadLimitBytes = qint64(512) * 1024 * 1024;
    static constexpr int cMemoryTotalSeconds = 120;    // whole in-memory request, s
    static constexpr int cDownloadTotalSeconds = 3600; // whole download, s

    cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager);
    ~cxHttp() override;

    void mxStart(const sxHttpRequest& pxRequest);
    // The request asked and answered on the calling thread, which it blocks: with a manager and
    // an event loop of its own that live and end there.
    static sxHttpReply mxExchange(const sxHttpRequest& pxRequest);

Q_SIGNALS:
    // Bytes of the body the current attempt has received; pxTotal as announced, -1 when not. A
    // receiver may end the request from here with deleteLater().
    void mxSig_Progress(qint64 pxReceived, qint64 pxTotal);
    void mxSig_HttpResult(const sxHttpReply& pxReply);

private:
    bool mxRefusedScheme(); // reports and ends a request for anything but http or https
    void mxStartAttempt();
    void mxNewBytesArrived();
    void mxAuthenticationRequired(QNetworkReply* pxReply, QAuthenticator* pxAuthenticator);
    void mxMetaDataChanged();
    void mxIdleTimeout();
    void mxTotalTimeout();
    void mxAttemptFinished();
    sxHttpFailure mxTakeBody(); // what the reply holds, then the progress
    sxHttpFailure mxRedirectRefusal(const QUrl& pxTarget) const;
    void mxEndEarly(const sxHttpFailure& pxFailure); // stops the attempt, then reports it
    void mxNextAttempt();
    sxHttpReply mxReplyOfAttempt() const;           // what the current reply said
    void mxEmitFailure(const sxHttpFailure& pxFailure);
    void mxEmit(const sxHttpReply& pxReply);

    sxHttpRequest mRequest;
    QNetworkAccessManager* mManager;      // shared, or this object's own child
    QPointer<QNetworkReply> mReply;       // reply of the current attempt
    cxHttpBody mBody;                     // the body: in memory or in the download file
    QUrl mUrl;                            // replaced by the target of each redirect
    QUrl mFirstUrl;                       // the origin a same-origin redirect keeps to
    QTimer mIdleTimer;                    // restarted by each arrival
    QTimer mTotalTimer;                   // whole request, single shot
    bool mTimedOut = false;               // set by mxIdleTimeout(), cleared per attempt
    sxHttpFailure mEndedEarly;            // set when this object ends the request itself
    QList<QSslError> mTlsErrors;          // of the current attempt
    qint64 mAnnouncedBytes = -1;          // the current attempt's announced size; -1: none
    int mRetries = 0;                     // retries so far; the first attempt is not one
    int mRedirects = 0;                   // redirects followed so far
    QElapsedTimer mStopwatch;             // restarted at every attempt
    int mFirstByteMs = -1;                // to the attempt's first meta-data, ms
};
