/*
 * Links the host lookups of traces to the engine. mxLookupDestination files the waiting hop under
 * its lookup id; mxOnHostLookupResult takes it out again and either probes the address found or
 * reports the failure and cancels the trace. Reverse lookups need no such entry, as their result
 * carries both address and name.
 */
#include "icmp/cxTraceDnsLookupResults.h"

#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxDestinationAddress.h"
#include "lookups/cxHostLookupPool.h"

cxTraceDnsLookupResults::cxTraceDnsLookupResults(cxChecks_PingSends* pxEngine)
    : QObject(pxEngine), mEngine(pxEngine)
{
}

void cxTraceDnsLookupResults::mxLookupDestination(cxHostLookupPool* pxPool,
                                                  const QSharedPointer<sxPingStruct>& pxHop,
                                                  bool pxAtFront)
{
    // The id is known only when mxLookup returns, so the result has to arrive after that. The weak
    // reference does not keep the hop alive while it waits.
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
        // An inactive stamp reads 0 as its elapsed time.
        hop->mSendStamp.mInactive = false;
        return;
    }
    sxTraceHop unresolved;
    unresolved.mKind = sxTraceHop::eUnresolved;
    unresolved.mText = hop->mHost;
    mEngine->mxTraceResultsToGui(*hop, unresolved);
    mEngine->mxTraceCancelQueued(hop->mPingId, false);
}

void cxTraceDnsLookupResults::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (pxQHostInfo.addresses().isEmpty())
        return;
    const QString address = pxQHostInfo.addresses().first().toString();
    // A reverse lookup that finds no name gives the address back as the host name, which is not
    // worth a report.
    if (address != pxQHostInfo.hostName())
        mEngine->mxReport([address, name = pxQHostInfo.hostName()](cxIcmpResultReceiver& pxTo) {
            pxTo.mxTraceResults_ReverseDns(address, name);
        });
}
