#include "http/cxHttp.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace {
// What the toolkit keeps of a reply before we read it, bytes: the server waits beyond that,
// so a slow reader never holds more than this of a large body in memory.
constexpr qint64 cReplyBufferBytes = 4 * cxHttpBody::cChunkBytes;

bool isWebScheme(const QUrl& pxUrl)
{
    const QString scheme = pxUrl.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool sameOrigin(const QUrl& pxA, const QUrl& pxB)
{
    const auto port = [](const QUrl& pxUrl) {
        return pxUrl.port(pxUrl.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    };
    return pxA.scheme().compare(pxB.scheme(), Qt::CaseInsensitive) == 0
           && pxA.host().compare(pxB.host(), Qt::CaseInsensitive) == 0 && port(pxA) == port(pxB);
}
}

cxHttp::cxHttp(QObject* pxParent, QNetworkAccessManager* pxManager)
    : QObject(pxParent), mManager(pxManager)
{
    mTotalTimer.setSingleShot(true);
    connect(&mIdleTimer, &QTimer::timeout, this, &cxHttp::mxIdleTimeout);
    connect(&mTotalTimer, &QTimer::timeout, this, &cxHttp::mxTotalTimeout);
}

cxHttp::~cxHttp()
{
    // Ended early by its owner: the reply belongs to the manager, so stop it here.
    if (mReply && mReply->isRunning()) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

sxHttpReply cxHttp::mxExchange(const sxHttpRequest& pxRequest)
{
    QEventLoop loop;
    sxHttpReply reply;
    bool done = false;
    QPointer<cxHttp> http = new cxHttp(nullptr, nullptr);
    connect(http.data(), &cxHttp::mxSig_HttpResult, &loop, [&](const sxHttpReply& pxReply) {
        reply = pxReply;
        done = true;
        loop.quit();
    });
    http->mxStart(pxRequest);
    if (!done)
        loop.exec();
    delete http; // its deferred delete would wait for an event loop this thread may not run
    return reply;
}

void cxHttp::mxStart(const sxHttpRequest& pxRequest)
{
    mRequest = pxRequest;
    mUrl = mRequest.mUrl;
    mFirstUrl = mUrl;
    if (mxRefusedScheme())
        return;
    const bool toFile = !mRequest.mDownloadPath.isEmpty();
    if (toFile) {
        const qint64 limit = mRequest.mSizeLimitBytes >= 0 ? mRequest.mSizeLimitBytes : cDownloadLimitBytes;
        if (mBody.mxOpenFile(mRequest.mDownloadPath, limit).mxFailed()) {
            sxHttpReply failed;
            failed.mFailure = {QNetworkReply::OperationCanceledError, QString(), sxHttpFailure::eFile};
            failed.mBody = tr("Error: File cannot be created.").toUtf8();
            failed.mUrl = mUrl;
            mxEmit(failed);
            return;
        }
    } else {
        mBody.mxKeepInMemory(mRequest.mSizeLimitBytes >= 0 ? mRequest.mSizeLimitBytes : cMemoryLimitBytes);
    }
    if (!mManager) {
        mManager = new QNetworkAccessManager(this);
    } else {
        // The shared manager goes with the main window at quit, and takes the reply with it.
        connect(mManager, &QObject::destroyed, this, [this] {
            mIdleTimer.stop();
            mTotalTimer.stop();
            deleteLater();
        });
    }
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this, &cxHttp::mxAuthenticationRequired);
    const int totalMs = mRequest.mTimeLimitMs >= 0 ? mRequest.mTimeLimitMs
                        : toFile                   ? cDownloadTotalSeconds * 1000
                                                   : cMemoryTotalSeconds * 1000;
    mTotalTimer.start(totalMs);
    mxStartAttempt();
}

bool cxHttp::mxRefusedScheme()
{
    // The toolkit would also read file:, qrc: or data: addresses from this machine.
    if (isWebScheme(mUrl))
        return false;
    sxHttpReply refused;
    refused.mFailure = {QNetworkReply::ProtocolUnknownError,
                        tr("Only http and https addresses are fetched, not %1").arg(mUrl.toDisplayString()),
                        sxHttpFailure::eRefused};
    refused.mUrl = mUrl;
    mxEmit(refused);
    return true;
}

void cxHttp::mxStartAttempt()
{
    // The duration limit ran out between two attempts.
    if (mEndedEarly.mxFailed()) {
        mxEmitFailure(mEndedEarly);
        return;
    }
    mTimedOut = false;
    mFirstByteMs = -1;
    mAnnouncedBytes = -1;
    mTlsErrors.clear();
    mStopwatch.start();

    QUrl target = mUrl;
    QNetworkRequest request;
    if (!mRequest.mConnectAddress.isEmpty() && mUrl.host().compare(mFirstUrl.host(), Qt::CaseInsensitive) == 0) {
        // Connected to the address given, not to what a look-up might give; the certificate and
        // the request still name the host.
        target.setHost(mRequest.mConnectAddress);
        request.setPeerVerifyName(mUrl.host());
        QUrl named = mUrl;
        named.setUserInfo(QString());
        request.setRawHeader("Host", named.authority(QUrl::FullyEncoded).toLatin1());
    }
    request.setUrl(target);
    if (mRequest.mHighPriority)
        request.setPriority(QNetworkRequest::HighPriority);
    if (mRequest.mTls)
        request.setSslConfiguration(*mRequest.mTls);
    if (mRequest.mHttp2)
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    // Each attempt starts afresh: no remembered login carries over to the next one.
    if (!mRequest.mUser.isEmpty())
        mManager->clearAccessCache();
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Bodies are counted against their cap as they arrive: a compressed one would first be
    // expanded whole inside the toolkit, and a download's announced size would not hold.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& header : mRequest.mHeaders)
        request.setRawHeader(header.first, header.second);

    switch (mRequest.mMethod) {
    case sxHttpRequest::eHead:
        mReply = mManager->head(request);
        break;
    case sxHttpRequest::ePost:
        request.setHeader(QNetworkRequest::ContentTypeHeader, mRequest.mContentType);
        mReply = mManager->post(request, mRequest.mBody);
        break;
    case sxHttpRequest::eGet:
        mReply = mManager->get(request);
        break;
    }
    mReply->setReadBufferSize(cReplyBufferBytes);

    if (mRequest.mIdleLimitMs > 0)
        mIdleTimer.start(mRequest.mIdleLimitMs);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &cxHttp::mxMetaDataChanged);
    connect(mReply, &QNetworkReply::finished, this, &cxHttp::mxAttemptFinished);
    connect(mReply, &QIODevice::readyRead, this, &cxHttp::mxNewBytesArrived);
    // TLS errors are never ignored: the reply fails with its handshake error, and the reply
    // says why.
    connect(mReply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& pxErrors) { mTlsErrors = pxErrors; });
}

void cxHttp::mxNewBytesArrived()
{
    if (mRequest.mIdleLimitMs > 0)
        mIdleTimer.start(mRequest.mIdleLimitMs);
    const sxHttpFailure failure = mxTakeBody();
    if (failure.mxFailed())
        mxEndEarly(failure);
}

sxHttpFailure cxHttp::mxTakeBody()
{
    const qint64 before = mBody.mxReceived();
    const sxHttpFailure failure = mBody.mxTake(mReply);
    if (!failure.mxFailed() && mBody.mxReceived() != before)
        emit mxSig_Progress(mBody.mxReceived(), mAnnouncedBytes);
    return failure;
}

void cxHttp::mxAuthenticationRequired(QNetworkReply* pxReply, QAuthenticator* pxAuthenticator)
{
    if (pxReply != mReply)
        return;
    // Offering the same login twice would repeat the challenge; leaving it lets the reply fail.
    if (pxAuthenticator->user() != mRequest.mUser) {
        pxAuthenticator->setUser(mRequest.mUser);
        pxAuthenticator->setPassword(mRequest.mPassword);
    }
}

void cxHttp::mxMetaDataChanged()
{
    if (mFirstByteMs == -1)
        mFirstByteMs = int(mStopwatch.elapsed());
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return;
    mAnnouncedBytes = length.toLongLong();
    if (!mBody.mxToFile() && !mRequest.mRefuseAnnouncedOverLimit)
        return;
    const sxHttpFailure failure = mBody.mxAnnounce(mAnnouncedBytes);
    if (failure.mxFailed())
        mxEndEarly(failure);
}

void cxHttp::mxIdleTimeout()
{
    mTimedOut = true;
    mIdleTimer.stop();
    mReply->abort();
}

void cxHttp::mxTotalTimeout()
{
    const int seconds = mTotalTimer.interval() / 1000;
    mxEndEarly({QNetworkReply::TimeoutError, tr("The transfer did not finish within %1 seconds.").arg(seconds),
                sxHttpFailure::eTimedOut});
}

void cxHttp::mxEndEarly(const sxHttpFailure& pxFailure)
{
    if (mEndedEarly.mxFailed())
        return;
    mEndedEarly = pxFailure;
    mIdleTimer.stop();
    mTotalTimer.stop();
    // The reply finishes at once and mxAttemptFinished() reports; between two attempts the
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
    disconnect(mReply, nullptr, this, nullptr);
    connect(mReply, &QObject::destroyed, this, &cxHttp::mxStartAttempt);
    mReply->deleteLater();
}

sxHttpFailure cxHttp::mxRedirectRefusal(const QUrl& pxTarget) const
{
    const QString scheme = pxTarget.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {QNetworkReply::ProtocolUnknownError,
                tr("Redirect refused: %1 is not an http or https address.").arg(pxTarget.toDisplayString()),
                sxHttpFailure::eRefused};
    // Anyone on the path could then answer in the service's name.
    if (scheme == QLatin1String("http") && mFirstUrl.scheme().toLower() == QLatin1String("https"))
        return {QNetworkReply::InsecureRedirectError,
                tr("Redirect refused: %1 would leave the encrypted connection.").arg(pxTarget.toDisplayString()),
                sxHttpFailure::eRefused};
    if (mRequest.mRedirects == sxHttpRequest::eSameOrigin && !sameOrigin(pxTarget, mFirstUrl))
        return {QNetworkReply::ProtocolUnknownError,
                tr("Redirect refused: %1 leads away from %2.")
                    .arg(pxTarget.toDisplayString(), mFirstUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toDisplayString()),
                sxHttpFailure::eRefused};
    return {};
}

void cxHttp::mxAttemptFinished()
{
    mIdleTimer.stop();
    // What the reply still holds (at most its bounded buffer), then the file's last write.
    if (!mEndedEarly.mxFailed()) {
        const sxHttpFailure taken = mxTakeBody();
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

    if (!failed && redirect.isValid() && mRequest.mRedirects != sxHttpRequest::eNoRedirect) {
        if (mRedirects >= mRequest.mMaxRedirects) {
            mxEmitFailure({QNetworkReply::TooManyRedirectsError,
                           tr("Too many redirects: more than %1 were followed.").arg(mRequest.mMaxRedirects),
                           sxHttpFailure::eRefused});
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
    if (failed && mRetries < mRequest.mRetries) {
        ++mRetries;
        mxNextAttempt();
        return;
    }
    if (failed) {
        if (mTimedOut)
            mxEmitFailure({QNetworkReply::TimeoutError, tr("Connection timeout"), sxHttpFailure::eTimedOut});
        else
            mxEmitFailure({mReply->error(), mReply->errorString(), sxHttpFailure::eReply});
        return;
    }
    if (mBody.mxToFile() && !mRequest.mExpectedSha256.isEmpty()
        && mBody.mxSha256Hex() != mRequest.mExpectedSha256.toLower()) {
        mxEmitFailure({QNetworkReply::UnknownContentError, tr("The download does not match its SHA-256 digest."),
                       sxHttpFailure::eDigest});
        return;
    }

    sxHttpReply reply = mxReplyOfAttempt();
    if (!mBody.mxToFile() && mReply->isReadable()) {
        reply.mTotalMs = int(mStopwatch.elapsed());
        // A total of 0 ms gives infinity, which is what the caller sees.
        reply.mThroughputKbs = double(reply.mBody.size() / 1024) / (reply.mTotalMs / 1000.0) * 8.0;
    }
    reply.mCertificateDays = sxHttpReply::cNoCertificateCheck;
    if (mRequest.mCheckCertificate) {
        const QSslCertificate certificate = mReply->sslConfiguration().peerCertificate();
        if (!certificate.isNull())
            reply.mCertificateDays = int(QDateTime::currentDateTime().daysTo(certificate.expiryDate()));
    }
    reply.mFirstByteMs = mFirstByteMs;
    mxEmit(reply);
}

sxHttpReply cxHttp::mxReplyOfAttempt() const
{
    sxHttpReply reply;
    reply.mUrl = mUrl;
    reply.mTlsErrors = mTlsErrors;
    reply.mReceivedBytes = mBody.mxReceived();
    if (!mBody.mxToFile())
        reply.mBody = mBody.mxData();
    // Between two attempts there is no reply left to describe.
    if (!mReply)
        return reply;
    reply.mStatus = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply.mReason = mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    reply.mContentType = mReply->header(QNetworkRequest::ContentTypeHeader)
                             .toString()
                             .section(QLatin1Char(';'), 0, 0)
                             .trimmed()
                             .toLower();
    const QVariant redirect = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (redirect.isValid())
        reply.mLocation = mUrl.resolved(redirect.toUrl());
    if (mRequest.mCollectHeaders)
        for (const QByteArray& name : mReply->rawHeaderList())
            reply.mHeaderValues += QString::fromLatin1(mReply->rawHeader(name)) + QLatin1Char(' ');
    return reply;
}

void cxHttp::mxEmitFailure(const sxHttpFailure& pxFailure)
{
    mBody.mxRemoveFile();
    sxHttpReply reply = mxReplyOfAttempt();
    reply.mFailure = pxFailure;
    mxEmit(reply);
}

void cxHttp::mxEmit(const sxHttpReply& pxReply)
{
    mIdleTimer.stop();
    mTotalTimer.stop();
    if (mReply) {
        mReply->disconnect(this);
        mReply->deleteLater();
    }
    emit mxSig_HttpResult(pxReply);
    deleteLater();
}
