/*
 * Runs one GET through its redirects and reports the outcome in a single signal. Each hop passes
 * through mxRequest, which checks the scheme and the budget, and for a link on another server also
 * the port and the looked-up addresses, before mxSend starts the HTTP request. mxOnReply then
 * either loops back to mxRequest with the new address or ends in mxFinish. The time limit and the
 * redirect count span all hops, while the charged bytes start again with each. An object serves
 * one request, since it deletes itself after reporting.
 */
#include "tools/cxRdapFetch.h"

#include "http/cxHttp.h"
#include "tools/cxRdapLinkPolicy.h"

#include <QHostInfo>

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
    // A look-up may still be running when the owner deletes this object.
    if (mLookupId != -1)
        QHostInfo::abortHostLookup(mLookupId);
}

void cxRdapFetch::mxGet(const QUrl& pxUrl)
{
    mUrl = pxUrl;
    // Started here and not in mxRequest, so that redirects do not renew the time limit.
    mTimeLimit.start(mTimeLimitMs);
    if (!mManager) {
        mxFinishQueued(tr("No network access."));
        return;
    }
    mxRequest();
}

void cxRdapFetch::mxGetLink(const QUrl& pxLink, const QUrl& pxNamedServer)
{
    // Both members must be set before mxGet, which goes straight on to mxRequest and its link
    // checks.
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
    if (mUrl.scheme() != QLatin1String("https") || mUrl.host().isEmpty()) {
        mxFinishQueued(tr("RDAP is asked over HTTPS only, not at %1.").arg(mUrl.toString()));
        return;
    }
    if (mRunBudget && *mRunBudget <= 0) {
        mxFinishQueued(runBudgetSpentText());
        return;
    }
    // For a link this is decided anew at each hop: one that leads to the named server is sent
    // directly, one to another server goes through the port and address checks.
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
    // One refused address ends the fetch, even when the host has other, permitted ones.
    for (const QHostAddress& address : pxInfo.addresses()) {
        const QString refusal = cxRdapLinkPolicy::mxAddressRefusal(address);
        if (!refusal.isEmpty()) {
            mxFinish(0, refusal);
            return;
        }
    }
    // Handing on the checked address ties the connection to this look-up; a second look-up of the
    // name could give a different address.
    mxSend(pxInfo.addresses().constFirst().toString());
}

void cxRdapFetch::mxSend(const QString& pxCheckedAddress)
{
    sxHttpRequest request;
    request.mUrl = mUrl;
    request.mConnectAddress = pxCheckedAddress;
    request.mHeaders = {{"Accept", "application/rdap+json, application/json;q=0.9"}};
    request.mRedirects = sxHttpRequest::eNoRedirect; // each hop is checked here
    request.mSizeLimitBytes = cMaxBytes;
    // Read up to the cap whatever the answer announces: what the run's budget counts is what
    // was read.
    request.mRefuseAnnouncedOverLimit = false;
    // Each hop gets only what is left: if earlier hops used 12000 of 30000 ms, 18000 remain.
    // remainingTime is -1 for a stopped timer, hence the lower bound.
    request.mTimeLimitMs = qMax(0, mTimeLimit.remainingTime());
    mCharged = 0;
    mHttp = new cxHttp(this, mManager);
    connect(mHttp, &cxHttp::mxSig_Progress, this, [this](qint64 pxReceived) { mxOnProgress(pxReceived); });
    connect(mHttp, &cxHttp::mxSig_HttpResult, this, &cxRdapFetch::mxOnReply);
    // The shared manager goes at quit and takes its requests with it.
    connect(mHttp, &QObject::destroyed, this, [this] {
        if (!mDone)
            mxFinish(0, tr("The request was ended."));
    });
    mHttp->mxStart(request);
}

// pxReceived is the running total of the hop, so only its growth is deducted: reports of 1000 and
// then 1500 take 1000 and then 500. A budget of exactly 0 still lets this answer through, but
// mxRequest refuses the next hop.
bool cxRdapFetch::mxCharge(qint64 pxReceived)
{
    if (!mRunBudget)
        return true;
    *mRunBudget -= pxReceived - mCharged;
    mCharged = pxReceived;
    return *mRunBudget >= 0;
}

void cxRdapFetch::mxOnProgress(qint64 pxReceived)
{
    if (!mxCharge(pxReceived))
        mxFinish(0, runBudgetSpentText());
}

void cxRdapFetch::mxOnTimeLimit()
{
    mxFinish(0, tr("No RDAP answer within %1 s.").arg(mTimeLimitMs / 1000));
}

void cxRdapFetch::mxOnReply(const sxHttpReply& pxReply)
{
    // The hop's request deletes itself.
    disconnect(mHttp.data(), nullptr, this, nullptr);
    // The disconnect also removes the "destroyed" handler; otherwise the end of this hop's request
    // would report a failure while the next hop is running.
    mHttp = nullptr;
    // Charged before the outcome is looked at, so redirects and error answers count too.
    const bool withinBudget = mxCharge(pxReply.mReceivedBytes);
    const sxHttpFailure::eCause cause = pxReply.mFailure.mCause;
    if (cause == sxHttpFailure::eTooLarge) {
        mxFinish(0, tr("The RDAP answer is larger than 1 MiB."));
        return;
    }
    if (!withinBudget) {
        mxFinish(0, runBudgetSpentText());
        return;
    }
    if (cause == sxHttpFailure::eTimedOut) {
        mxOnTimeLimit();
        return;
    }
    const int status = pxReply.mStatus;
    if (status == 0) {
        mxFinish(0, tr("The RDAP server cannot be reached: %1").arg(pxReply.mFailure.mText));
        return;
    }
    if (status >= 300 && status < 400 && !pxReply.mLocation.isEmpty()) {
        // Five redirects are followed; the sixth ends the fetch.
        if (mRedirects == cMaxRedirects) {
            mxFinish(status, tr("More than %1 redirects.").arg(cMaxRedirects));
            return;
        }
        ++mRedirects;
        mUrl = pxReply.mLocation;
        mxRequest();
        return;
    }
    // "Not found" is a proper RDAP answer, so it carries no error text; the body is not passed on.
    if (status == 404) {
        mxFinish(status, QString());
        return;
    }
    if (status != 200) {
        const QString reason = pxReply.mReason;
        mxFinish(status, tr("The RDAP server answered HTTP %1.")
                             .arg(reason.isEmpty() ? QString::number(status) : QString::number(status) + ' ' + reason));
        return;
    }
    const QString type = pxReply.mContentType;
    if (type != QLatin1String("application/rdap+json") && type != QLatin1String("application/json")) {
        mxFinish(status, tr("The server did not answer with RDAP (content type \"%1\").").arg(type));
        return;
    }
    mxFinish(status, QString(), pxReply.mBody);
}

void cxRdapFetch::mxFinish(int pxStatus, const QString& pxError, const QByteArray& pxBody)
{
    // The timer, the budget, the reply and the end of the request can each lead here; the first
    // one wins, and later calls do nothing.
    if (mDone)
        return;
    mDone = true;
    mTimeLimit.stop();
    if (mHttp) {
        // Cut off before deletion so that no late signal of the request reaches this object.
        mHttp->disconnect(this);
        mHttp->deleteLater();
        mHttp = nullptr;
    }
    emit mxSig_Done(pxStatus, pxBody, pxError);
    deleteLater();
}
