#pragma once
#include "icmp/cxMicroTime.h"
#include "update/cxHttpBody.h"
#include "update/sxHttpFailure.h"

#include <QDir>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QSslError>
#include <QTimer>
#include <QUrl>

class QAuthenticator;
class QNetworkAccessManager;

// One HTTP request, kept in memory or streamed into a file, with an inactivity time-out, a
// limit on its whole duration, a cap on its size, immediate retries, redirects, credentials,
// progress and timings. Only http and https addresses are fetched, and a redirect never leaves
// https for http. Reports exactly once through mxSig_HttpResult and then deletes itself.
class cxHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr int cMaxRedirects = 10;          // the next one fails the request
    static constexpr int cNoCertificateCheck = -30000; // certificate value when not checked
    static constexpr qint64 cMemoryLimitBytes = 16 * 1024 * 1024; // in-memory body cap, bytes
    // Cap of a download whose server announces no size, bytes.
    static constexpr qint64 cDownloadLimitBytes = qint64(512) * 1024 * 1024;
    static constexpr int cMemoryTotalSeconds = 120;    // whole in-memory request, s
    static constexpr int cDownloadTotalSeconds = 3600; // whole download, s

    cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager);
    ~cxHttp() override;

    // Optional, before mxRequest or mxDownloadToFile: a smaller or larger cap on the body (for a
    // download, the cap when its server announces no size) and on the whole request's duration,
    // retries and redirects included.
    void mxSetSizeLimit(qint64 pxBytes);
    void mxSetTotalTimeLimit(int pxSeconds);
    // A download succeeds only if its content has this SHA-256 digest (hex, any case).
    void mxSetExpectedSha256(const QString& pxHexDigest);

    void mxRequest(const QString& pxUrl, ushort pxPort, const QString& pxPostData,
                   QProgressBar* pxProgressBar, uchar pxRetryLimit, bool pxShowProgress,
                   const QString& pxUser, const QString& pxPassword, int pxTimeoutSeconds,
                   bool pxCollectHeaders, bool pxHead, bool pxCheckCertificate,
                   bool pxHighPriority);
    void mxDownloadToFile(const QString& pxUrl, const QDir& pxDirectory, const QString& pxFileName,
                          QProgressBar* pxProgressBar, uchar pxRetryLimit, bool pxShowProgress,
                          const QString& pxUser, const QString& pxPassword,
                          int pxTimeoutSeconds, bool pxCollectHeaders, bool pxHighPriority);

Q_SIGNALS:
    void mxSig_HttpResult(QNetworkReply::NetworkError pxNetworkError, QString pxReplyString,
                          QString pxErrorString = QString(), QString pxHttpStatusCode = QString(),
                          QString pxHttpStatusString = QString(),
                          QString pxHeaderString = QString(), int pxSslCert = 0,
                          int pxDownloadTime = -1, int pxFirstByteTime = -1,
                          double pxDownloadSpeedKbs = -1.0);

private Q_SLOTS:
    void mxStartDownload();
    void mxNewBytesArrived();
    void mxUpdateProgressBar(qlonglong pxBytesRead, qlonglong pxTotalBytes);
    void mxSslErrors(QNetworkReply* pxReply, const QList<QSslError>& pxErrors);
    void mxAuthenticationRequired(QNetworkReply* pxQNetworkReply, QAuthenticator* pxQAuthenticator);
    void mxMetaDataChanged();
    void mxTimeout();
    void mxTotalTimeout();
    void mxDownloadFinished();

private:
    // What both kinds of request keep.
    void mxStore(const QString& pxUrl, QProgressBar* pxProgressBar, uchar pxRetryLimit,
                 bool pxShowProgress, const QString& pxUser, const QString& pxPassword,
                 int pxTimeoutSeconds, bool pxCollectHeaders, bool pxHighPriority);
    bool mxRefusedScheme(); // reports and ends a request for anything but http or https
    void mxSetUp(bool pxCheckCertificate);
    void mxNextAttempt();
    sxHttpFailure mxRedirectRefusal(const QUrl& pxTarget) const;
    void mxEndEarly(const sxHttpFailure& pxFailure); // stops the attempt, then reports it
    QString mxHeaderText() const;
    static QString mxDecodeBody(const QByteArray& pxData); // UTF-8 up to the first zero byte
    void mxEmitFailure(QNetworkReply::NetworkError pxError, const QString& pxErrorString);
    void mxEmitFailure(const sxHttpFailure& pxFailure);

    QPointer<QNetworkReply> mReply;       // reply of the current attempt
    cxHttpBody mBody;                     // the body: in memory or in the download file
    qint64 mSizeLimitBytes = -1;          // the caller's cap, bytes; -1: the mode's own
    int mTotalSeconds = -1;               // the caller's duration limit, s; -1: the mode's own
    QTimer mTotalTimer;                   // whole request, single shot
    QByteArray mExpectedSha256;           // lower-case hex; empty: not checked
    sxHttpFailure mEndedEarly;            // set when this object ends the request itself
    bool mFirstWasHttps = false;          // then every redirect must stay on https
    QPointer<QProgressBar> mProgressBar;  // not owned; its owner may close it any time
    QUrl mUrl;                            // replaced by the target of each redirect
    QString mPostData;                    // non-empty selects POST
    QNetworkAccessManager* mManager;
    bool mShowProgress = false;
    quint8 mRetries = 0;                  // retries so far; the first attempt is not one
    quint8 mRetryLimit = 0;
    int mRedirects = 0;                   // redirects followed so far
    QString mUser;
    QString mPassword;
    int mTimeoutMs = 0;                   // inactivity limit of an attempt, ms
    QTimer mTimer;                        // inactivity timer, restarted by each arrival
    bool mTimedOut = false;               // set by mxTimeout(), cleared per attempt
    bool mCollectHeaders = false;
    bool mHead = false;
    bool mCheckCertificate = false;
    cxMicroTime mStopwatch;               // restarted at every attempt
    int mFirstByteMs = -1;                // to the attempt's first meta-data, ms
    double mThroughputKbs = -1.0;         // kilobits per second
    bool mHighPriority = false;
};
