#include "tools/cxRdapFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

cxRdapFetch::cxRdapFetch(QObject* pxParent, QNetworkAccessManager* pxManager, int pxTimeLimitMs)
    : QObject(pxParent), mManager(pxManager), mTimeLimitMs(pxTimeLimitMs)
{
    mTimeLimit.setSingleShot(true);
    connect(&mTimeLimit, &QTimer::timeout, this, &cxRdapFetch::mxOnTimeLimit);
}

cxRdapFetch::~cxRdapFetch()
{
    // Ended early by its owner: the reply belongs to the shared manager, so stop it here.
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

void cxRdapFetch::mxGet(const QUrl& pxUrl)
{
    mUrl = pxUrl;
    mTimeLimit.start(mTimeLimitMs);
    if (!mManager) {
        QMetaObject::invokeMethod(this, [this] { mxFinish(0, tr("No network access.")); },
                                  Qt::QueuedConnection);
        return;
    }
    mxRequest();
}

void cxRdapFetch::mxRequest()
{
    mBody.clear();
    if (mUrl.scheme() != QLatin1String("https") || mUrl.host().isEmpty()) {
        const QString address = mUrl.toString();
        // Reported from the event loop, so that the caller has connected before the answer.
        QMetaObject::invokeMethod(this, [this, address] {
            mxFinish(0, tr("RDAP is asked over HTTPS only, not at %1.").arg(address));
        }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(mUrl);
    request.setRawHeader("Accept", "application/rdap+json, application/json;q=0.9");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    mReply = mManager->get(request);
    connect(mReply, &QIODevice::readyRead, this, &cxRdapFetch::mxOnReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &cxRdapFetch::mxOnFinished);
    // The shared manager goes at quit and takes its replies with it.
    connect(mReply, &QObject::destroyed, this, [this] {
        if (!mDone)
            mxFinish(0, tr("The request was ended."));
    });
}

void cxRdapFetch::mxOnReadyRead()
{
    mBody += mReply->read(cMaxBytes + 1 - mBody.size());
    if (mBody.size() > cMaxBytes)
        mxFinish(0, tr("The RDAP answer is larger than 1 MiB."));
}

void cxRdapFetch::mxOnTimeLimit()
{
    mxFinish(0, tr("No RDAP answer within %1 s.").arg(mTimeLimitMs / 1000));
}

void cxRdapFetch::mxOnFinished()
{
    if (mDone)
        return;
    mxOnReadyRead();
    if (mDone)
        return;
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        mxFinish(0, tr("The RDAP server cannot be reached: %1").arg(mReply->errorString()));
        return;
    }
    const QVariant location = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (status >= 300 && status < 400 && location.isValid()) {
        if (mRedirects == cMaxRedirects) {
            mxFinish(status, tr("More than %1 redirects.").arg(cMaxRedirects));
            return;
        }
        ++mRedirects;
        mUrl = mUrl.resolved(location.toUrl());
        mReply->disconnect(this);
        mReply->deleteLater();
        mReply = nullptr;
        mxRequest();
        return;
    }
    if (status == 404) {
        mxFinish(status, QString());
        return;
    }
    if (status != 200) {
        const QString reason = mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        mxFinish(status, tr("The RDAP server answered HTTP %1.")
                             .arg(reason.isEmpty() ? QString::number(status) : QString::number(status) + ' ' + reason));
        return;
    }
    const QString type = mReply->header(QNetworkRequest::ContentTypeHeader).toString()
                             .section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type != QLatin1String("application/rdap+json") && type != QLatin1String("application/json")) {
        mxFinish(status, tr("The server did not answer with RDAP (content type \"%1\").").arg(type));
        return;
    }
    mxFinish(status, QString());
}

void cxRdapFetch::mxFinish(int pxStatus, const QString& pxError)
{
    if (mDone)
        return;
    mDone = true;
    mTimeLimit.stop();
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
        mReply = nullptr;
    }
    emit mxSig_Done(pxStatus, pxError.isEmpty() ? mBody : QByteArray(), pxError);
    deleteLater();
}
