#include "update/cxHttp.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrlQuery>

cxHttp::cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager)
    : QObject(pxParent), mManager(pxManager)
{
    mStopwatch.mxStart();
}

cxHttp::~cxHttp()
{
    // Ended early by its owner: the reply belongs to the shared manager, so stop it here.
    if (mReply && mReply->isRunning()) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
    delete mFile;
}

void cxHttp::mxRequest(const QString& pxUrl, ushort pxPort, const QString& pxPostData,
                       QProgressBar* pxProgressBar, uchar pxRetryLimit, bool pxShowProgress,
                       const QString& pxUser, const QString& pxPassword, int pxTimeoutSeconds,
                       bool pxCollectHeaders, bool pxHead, bool pxCheckCertificate,
                       bool pxHighPriority)
{
    mxStore(pxUrl, pxProgressBar, pxRetryLimit, pxShowProgress, pxUser, pxPassword,
            pxTimeoutSeconds, pxCollectHeaders, pxHighPriority);
    if (pxPort != 0)
        mUrl.setPort(pxPort);
    mPostData = pxPostData;
    mHead = pxHead;
    mxSetUp(pxCheckCertificate);
}

void cxHttp::mxDownloadToFile(const QString& pxUrl, const QDir& pxDirectory,
                              const QString& pxFileName, QProgressBar* pxProgressBar,
                              uchar pxRetryLimit, bool pxShowProgress, const QString& pxUser,
                              const QString& pxPassword, int pxTimeoutSeconds,
                              bool pxCollectHeaders, bool pxHighPriority)
{
    mxStore(pxUrl, pxProgressBar, pxRetryLimit, pxShowProgress, pxUser, pxPassword,
            pxTimeoutSeconds, pxCollectHeaders, pxHighPriority);
    mToFile = true;

    const QString name = pxFileName.isEmpty() ? mUrl.fileName() : pxFileName;
    mFile = new QFile(QDir(pxDirectory.absolutePath()).filePath(name));
    if (name.isEmpty() || !mFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit mxSig_HttpResult(QNetworkReply::OperationCanceledError,
                              tr("Error: File cannot be created."), QString(), QString(),
                              QString(), QString(), 0, -1, -1, -1.0);
        deleteLater();
        return;
    }
    mxSetUp(false);
}

void cxHttp::mxStore(const QString& pxUrl, QProgressBar* pxProgressBar, uchar pxRetryLimit,
                     bool pxShowProgress, const QString& pxUser, const QString& pxPassword,
                     int pxTimeoutSeconds, bool pxCollectHeaders, bool pxHighPriority)
{
    mUrl = QUrl(pxUrl, QUrl::TolerantMode);
    mProgressBar = pxProgressBar;
    mRetryLimit = pxRetryLimit;
    mShowProgress = pxShowProgress;
    mUser = pxUser;
    mPassword = pxPassword;
    mTimeoutMs = pxTimeoutSeconds * 1000;
    mCollectHeaders = pxCollectHeaders;
    mHighPriority = pxHighPriority;
}

void cxHttp::mxSetUp(bool pxCheckCertificate)
{
    mRetries = 0;
    mRedirects = 0;
    mCheckCertificate = pxCheckCertificate;
    mTimedOut = false;
    mFirstByteMs = -1;
    mThroughputKbs = -1.0;
    if (!mManager)
        mManager = new QNetworkAccessManager(this);
    connect(mManager, &QNetworkAccessManager::sslErrors, this, &cxHttp::mxSslErrors,
            Qt::UniqueConnection);
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this,
            &cxHttp::mxAuthenticationRequired, Qt::UniqueConnection);
    connect(&mTimer, &QTimer::timeout, this, &cxHttp::mxTimeout, Qt::UniqueConnection);
    // The shared manager goes with the main window at quit, and takes the reply with it.
    connect(mManager, &QObject::destroyed, this, [this] {
        mTimer.stop();
        deleteLater();
    });
    mxStartDownload();
}

void cxHttp::mxStartDownload()
{
    mTimedOut = false;
    mFirstByteMs = -1;
    mStopwatch.mxStart();

    QNetworkRequest request(mUrl);
    if (mHighPriority)
        request.setPriority(QNetworkRequest::HighPriority);
    // Each attempt starts afresh: no kept connections, no remembered credentials.
    mManager->clearAccessCache();
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);

    if (mHead) {
        mReply = mManager->head(request);
    } else if (mPostData.isEmpty()) {
        mReply = mManager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        QUrlQuery query(mUrl);
        query.setQuery(mPostData);
        mReply = mManager->post(request, query.toString(QUrl::FullyEncoded).toUtf8());
    }

    mTimer.start(mTimeoutMs);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &cxHttp::mxMetaDataChanged);
    connect(mReply, &QNetworkReply::finished, this, &cxHttp::mxDownloadFinished);
    connect(mReply, &QIODevice::readyRead, this, &cxHttp::mxNewBytesArrived);
    if (mProgressBar && mShowProgress)
        connect(mReply, &QNetworkReply::downloadProgress, this, &cxHttp::mxUpdateProgressBar);
}

void cxHttp::mxNewBytesArrived()
{
    if (mToFile)
        mFile->write(mReply->readAll());
    mTimer.start(mTimeoutMs);
}

void cxHttp::mxUpdateProgressBar(qlonglong pxBytesRead, qlonglong pxTotalBytes)
{
    if (!mProgressBar)
        return;
    mProgressBar->setMaximum(int(pxTotalBytes));
    mProgressBar->setValue(int(pxBytesRead));
}

void cxHttp::mxSslErrors(QNetworkReply*, const QList<QSslError>&)
{
    // Deliberately empty: TLS errors are never ignored, so the reply fails with its handshake
    // error and ends like any other failed attempt.
}

void cxHttp::mxAuthenticationRequired(QNetworkReply* pxQNetworkReply,
                                      QAuthenticator* pxQAuthenticator)
{
    if (pxQNetworkReply != mReply)
        return;
    // Offering the same login twice would repeat the challenge; leaving it lets the reply fail.
    if (pxQAuthenticator->user() != mUser) {
        pxQAuthenticator->setUser(mUser);
        pxQAuthenticator->setPassword(mPassword);
    }
}

void cxHttp::mxMetaDataChanged()
{
    if (mFirstByteMs == -1)
        mFirstByteMs = int(mStopwatch.mxElapsedMs());
}

void cxHttp::mxTimeout()
{
    mTimedOut = true;
    mReply->abort();
}

void cxHttp::mxNextAttempt()
{
    if (mToFile) {
        mFile->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    disconnect(mReply, &QIODevice::readyRead, this, &cxHttp::mxNewBytesArrived);
    disconnect(mReply, &QNetworkReply::finished, this, &cxHttp::mxDownloadFinished);
    connect(mReply, &QObject::destroyed, this, &cxHttp::mxStartDownload);
    mReply->deleteLater();
}

void cxHttp::mxDownloadFinished()
{
    mTimer.stop();
    if (mToFile) {
        mFile->flush();
        mFile->close();
    }
    const bool failed = mReply->error() != QNetworkReply::NoError || mTimedOut;
    const QVariant redirect = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute);

    if (!failed && redirect.isValid()) {
        if (mRedirects >= cMaxRedirects) {
            mxEmitFailure(QNetworkReply::TooManyRedirectsError,
                          tr("Too many redirects: more than %1 were followed.")
                              .arg(cMaxRedirects));
            return;
        }
        ++mRedirects;
        mUrl = mUrl.resolved(redirect.toUrl());
        mxNextAttempt();
        return;
    }
    if (failed && mRetries < mRetryLimit) {
        ++mRetries;
        mxNextAttempt();
        return;
    }
    if (failed) {
        if (mTimedOut)
            mxEmitFailure(QNetworkReply::TimeoutError, tr("Connection timeout"));
        else
            mxEmitFailure(mReply->error(), mReply->errorString());
        return;
    }

    QString body;
    int totalMs = -1;
    if (!mToFile && mReply->isReadable()) {
        const QByteArray data = mReply->readAll();
        totalMs = int(mStopwatch.mxElapsedMs());
        body = mxDecodeBody(data);
        // A total of 0 ms gives infinity, which is what the caller sees.
        mThroughputKbs = double(data.size() / 1024) / (totalMs / 1000.0) * 8.0;
    }
    int certificateDays = cNoCertificateCheck;
    if (mCheckCertificate) {
        const QSslCertificate certificate = mReply->sslConfiguration().peerCertificate();
        if (!certificate.isNull())
            certificateDays = int(QDateTime::currentDateTime().daysTo(certificate.expiryDate()));
    }
    emit mxSig_HttpResult(QNetworkReply::NoError, body, QString(),
                          mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString(),
                          mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                          mxHeaderText(), certificateDays, totalMs, mFirstByteMs, mThroughputKbs);
    mReply->deleteLater();
    deleteLater();
}

void cxHttp::mxEmitFailure(QNetworkReply::NetworkError pxError, const QString& pxErrorString)
{
    if (mToFile)
        mFile->remove();
    const QString body = !mToFile && mReply->isReadable() ? mxDecodeBody(mReply->readAll())
                                                          : QString();
    emit mxSig_HttpResult(pxError, body, pxErrorString,
                          mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString(),
                          mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                          mxHeaderText(), 0, -1, -1, -1.0);
    mReply->deleteLater();
    deleteLater();
}

QString cxHttp::mxDecodeBody(const QByteArray& pxData)
{
    const int zero = pxData.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? pxData : pxData.left(zero));
}

QString cxHttp::mxHeaderText() const
{
    if (!mCollectHeaders)
        return QString();
    QString text;
    for (const QByteArray& name : mReply->rawHeaderList())
        text += QString::fromLatin1(mReply->rawHeader(name)) + QLatin1Char(' ');
    return text;
}
