#include "update/cxHttp.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrlQuery>

#include <limits>

namespace {
// What the toolkit keeps of a reply before we read it, bytes: the server waits beyond that,
// so a slow reader never holds more than this of a large body in memory.
constexpr qint64 cReplyBufferBytes = 4 * cxHttpBody::cChunkBytes;

bool isWebScheme(const QUrl& pxUrl)
{
    const QString scheme = pxUrl.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
}

cxHttp::cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager)
    : QObject(pxParent), mManager(pxManager)
{
    mStopwatch.mxStart();
    mTotalTimer.setSingleShot(true);
}

cxHttp::~cxHttp()
{
    // Ended early by its owner: the reply belongs to the shared manager, so stop it here.
    if (mReply && mReply->isRunning()) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

void cxHttp::mxSetSizeLimit(qint64 pxBytes)
{
    mSizeLimitBytes = pxBytes;
}

void cxHttp::mxSetTotalTimeLimit(int pxSeconds)
{
    mTotalSeconds = pxSeconds;
}

void cxHttp::mxSetExpectedSha256(const QString& pxHexDigest)
{
    mExpectedSha256 = pxHexDigest.toLower().toLatin1();
}

void cxHttp::mxRequest(const QString& pxUrl, ushort pxPort, const QString& pxPostData,
                       QProgressBar* pxProgressBar, uchar pxRetryLimit, bool pxShowProgress,
                       const QString& pxUser, const QString& pxPassword, int pxTimeoutSeconds,
                       bool pxCollectHeaders, bool pxHead, bool pxCheckCertificate,
                       bool pxHighPriority)
{
    mxStore(pxUrl, pxProgressBar, pxRetryLimit, pxShowProgress, pxUser, pxPassword,
            pxTimeoutSeconds, pxCollectHeaders, pxHighPriority);
    if (mxRefusedScheme())
        return;
    if (pxPort != 0)
        mUrl.setPort(pxPort);
    mPostData = pxPostData;
    mHead = pxHead;
    mBody.mxKeepInMemory(mSizeLimitBytes >= 0 ? mSizeLimitBytes : cMemoryLimitBytes);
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
    if (mxRefusedScheme())
        return;

    const QString name = pxFileName.isEmpty() ? mUrl.fileName() : pxFileName;
    const QString path = QDir(pxDirectory.absolutePath()).filePath(name);
    const qint64 limit = mSizeLimitBytes >= 0 ? mSizeLimitBytes : cDownloadLimitBytes;
    if (name.isEmpty() || mBody.mxOpenFile(path, limit).mxFailed()) {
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

bool cxHttp::mxRefusedScheme()
{
    // The toolkit would also read file:, qrc: or data: addresses from this machine.
    if (isWebScheme(mUrl))
        return false;
    emit mxSig_HttpResult(QNetworkReply::ProtocolUnknownError, QString(),
                          tr("Only http and https addresses are fetched, not %1")
                              .arg(mUrl.toDisplayString()),
                          QString(), QString(), QString(), 0, -1, -1, -1.0);
    deleteLater();
    return true;
}

void cxHttp::mxSetUp(bool pxCheckCertificate)
{
    mRetries = 0;
    mRedirects = 0;
    mCheckCertificate = pxCheckCertificate;
    mTimedOut = false;
    mFirstByteMs = -1;
    mThroughputKbs = -1.0;
    mFirstWasHttps = mUrl.scheme().toLower() == QLatin1String("https");
    if (!mManager)
        mManager = new QNetworkAccessManager(this);
    connect(mManager, &QNetworkAccessManager::sslErrors, this, &cxHttp::mxSslErrors,
            Qt::UniqueConnection);
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this,
            &cxHttp::mxAuthenticationRequired, Qt::UniqueConnection);
    connect(&mTimer, &QTimer::timeout, this, &cxHttp::mxTimeout, Qt::UniqueConnection);
    connect(&mTotalTimer, &QTimer::timeout, this, &cxHttp::mxTotalTimeout, Qt::UniqueConnection);
    // The shared manager goes with the main window at quit, and takes the reply with it.
    connect(mManager, &QObject::destroyed, this, [this] {
        mTimer.stop();
        mTotalTimer.stop();
        deleteLater();
    });
    const int totalSeconds = mTotalSeconds >= 0 ? mTotalSeconds
                             : mBody.mxToFile() ? cDownloadTotalSeconds
                                                : cMemoryTotalSeconds;
    mTotalTimer.start(totalSeconds * 1000);
    mxStartDownload();
}

void cxHttp::mxStartDownload()
{
    // The duration limit ran out between two attempts.
    if (mEndedEarly.mxFailed()) {
        mxEmitFailure(mEndedEarly);
        return;
    }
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
    // Bodies are counted against their cap as they arrive: a compressed one would first be
    // expanded whole inside the toolkit, and a download's announced size would not hold.
    request.setRawHeader("Accept-Encoding", "identity");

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
    mReply->setReadBufferSize(cReplyBufferBytes);

    mTimer.start(mTimeoutMs);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &cxHttp::mxMetaDataChanged);
    connect(mReply, &QNetworkReply::finished, this, &cxHttp::mxDownloadFinished);
    connect(mReply, &QIODevice::readyRead, this, &cxHttp::mxNewBytesArrived);
    if (mProgressBar && mShowProgress)
        connect(mReply, &QNetworkReply::downloadProgress, this, &cxHttp::mxUpdateProgressBar);
}

void cxHttp::mxNewBytesArrived()
{
    mTimer.start(mTimeoutMs);
    const sxHttpFailure failure = mBody.mxTake(mReply);
    if (failure.mxFailed())
        mxEndEarly(failure);
}

void cxHttp::mxUpdateProgressBar(qlonglong pxBytesRead, qlonglong pxTotalBytes)
{
    if (!mProgressBar)
        return;
    if (pxTotalBytes < 0) { // no size announced: a busy bar
        mProgressBar->setRange(0, 0);
        return;
    }
    // Past 2 GiB the bar counts in KiB.
    const int shift = pxTotalBytes > std::numeric_limits<int>::max() ? 10 : 0;
    mProgressBar->setMaximum(int(pxTotalBytes >> shift));
    mProgressBar->setValue(int(pxBytesRead >> shift));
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
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return;
    const sxHttpFailure failure = mBody.mxAnnounce(length.toLongLong());
    if (failure.mxFailed())
        mxEndEarly(failure);
}

void cxHttp::mxTimeout()
{
    mTimedOut = true;
    mReply->abort();
}

void cxHttp::mxTotalTimeout()
{
    const int seconds = mTotalTimer.interval() / 1000;
    mxEndEarly({QNetworkReply::TimeoutError,
                tr("The transfer did not finish within %1 seconds.").arg(seconds)});
}

void cxHttp::mxEndEarly(const sxHttpFailure& pxFailure)
{
    if (mEndedEarly.mxFailed())
        return;
    mEndedEarly = pxFailure;
    mTimer.stop();
    mTotalTimer.stop();
    // The reply finishes at once and mxDownloadFinished() reports; between two attempts the
    // next one reports instead of starting.
    if (mReply && mReply->isRunning())
        mReply->abort();
}

void cxHttp::mxNextAttempt()
{
    const sxHttpFailure reopened = mBody.mxRestart();
    if (reopened.mxFailed()) {
        mxEmitFailure(reopened);
        return;
    }
    disconnect(mReply, &QIODevice::readyRead, this, &cxHttp::mxNewBytesArrived);
    disconnect(mReply, &QNetworkReply::finished, this, &cxHttp::mxDownloadFinished);
    connect(mReply, &QObject::destroyed, this, &cxHttp::mxStartDownload);
    mReply->deleteLater();
}

sxHttpFailure cxHttp::mxRedirectRefusal(const QUrl& pxTarget) const
{
    const QString scheme = pxTarget.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http")) {
        if (!mFirstWasHttps)
            return {};
        // Anyone on the path could then answer in the service's name.
        return {QNetworkReply::InsecureRedirectError,
                tr("Redirect refused: %1 would leave the encrypted connection.")
                    .arg(pxTarget.toDisplayString())};
    }
    return {QNetworkReply::ProtocolUnknownError,
            tr("Redirect refused: %1 is not an http or https address.")
                .arg(pxTarget.toDisplayString())};
}

void cxHttp::mxDownloadFinished()
{
    mTimer.stop();
    // What the reply still holds (at most its bounded buffer), then the file's last write.
    if (!mEndedEarly.mxFailed()) {
        const sxHttpFailure taken = mBody.mxTake(mReply);
        const sxHttpFailure closed = mBody.mxClose();
        mEndedEarly = taken.mxFailed() ? taken : closed;
    } else {
        mBody.mxClose();
    }
    if (mEndedEarly.mxFailed()) {
        mxEmitFailure(mEndedEarly);
        return;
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
        const QUrl target = mUrl.resolved(redirect.toUrl());
        const sxHttpFailure refusal = mxRedirectRefusal(target);
        if (refusal.mxFailed()) {
            mxEmitFailure(refusal);
            return;
        }
        ++mRedirects;
        mUrl = target;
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
    if (mBody.mxToFile() && !mExpectedSha256.isEmpty()
        && mBody.mxSha256Hex() != mExpectedSha256) {
        mxEmitFailure(QNetworkReply::UnknownContentError,
                      tr("The download does not match its SHA-256 digest."));
        return;
    }

    mTotalTimer.stop();
    QString body;
    int totalMs = -1;
    if (!mBody.mxToFile() && mReply->isReadable()) {
        totalMs = int(mStopwatch.mxElapsedMs());
        body = mxDecodeBody(mBody.mxData());
        // A total of 0 ms gives infinity, which is what the caller sees.
        mThroughputKbs = double(mBody.mxData().size() / 1024) / (totalMs / 1000.0) * 8.0;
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

void cxHttp::mxEmitFailure(const sxHttpFailure& pxFailure)
{
    mxEmitFailure(pxFailure.mError, pxFailure.mText);
}

void cxHttp::mxEmitFailure(QNetworkReply::NetworkError pxError, const QString& pxErrorString)
{
    mTimer.stop();
    mTotalTimer.stop();
    mBody.mxRemoveFile();
    const QString body = !mBody.mxToFile() ? mxDecodeBody(mBody.mxData()) : QString();
    // Between two attempts there is no reply left to describe.
    const auto attribute = [this](QNetworkRequest::Attribute pxAttribute) {
        return mReply ? mReply->attribute(pxAttribute).toString() : QString();
    };
    emit mxSig_HttpResult(pxError, body, pxErrorString,
                          attribute(QNetworkRequest::HttpStatusCodeAttribute),
                          attribute(QNetworkRequest::HttpReasonPhraseAttribute),
                          mReply ? mxHeaderText() : QString(), 0, -1, -1, -1.0);
    if (mReply)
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
