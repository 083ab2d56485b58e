/*
 * Traces routes with ICMP echo requests, keeping one record per hop and listing a trace's records
 * in mTraces under the id they carry as mPingId. When the first request of a hop is answered by
 * TimeExceeded or times out, the next hop opens, so later hops run while earlier ones still have
 * requests left. mxTraceTimeOutCheck sends those further requests and turns time-outs into calls
 * of mxTraceGotPingReply, which works out results, route end and completion. mFinishedHops and
 * mFinalHop belong to the engine object, not to a trace; mxTraceStart resets them, and a trace
 * completes when they are equal.
 */
#include "icmp/cxChecks_PingSends.h"

#include "icmp/cxDestinationAddress.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingStatistics.h"
#include "icmp/cxTraceDnsLookupResults.h"
#include "lookups/cxHostLookupPool.h"

using namespace cxIcmpProtocol;

namespace {
constexpr quint8 ToolTraceType = ToolTrace;
constexpr quint16 TraceIdWrap = IdWrap;
}

// Ids run from 1 to TraceIdWrap - 1; the counter goes back to 1 on reaching the wrap value, so 0
// is never handed out. While a tool trace is active, ids still present in mTraces are passed over,
// and the limit on tries ends the search even if every id is taken.
quint16 cxChecks_PingSends::mxAllocateTraceId()
{
    ++mTraceIdCounter;
    if (mTraceIdCounter >= TraceIdWrap)
        mTraceIdCounter = 1;
    for (int tries = 0; mToolTraceActive && mTraces.contains(mTraceIdCounter) && tries < TraceIdWrap;
         ++tries) {
        ++mTraceIdCounter;
        if (mTraceIdCounter >= TraceIdWrap)
            mTraceIdCounter = 1;
    }
    return mTraceIdCounter;
}

// Finds the shared pointer behind a raw record by comparing addresses within the trace named by
// its mPingId. The record is dereferenced for that id, so it must still be alive; a null pointer
// or an ended trace gives a null result.
cxChecks_PingSends::sxRecordPtr cxChecks_PingSends::mxTraceRecord(const sxPingStruct* pxRecord) const
{
    if (!pxRecord)
        return {};
    const auto trace = mTraces.constFind(pxRecord->mPingId);
    if (trace == mTraces.constEnd())
        return {};
    for (const sxRecordPtr& hop : *trace)
        if (hop.data() == pxRecord)
            return hop;
    return {};
}

void cxChecks_PingSends::mxTraceStartTool(QString pxHost, int pxTotalRetries, ushort pxMaxHops,
                                          QList<double> pxQListTriggers, bool pxResolveIp)
{
    mxTraceSendPing(pxHost, nullptr, pxTotalRetries, ToolTraceType, 0, pxMaxHops, pxQListTriggers,
                    nullptr, pxResolveIp);
}

// The one entry from outside: no record starts a trace; the record of a hop with that hop's
// number probes the hop again; with the next number it starts the next hop. The engine's own
// steps call those three directly.
void cxChecks_PingSends::mxTraceSendPing(QString pxHost, sxPingStruct* pxPingStruct,
                                         int pxTotalRetries, uchar pxPingType, ushort pxCurrentHop,
                                         ushort pxMaxHops, QList<double> pxQListTriggers,
                                         cxCheckItemStruct* pxCheckItemStruct, bool pxResolveIp,
                                         uchar pxDisplayChannel,
                                         asio::ip::icmp::endpoint pxDestination)
{
    if (!pxPingStruct) {
        const sxRecordPtr record = mxNewRecord(pxHost, pxTotalRetries, pxPingType, pxMaxHops,
                                               pxQListTriggers, pxCheckItemStruct, pxResolveIp,
                                               pxDisplayChannel);
        record->mCurrentHop = pxCurrentHop;
        record->mDestination = pxDestination;
        // The all-zero default means no destination given; the host names it then.
        record->mResolved = !mxIsUnset(pxDestination);
        mxTraceStart(record);
        return;
    }
    const sxRecordPtr given = mxTraceRecord(pxPingStruct);
    if (!given)
        return; // its trace has ended meanwhile
    if (given->mCurrentHop == pxCurrentHop)
        mxGuarded(given, [&] { mxTraceProbe(given); });
    else
        mxTraceNextHop(*given);
}

void cxChecks_PingSends::mxTraceStart(const sxRecordPtr& pxFirstHop)
{
    mTraceCheckTimer.start(10);
    mFinalHopType = FinalReached;
    mFinishedHops = 0;
    // No end is known yet: 255 keeps the completion test against mFinishedHops from matching after
    // the first few hops.
    mFinalHop = 255;
    const quint16 traceId = mxAllocateTraceId();
    mTraces.insert(traceId, {});
    if (pxFirstHop->mPingType == ToolTraceType) {
        mToolTraceActive = true;
        mxReport([traceId](cxIcmpResultReceiver& pxTo) { pxTo.mxTraceUpdateTraceId(traceId); });
    }
    pxFirstHop->mPingId = traceId;
    mxTraceStartHop(pxFirstHop);
}

// Request indices count from 0, so the last index plus one is the total again: a last index of 2
// passes on 3 requests. The destination and its resolved flag are copied as well, which spares
// each further hop a lookup of the host.
void cxChecks_PingSends::mxTraceNextHop(const sxPingStruct& pxPreviousHop)
{
    const sxRecordPtr record =
        mxNewRecord(pxPreviousHop.mHost, pxPreviousHop.mLastRequestIndex + 1,
                    pxPreviousHop.mPingType, pxPreviousHop.mMaxHops, mxTriggers(pxPreviousHop),
                    pxPreviousHop.mCheckItem, pxPreviousHop.mResolveIp,
                    pxPreviousHop.mDisplayChannel);
    record->mPingId = pxPreviousHop.mPingId;
    record->mDestination = pxPreviousHop.mDestination;
    record->mResolved = pxPreviousHop.mResolved;
    record->mCurrentHop = quint16(pxPreviousHop.mCurrentHop + 1);
    mxTraceStartHop(record);
}

void cxChecks_PingSends::mxTraceStartHop(const sxRecordPtr& pxRecord)
{
    pxRecord->mSendStamp.mxStart();
    pxRecord->mBytes = 32;
    // The record joins its trace before the first probe, because mxTraceRecord and the time-out
    // check find hops only through mTraces.
    mTraces[pxRecord->mPingId].append(pxRecord);
    mxGuarded(pxRecord, [&] { mxTraceFirstProbe(pxRecord); });
}

// An address in text form is probed at once. A name goes to the lookup instead, and this call ends
// without a probe and with the stamp marked inactive.
void cxChecks_PingSends::mxTraceFirstProbe(const sxRecordPtr& pxRecord)
{
    if (!pxRecord->mResolved) {
        if (const std::optional<asio::ip::address> address =
                cxDestinationAddress::mxParse(pxRecord->mHost)) {
            pxRecord->mDestination.address(*address);
            pxRecord->mResolved = true;
        } else {
            mTraceLookups->mxLookupDestination(mHostLookupPool, pxRecord, !mMonitoring);
            pxRecord->mSendStamp.mInactive = true;
            return;
        }
    }
    sxTraceHop pinging;
    pinging.mKind = sxTraceHop::ePinging;
    mxTraceResultsToGui(*pxRecord, pinging);
    mxTraceProbe(pxRecord);
}

// mCurrentHop counts from 0 and the request takes a number counted from 1, so the first hop sends
// 1.
void cxChecks_PingSends::mxTraceProbe(const sxRecordPtr& pxRecord)
{
    mxSendEchoRequest(pxRecord, int(pxRecord->mCurrentHop) + 1);
}

void cxChecks_PingSends::mxTraceTimeOutCheck()
{
    // The walk needs its own copy: a time-out handled below can open the next hop, which appends
    // to mTraces. A hop added that way is first looked at on the next check.
    const auto traces = mTraces;
    for (const QList<sxRecordPtr>& hops : traces) {
        for (const sxRecordPtr& record : hops) {
            mxGuarded(record, [&] {
                // A time-out is passed on as TimeExceeded with the reply flag false. It thereby
                // opens the next hop and uses up a request just as a router's answer does, but
                // adds no round trip to the statistics.
                const eDue due = mxDue(*record);
                if (due == eSendNext)
                    mxTraceProbe(record);
                else if (due == eTimedOut)
                    mxTraceGotPingReply(record, false, record->mSendStamp, TimeExceeded, QString(),
                                        0);
            });
        }
    }
}

// Reports mFinalHop as it stands at the call, so callers must set it first.
void cxChecks_PingSends::mxTraceMarkFinalHop(quint8 pxFinalHopType)
{
    mFinalHopType = pxFinalHopType;
    mxReport([hop = mFinalHop, pxFinalHopType](cxIcmpResultReceiver& pxTo) {
        pxTo.mxTraceMarkFinalHop(hop, pxFinalHopType);
    });
}

// Finishes the hop at once, whatever requests it has left. mFinalHop becomes a count of hops: an
// end at mCurrentHop 4 gives 5, reached when five hops have finished.
void cxChecks_PingSends::mxTraceRouteEnds(const sxRecordPtr& pxRecord, quint8 pxFinalHopType)
{
    ++mFinishedHops;
    mFinalHop = quint8(pxRecord->mCurrentHop + 1);
    pxRecord->mSendStamp.mInactive = true;
    mxTraceMarkFinalHop(pxFinalHopType);
}

void cxChecks_PingSends::mxTraceGotPingReply(const sxRecordPtr& pxRecord, bool pxIsReplyOrTimeout,
                                             cxMicroTime pxMicroTime, uchar pxIcmpType,
                                             QString pxSourceIp, ushort pxBytes)
{
    Q_UNUSED(pxBytes)
    sxPingStruct& record = *pxRecord;
    const bool tool = record.mPingType == ToolTraceType;
    QString source = pxSourceIp;
    if (source.isEmpty() && pxIsReplyOrTimeout)
        source = mxAddressText(record.mDestination);
    // Only the first known source is kept, as numeric text, so a hop asks for at most one reverse
    // lookup however many replies it gets.
    if (record.mResolvedName.isEmpty() && !source.isEmpty()) {
        record.mResolvedName = source;
        if (record.mResolveIp)
            mHostLookupPool->mxReverseLookup(mTraceLookups, source, false);
    }

    sxTraceHop result;
    const bool success = pxIsReplyOrTimeout && (pxIcmpType == EchoReply || pxIcmpType == TimeExceeded);
    double ms = 0.0;
    if (success) {
        ms = pxMicroTime.mxRoundTripMs(record.mSendStamp);
        cxPingStatistics::mxAddRoundTrip(record, ms);
    }
    if (pxIcmpType == Unreachable && pxIsReplyOrTimeout) {
        result.mKind = sxTraceHop::eUnreachable;
        result.mText = source;
        mxTraceRouteEnds(pxRecord, FinalUnreachable);
    } else if (pxIcmpType == SendFailed && pxIsReplyOrTimeout) {
        result.mKind = sxTraceHop::eNotValid;
        mxTraceRouteEnds(pxRecord, FinalSendFailed);
    } else {
        result.mResponder = record.mResolvedName;
        // The index of the current request plus one is the number of requests so far; widening
        // before the addition keeps it from overflowing.
        result.mCounts = cxPingStatistics::mxSummary(record, qint64(record.mRequestIndex) + 1);
        result.mLast = !pxIsReplyOrTimeout ? sxTraceHop::eLast_TimedOut
                       : success           ? sxTraceHop::eLast_Reply
                                           : sxTraceHop::eLast_Other;
        result.mLastMs = ms;
    }
    if (tool)
        mxTraceResultsToGui(record, result);

    if (pxIcmpType == EchoReply) {
        mFinalHop = quint8(record.mCurrentHop + 1);
        mxTraceMarkFinalHop(FinalReached);
    } else if (pxIcmpType == TimeExceeded) {
        // Only the request with index 0 may open the next hop; otherwise each retry would add
        // another record for it.
        if (record.mRequestIndex == 0) {
            // The next hop would be number mCurrentHop + 2 counted from 1. With mMaxHops 30,
            // mCurrentHop 28 still goes on (30 < 30 is false), while 29 ends the route with
            // mFinalHop 30.
            if (record.mMaxHops < record.mCurrentHop + 2) {
                mFinalHop = quint8(record.mCurrentHop + 1);
                mxTraceMarkFinalHop(FinalHopLimit);
            } else {
                mxTraceNextHop(record);
            }
        }
    }
    // Other types end the probe here: unreachable and send failures have finished the hop
    // already, any other message leaves the probe to its time-out.
    if (pxIcmpType == EchoReply || pxIcmpType == TimeExceeded) {
        // With a last index of 2, the answers to requests 0 and 1 each mark another request as
        // due, and the answer to request 2 finishes the hop. Nothing is sent from here.
        if (qint64(record.mRequestIndex) < qint64(record.mLastRequestIndex)) {
            ++record.mRequestIndex;
            record.mNextRequestDue = true;
        } else {
            record.mSendStamp.mInactive = true;
            ++mFinishedHops;
        }
    }

    // Hops may finish in a different order from the one they started in, so completion is judged
    // by their number: an echo reply at mCurrentHop 4 sets mFinalHop to 5, and the trace waits
    // until five hops are done.
    if (mFinishedHops == mFinalHop) {
        mxTraceCancelQueued(record.mPingId, false);
        // The queued cancel has not run yet, so this trace still counts in mTraces; a size of 1
        // means no other is left.
        if (mTraces.size() <= 1)
            mTraceCheckTimer.stop();
        if (tool)
            mxReport([id = record.mPingId, hop = mFinalHop](cxIcmpResultReceiver& pxTo) {
                pxTo.mxTraceComplete(id, hop);
            });
    }
}

// Ends the whole trace, not just the hop at fault: the hop is marked as the final one, and the
// cancel is asked to make the transport forget every record of the trace.
void cxChecks_PingSends::mxTraceEndsAfterFault(const sxRecordPtr& pxRecord, const QString& pxError)
{
    const sxPingStruct& record = *pxRecord;
    if (!mTraces.contains(record.mPingId))
        return; // its trace has ended already
    const bool tool = record.mPingType == ToolTraceType;
    if (tool) {
        sxTraceHop fault;
        fault.mKind = sxTraceHop::eFault;
        fault.mText = pxError;
        mxTraceResultsToGui(record, fault);
    }
    mFinalHop = quint8(record.mCurrentHop + 1);
    mxTraceMarkFinalHop(FinalSendFailed);
    // Queued: the time-out check may be walking the traces.
    mxTraceCancelQueued(record.mPingId, true);
    if (tool)
        mxReport([id = record.mPingId, hop = mFinalHop](cxIcmpResultReceiver& pxTo) {
            pxTo.mxTraceComplete(id, hop);
        });
}

// Other ping types report nothing here. The hop passed on counts from 0, unlike the final hop
// number given to mxTraceMarkFinalHop and mxTraceComplete, which counts from 1.
void cxChecks_PingSends::mxTraceResultsToGui(const sxPingStruct& pxRecord,
                                             const sxTraceHop& pxResult)
{
    if (pxRecord.mPingType == ToolTraceType)
        mxReport([id = pxRecord.mPingId, hop = uchar(pxRecord.mCurrentHop),
                  pxResult](cxIcmpResultReceiver& pxTo) { pxTo.mxTraceResults_ToGui(id, hop, pxResult); });
}

// The cancel runs from the event loop after the current handler has returned, so callers can go on
// using their record and mTraces. With this as context object, Qt drops the call if the engine is
// destroyed first.
void cxChecks_PingSends::mxTraceCancelQueued(quint16 pxTraceId, bool pxRemoveSequenceStruct)
{
    QMetaObject::invokeMethod(
        this, [this, pxTraceId, pxRemoveSequenceStruct] {
            mxCancelToolTrace(pxTraceId, pxRemoveSequenceStruct);
        },
        Qt::QueuedConnection);
}

void cxChecks_PingSends::mxCancelToolTrace(ushort pxTraceId, bool pxRemoveSequenceStruct)
{
    const auto trace = mTraces.find(pxTraceId);
    if (trace != mTraces.end()) {
        bool tool = false;
        for (const sxRecordPtr& hop : qAsConst(*trace))
            tool = tool || hop->mPingType == ToolTraceType;
        if (tool) {
            // The transport is handed raw pointers, so this must come before the erase, which may
            // release the last reference to the records.
            if (pxRemoveSequenceStruct)
                for (const sxRecordPtr& hop : qAsConst(*trace))
                    mTransport->mxForget(hop.data(), false);
            mTraces.erase(trace);
        }
    }
    if (mTraces.isEmpty())
        mTraceCheckTimer.stop();
    mToolTraceActive = false;
}
