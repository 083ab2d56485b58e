#include "tools/cxMtaStsFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QUrl>

cxMtaStsFetch::cxMtaStsFetch(QObject* pxParent, QNetworkAccessManager* pxManager, int pxLimitMs)
    : QObject(pxParent), mManager(pxManager), mLimitMs(pxLimitMs)
{
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        mxFinish(tr("no complete answer within %1 s").arg(mLimitMs / 1000.0));
    });
}

cxMtaStsFetch::~cxMtaStsFetch()
{
    // Ended early by its owner: the reply belongs to the shared manager, so stop it here.
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

QString cxMtaStsFetch::mxUrl(const QString& pxDomain)
{
    QString tDomain = pxDomain;
    tDomain.chop(tDomain.endsWith(QLatin1Char('.')) ? 1 : 0);
    return QStringLiteral("https://mta-sts.%1/.well-known/mta-sts.txt").arg(tDomain);
}

void cxMtaStsFetch::mxFetch(const QString& pxDomain)
{
    mFetch.mUrl = mxUrl(pxDomain);
    mClock.start();
    mLimit.start(mLimitMs);
    const QUrl tUrl(mFetch.mUrl);
    if (!mManager || !tUrl.isValid() || tUrl.host().isEmpty()) {
        // Reported from the event loop, so that the caller has connected before the answer.
        const QString tError = mManager ? tr("%1 is no address").arg(mFetch.mUrl) : tr("no network access");
        QMetaObject::invokeMethod(this, [this, tError] { mxFinish(tError); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest tRequest(tUrl);
    tRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    tRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    tRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    mReply = mManager->get(tRequest);
    connect(mReply, &QIODevice::readyRead, this, &cxMtaStsFetch::mxOnReadable);
    connect(mReply, &QNetworkReply::finished, this, &cxMtaStsFetch::mxOnFinished);
    connect(mReply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& pxErrors) {
        QStringList tTexts;
        for (const QSslError& tError : pxErrors)
            tTexts << tError.errorString();
        mTlsErrors = tTexts.join(QStringLiteral("; "));
    });
    // The shared manager goes at quit and takes its replies with it.
    connect(mReply, &QObject::destroyed, this, [this] { mxFinish(tr("the request was ended")); });
}

void cxMtaStsFetch::mxOnReadable()
{
    mFetch.mBody += mReply->read(kMaxBytes + 1 - mFetch.mBody.size());
    if (mFetch.mBody.size() > kMaxBytes)
        mxFinish(tr("the policy file is larger than %1 KiB (RFC 8461 3.3)").arg(kMaxBytes / 1024));
}

void cxMtaStsFetch::mxOnFinished()
{
    if (mDone)
        return;
    mxOnReadable();
    if (mDone)
        return;
    mFetch.mStatus = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    mFetch.mContentType = mReply->header(QNetworkRequest::ContentTypeHeader).toString()
                              .section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (!mTlsErrors.isEmpty()) {
        mxFinish(tr("the certificate of %1 is not valid: %2 (RFC 8461 3.3)").arg(QUrl(mFetch.mUrl).host(), mTlsErrors));
        return;
    }
    if (mFetch.mStatus == 0) {
        mxFinish(tr("%1 cannot be fetched: %2").arg(mFetch.mUrl, mReply->errorString()));
        return;
    }
    const QVariant tLocation = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (mFetch.mStatus >= 300 && mFetch.mStatus < 400) {
        mxFinish(tr("the server redirects (HTTP %1%2), and a policy is never fetched through a redirect (RFC 8461 3.3)")
                     .arg(mFetch.mStatus)
                     .arg(tLocation.isValid() ? tr(" to %1").arg(QUrl(mFetch.mUrl).resolved(tLocation.toUrl()).toString())
                                              : QString()));
        return;
    }
    if (mFetch.mStatus != 200) {
        const QString tReason = mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        mxFinish(tr("the server answered HTTP %1 instead of 200 (RFC 8461 3.3)")
                     .arg(tReason.isEmpty() ? QString::number(mFetch.mStatus)
                                            : QString::number(mFetch.mStatus) + QLatin1Char(' ') + tReason));
        return;
    }
    mxFinish(QString());
}

void cxMtaStsFetch::mxFinish(const QString& pxError)
{
    if (mDone)
        return;
    mDone = true;
    mLimit.stop();
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
        mReply = nullptr;
    }
    mFetch.mError = pxError;
    if (!pxError.isEmpty())
        mFetch.mBody.clear();
    mFetch.mMs = mClock.isValid() ? mClock.elapsed() : 0;
    emit mxSig_Done(mFetch);
    deleteLater();
}
