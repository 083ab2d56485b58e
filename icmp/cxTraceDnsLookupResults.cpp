#include "icmp/cxTraceDnsLookupResults.h"

#include "app/cxHostLookupPool.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxDestinationAddress.h"
#include "icmp/cxIcmpProtocol.h"

cxTraceDnsLookupResults::cxTraceDnsLookupResults(cxChecks_PingSends* pxEngine)
    : QObject(pxEngine), mEngine(pxEngine)
{
}

void cxTraceDnsLookupResults::mxLookupDestination(cxHostLookupPool* pxPool,
                                                  const QSharedPointer<sxPingStruct>& pxHop,
                                                  bool pxAtFront)
{
    mLookups.insert(pxPool->mxLookup(this, pxHop->mHost, pxAtFront), pxHop);
}

void cxTraceDnsLookupResults::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    const QSharedPointer<sxPingStruct> hop = mLookups.take(pxQHostInfo.lookupId()).toStrongRef();
    // The hop is gone, or still known to us while its trace has been cancelled.
    if (!hop || !mEngine->mxTraceRecord(hop.data()))
        return;
    if (const std::optional<asio::ip::address> destination =
            cxDestinationAddress::mxFirstOf(pxQHostInfo.addresses())) {
        hop->mDestination.address(*destination);
        hop->mResolved = true;
        mEngine->mxGuarded(hop, [this, &hop] { mEngine->mxTraceProbe(hop); });
        hop->mSendStamp.mInactive = false;
        return;
    }
    if (hop->mPingType == cxIcmpProtocol::ToolTrace && mEngine->mReportReceiver)
        QMetaObject::invokeMethod(
            mEngine->mReportReceiver, "mxTraceAppendInfoRow", Qt::QueuedConnection,
            Q_ARG(ushort, hop->mPingId), Q_ARG(uchar, uchar(hop->mCurrentHop)),
            Q_ARG(QString,
                  QStringLiteral("The DNS Name '%1' could not be resolved to an IP address.")
                      .arg(hop->mHost)));
    QMetaObject::invokeMethod(mEngine, "mxCancelToolTrace", Qt::QueuedConnection,
                              Q_ARG(ushort, hop->mPingId), Q_ARG(bool, false));
}

void cxTraceDnsLookupResults::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (pxQHostInfo.addresses().isEmpty() || !mEngine->mReportReceiver)
        return;
    const QString address = pxQHostInfo.addresses().first().toString();
    if (address != pxQHostInfo.hostName())
        QMetaObject::invokeMethod(mEngine->mReportReceiver, "mxTraceResults_ReverseDns",
                                  Qt::QueuedConnection, Q_ARG(QString, address),
                                  Q_ARG(QString, pxQHostInfo.hostName()));
}
