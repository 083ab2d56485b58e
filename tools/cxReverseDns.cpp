#include "tools/cxReverseDns.h"

#include "lookups/cxHostLookupPool.h"
#include "tools/cxAddressText.h"

#include <QHostAddress>

cxReverseDns::cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool)
    : QObject(pxParent), mHost(pxHost), mPool(pxPool)
{
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, &cxReverseDns::mxTimeout);
    connect(mPool, &cxHostLookupPool::mxSig_LookupStarted, this, &cxReverseDns::mxOnLookupStarted);
    mxStart();
}

void cxReverseDns::mxStart()
{
    const QHostAddress address(mHost);
    if (!address.isNull()) {
        // Written as the program reads it ("127.1" is 127.0.0.1), so that the forward answer
        // compares with it.
        mResult.mHostIp = address.toString();
        mxRequest(mPool->mxReverseLookup(this, mResult.mHostIp, true));
    } else {
        mxRequest(mPool->mxLookup(this, mHost, true));
        mxStep(sxReverseDnsStep::eResolvingName, mHost);
    }
}

void cxReverseDns::mxRequest(qint32 pxRequestId)
{
    mRequestId = pxRequestId;
    mPending = true;
    mTimeoutTimer.stop();
}

void cxReverseDns::mxOnLookupStarted(qint32 pxLookupId)
{
    if (mPending && pxLookupId == mRequestId)
        mTimeoutTimer.start(mTimeoutMs);
}

bool cxReverseDns::mxIsAwaited(const QHostInfo& pxQHostInfo) const
{
    return mPending && pxQHostInfo.lookupId() == mRequestId;
}

void cxReverseDns::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    if (pxQHostInfo.addresses().isEmpty()) {
        mxStep(sxReverseDnsStep::eNameUnresolved);
        mxProcessResult();
        return;
    }
    mResult.mHostIp = pxQHostInfo.addresses().first().toString();
    mxRequest(mPool->mxReverseLookup(this, mResult.mHostIp, true));
    mxStep(sxReverseDnsStep::eNameResolved, QString(), mResult.mHostIp);
}

void cxReverseDns::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    const QString name = pxQHostInfo.hostName();
    const bool noName = cxAddressText::mxIsNoName(name, mResult.mHostIp);
    if (pxQHostInfo.error() == QHostInfo::NoError && !noName) {
        mResult.mHostName = name;
        mxRequest(mPool->mxDoubleReverseLookup(this, mResult.mHostName, true));
        mxStep(sxReverseDnsStep::eReverseName, mResult.mHostName, mResult.mHostIp,
               QHostAddress(mResult.mHostIp).protocol() == QAbstractSocket::IPv6Protocol);
        return;
    }
    // The resolver hands back the address itself, in its own spelling, when it has no PTR name.
    if (pxQHostInfo.error() == QHostInfo::HostNotFound
        || (pxQHostInfo.error() == QHostInfo::NoError && noName))
        mxStep(sxReverseDnsStep::eNoPtr, QString(), mResult.mHostIp);
    else
        mxStep(sxReverseDnsStep::eReverseFailed);
    mxProcessResult();
}

void cxReverseDns::mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    if (pxQHostInfo.addresses().isEmpty()) {
        mxStep(sxReverseDnsStep::eForwardNone);
        mxProcessResult();
        return;
    }
    // A round-robin or dual-stack name has several addresses: the name confirms the looked-up
    // address when it is among them, and shows that one (else the first of its family).
    const QHostAddress compared = cxAddressText::mxBestMatch(pxQHostInfo.addresses(), mResult.mHostIp);
    mResult.mHostNameIp = compared.toString();
    mxStep(sxReverseDnsStep::eForwardAddress, mResult.mHostName, mResult.mHostNameIp,
           compared.protocol() == QAbstractSocket::IPv6Protocol);
    if (!cxAddressText::mxSame(mResult.mHostNameIp, mResult.mHostIp))
        mxStep(sxReverseDnsStep::eMismatch, QString(), mResult.mHostIp);
    mxProcessResult();
}

void cxReverseDns::mxTimeout()
{
    mPending = false; // an answer after this is too late
    mxStep(sxReverseDnsStep::eTimedOut);
    mxProcessResult();
}

void cxReverseDns::mxProcessResult(bool)
{
    mTimeoutTimer.stop();
    emit mxSig_Result(mHost, mResult);
    deleteLater();
}

void cxReverseDns::mxStep(sxReverseDnsStep::eKind pxKind, const QString& pxName,
                          const QString& pxAddress, bool pxIpv6)
{
    mResult.mSteps << sxReverseDnsStep{pxKind, pxName, pxAddress, pxIpv6};
}
