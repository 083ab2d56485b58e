#pragma once
#include "icmp/cxMicroTime.h"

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
class QFile;
class QNetworkAccessManager;

// One HTTP request, kept in memory or streamed into a file, with an inactivity time-out,
// immediate retries, redirects, credentials, progress and timings. Reports exactly once
// through mxSig_HttpResult and then deletes itself.
class cxHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr int cMaxRedirects = 10;          // the next one fails the request
    static constexpr int cNoCertificateCheck = -30000; // certificate value when not checked

    cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager);
    ~cxHttp() override;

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
    void mxDownloadFinished();

private:
    // What both kinds of request keep.
    void mxStore(const QString& pxUrl, QProgressBar* pxProgressBar, uchar pxRetryLimit,
                 bool pxShowProgress, const QString& pxUser, const QString& pxPassword,
                 int pxTimeoutSeconds, bool pxCollectHeaders, bool pxHighPriority);
    void mxSetUp(bool pxCheckCertificate);
    void mxNextAttempt();
    QString mxHeaderText() const;
    static QString mxDecodeBody(const QByteArray& pxData); // UTF-8 up to the first zero byte
    void mxEmitFailure(QNetworkReply::NetworkError pxError, const QString& pxErrorString);

    QPointer<QNetworkReply> mReply;       // reply of the current attempt
    QFile* mFile = nullptr;               // download target, owned
    QPointer<QProgressBar> mProgressBar;  // not owned; its owner may close it any time
    QUrl mUrl;                            // replaced by the target of each redirect
    QString mPostData;                    // non-empty selects POST
    QNetworkAccessManager* mManager;
    bool mToFile = false;
    bool mShowProgress = false;
    quint8 mRetries = 0;                  // retries so far; the first attempt is not one
    quint8 mRetryLimit = 0;
    int mRedirects = 0;                   // redirects followed so far
    QString mUser;
    QString mPassword;
    int mTimeoutMs = 0;                   // inactivity limit of an attempt, ms
    QTimer mTimer;                        // inactivity timer
    bool mTimedOut = false;               // set by mxTimeout(), cleared per attempt
    bool mCollectHeaders = false;
    bool mHead = false;
    bool mCheckCertificate = false;
    cxMicroTime mStopwatch;               // restarted at every attempt
    int mFirstByteMs = -1;                // to the attempt's first meta-data, ms
    double mThroughputKbs = -1.0;         // kilobits per second
    bool mHighPriority = false;
};
