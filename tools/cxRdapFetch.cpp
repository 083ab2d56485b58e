#include "tools/cxRdapFetch.h"

#include "tools/cxRdapLinkPolicy.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
QString runBudgetSpentText()
{
    return cxRdapFetch::tr("The answers of this run reached 8 MiB.");
}
} // namespace

cxRdapFetch::cxRdapFetch(QObject* pxParent, QNetworkAccessManager* pxManager, int pxTimeLimitMs)
    : QObject(pxParent), mManager(pxManager), mTimeLimitMs(pxTimeLimitMs)
{
    mTimeLimit.setSingleShot(true);
    connect(&mTimeLimit, &QTimer::timeout, this, &cxRdapFetch::mxOnTimeLimit);
}

cxRdapFetch::~cxRdapFetch()
{
    if (mLookupId != -1)
        QHostInfo::abortHostLookup(mLookupId);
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
        mxFinishQueued(tr("No network access."));
        return;
    }
    mxRequest();
}

void cxRdapFetch::mxGetLink(const QUrl& pxLink, const QUrl& pxNamedServer)
{
    mLink = true;
    mNamedServer = pxNamedServer;
    mxGet(pxLink);
}

void cxRdapFetch::mxFinishQueued(const QString& pxError)
{
    // Reported from the event loop, so that the caller has connected before the answer.
    QMetaObject::invokeMethod(this, [this, pxError] { mxFinish(0, pxError); }, Qt::QueuedConnection);
}

void cxRdapFetch::mxRequest()
{
    mBody.clear();
    if (mUrl.scheme() != QLatin1String("https") || mUrl.host().isEmpty()) {
        mxFinishQueued(tr("RDAP is asked over HTTPS only, not at %1.").arg(mUrl.toString()));
        return;
    }
    if (mRunBudget && *mRunBudget <= 0) {
        mxFinishQueued(runBudgetSpentText());
        return;
    }
    if (!mLink || cxRdapLinkPolicy::mxSameServer(mUrl, mNamedServer)) {
        mxSend(QString());
        return;
    }
    const QString portRefusal = cxRdapLinkPolicy::mxPortRefusal(mUrl);
    if (!portRefusal.isEmpty()) {
        mxFinishQueued(portRefusal);
        return;
    }
    mLookupId = QHostInfo::lookupHost(mUrl.host(), this, &cxRdapFetch::mxOnLookedUp);
}

void cxRdapFetch::mxOnLookedUp(const QHostInfo& pxInfo)
{
    mLookupId = -1;
    if (pxInfo.error() != QHostInfo::NoError || pxInfo.addresses().isEmpty()) {
        mxFinish(0, tr("The RDAP server cannot be reached: %1").arg(pxInfo.errorString()));
        return;
    }
    for (const QHostAddress& address : pxInfo.addresses()) {
        const QString refusal = cxRdapLinkPolicy::mxAddressRefusal(address);
        if (!refusal.isEmpty()) {
            mxFinish(0, refusal);
            return;
        }
    }
    mxSend(pxInfo.addresses().constFirst().toString());
}

void cxRdapFetch::mxSend(const QString& pxCheckedAddress)
{
    QUrl target = mUrl;
    QNetworkRequest request;
    if (!pxCheckedAddress.isEmpty()) {
        // Connected to the address checked, not to what a second look-up might give; the
        // certificate and the request still name the host.
        target.setHost(pxCheckedAddress);
        request.setPeerVerifyName(mUrl.host());
        request.setRawHeader("Host", mUrl.host(QUrl::FullyEncoded).toLatin1());
    }
    request.setUrl(target);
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
    qint64 room = cMaxBytes + 1 - mBody.size();
    if (mRunBudget)
        room = qMin(room, qMax<qint64>(*mRunBudget, 0) + 1);
    const QByteArray read = mReply->read(room);
    mBody += read;
    if (mRunBudget)
        *mRunBudget -= read.size();
    if (mBody.size() > cMaxBytes)
        mxFinish(0, tr("The RDAP answer is larger than 1 MiB."));
    else if (mRunBudget && *mRunBudget < 0)
        mxFinish(0, runBudgetSpentText());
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
