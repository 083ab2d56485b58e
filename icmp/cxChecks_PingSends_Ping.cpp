#include "icmp/cxChecks_PingSends.h"

#include "icmp/cxDestinationAddress.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingResultBatch.h"
#include "icmp/cxPingStatistics.h"
#include "lookups/cxHostLookupPool.h"
#include "platform/cxPerformanceCounter.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr quint8 ToolPingType = cxIcmpProtocol::ToolPing;
constexpr quint16 LastId = cxIcmpProtocol::IdWrap - 1;
constexpr int CheckMs = 10; // the period of the time-out checks while a run can be due
// Runs of the Ping tab at once: each holds a ping id and at most one sequence number, which
// must stay apart from each other and from the traces' below IdWrap.
constexpr int MaxToolRuns = 32768;
// Runs started per turn of the engine's loop, and first requests that may wait for their
// answers at once: on loopback a reply is in the socket before its send returns, and a sweep
// sent faster than its replies are read would fill the socket's buffer and lose them. On a
// network where nobody answers, the window lets 4096 addresses go out per reply time-out.
constexpr int StartsPerTurn = 128;
constexpr int MaxFirstRepliesDue = 4096;
// Next requests sent by one time-out check, for the same reason; the rest go at the next.
constexpr int MaxSendsPerCheck = 128;
}

void cxChecks_PingSends::mxSetTriggers(sxPingStruct& pxRecord, const QList<double>& pxTriggers)
{
    const auto at = [&pxTriggers](int pxIndex) { return pxTriggers.value(pxIndex, 0.0); };
    pxRecord.mTrigger0 = at(0);
    pxRecord.mReplyTimeoutMs = at(1);
    pxRecord.mTrigger2 = quint8(at(2));
    pxRecord.mTrigger3 = quint8(at(3));
    pxRecord.mIntervalMs = at(4);
}

QList<double> cxChecks_PingSends::mxTriggers(const sxPingStruct& pxRecord)
{
    return {pxRecord.mTrigger0, pxRecord.mReplyTimeoutMs, double(pxRecord.mTrigger2),
            double(pxRecord.mTrigger3), pxRecord.mIntervalMs};
}

cxChecks_PingSends::sxRecordPtr
cxChecks_PingSends::mxNewRecord(const QString& pxHost, int pxTotalRetries, quint8 pxPingType,
                                quint16 pxMaxHops, const QList<double>& pxTriggers,
                                cxCheckItemStruct* pxCheckItem, bool pxResolveIp,
                                quint8 pxDisplayChannel)
{
    const sxRecordPtr record = sxRecordPtr::create();
    record->mHost = pxHost;
    record->mLastRequestIndex = pxTotalRetries - 1;
    mxSetTriggers(*record, pxTriggers);
    record->mMaxHops = pxMaxHops;
    record->mPingType = pxPingType;
    record->mResolveIp = pxResolveIp;
    record->mDisplayChannel = pxDisplayChannel;
    record->mCheckItem = pxCheckItem;
    return record;
}

quint16 cxChecks_PingSends::mxAllocatePingId()
{
    for (int tries = 0; tries <= LastId; ++tries) {
        ++mPingIdCounter;
        if (mPingIdCounter > LastId)
            mPingIdCounter = 1;
        if (!mToolPingActive || !mRuns.contains(mPingIdCounter))
            break;
    }
    return mPingIdCounter;
}

void cxChecks_PingSends::mxSendPingInit(QString pxHost, sxPingStruct* pxPingStruct,
                                        int pxTotalRetries, uchar pxPingType, ushort pxMaxHops,
                                        ushort pxBytes, QList<double> pxQListTriggers,
                                        cxCheckItemStruct* pxCheckItemStruct, bool pxResolveIp,
                                        uchar pxDisplayChannel)
{
    if (pxPingStruct)
        return;
    const sxRecordPtr record =
        mxNewRecord(pxHost, pxTotalRetries, pxPingType, pxMaxHops, pxQListTriggers,
                    pxCheckItemStruct, pxResolveIp, pxDisplayChannel);
    record->mPingId = mxAllocatePingId();
    record->mBytes = pxBytes;
    record->mSendStamp.mInactive = true;
    mRuns.insert(record->mPingId, record);
    // Only while runs exist, so that an idle engine thread sleeps; a restart would shift the
    // checks of the runs already going.
    if (!mPingCheckTimer.isActive())
        mPingCheckTimer.start(CheckMs);
    mxGuarded(record, [&] { mxHostLookupForPing(pxHost, record); });
}

void cxChecks_PingSends::mxSendPingInits(QStringList pxHosts, int pxTotalRetries,
                                         uchar pxPingType, ushort pxBytes,
                                         QList<double> pxQListTriggers, bool pxResolveIp)
{
    mPendingStarts.append({std::move(pxHosts), 0, pxTotalRetries, pxPingType, pxBytes,
                           std::move(pxQListTriggers), pxResolveIp});
    mxStartPending();
}

void cxChecks_PingSends::mxStartPending()
{
    mPendingStartPosted = false;
    int started = 0;
    while (mxRoomForPendingStart() && started < StartsPerTurn) {
        sxPendingStarts& next = mPendingStarts.first();
        mxSendPingInit(next.mHosts.at(next.mNext), nullptr, next.mTotalRetries, next.mPingType, 0,
                       next.mBytes, next.mTriggers, nullptr, next.mResolveIp);
        ++started;
        if (++next.mNext == next.mHosts.size())
            mPendingStarts.removeFirst();
    }
    // The rest follow in the next turn, or as first replies come and runs end.
    mxStartPendingSoon();
}

bool cxChecks_PingSends::mxRoomForPendingStart() const
{
    return !mPendingStarts.isEmpty() && mRuns.size() < MaxToolRuns
           && mFirstRepliesDue < MaxFirstRepliesDue;
}

void cxChecks_PingSends::mxStartPendingSoon()
{
    if (!mxRoomForPendingStart() || mPendingStartPosted)
        return;
    mPendingStartPosted = true;
    QMetaObject::invokeMethod(this, [this] { mxStartPending(); }, Qt::QueuedConnection);
}

void cxChecks_PingSends::mxHostLookupForPing(QString pxHost, const sxRecordPtr& pxRecord)
{
    if (const std::optional<asio::ip::address> address = cxDestinationAddress::mxParse(pxHost)) {
        pxRecord->mDestination.address(*address);
        pxRecord->mResolved = true;
        if (!pxRecord->mResolveIp) {
            mxInformPingStart(pxRecord);
            return;
        }
    }
    const qint32 lookupId = mHostLookupPool->mxLookup(this, pxHost, !mMonitoring);
    mPingLookups.insert(lookupId, pxRecord);
}

void cxChecks_PingSends::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    const qint32 lookupId = pxQHostInfo.lookupId();
    if (!mPingLookups.contains(lookupId))
        return;
    const sxRecordPtr record = mPingLookups.take(lookupId).toStrongRef();
    if (!record)
        return;
    mxGuarded(record, [&] { mxOnPingLookup(record, pxQHostInfo); });
}

void cxChecks_PingSends::mxOnPingLookup(const sxRecordPtr& pxRecord, const QHostInfo& pxQHostInfo)
{
    if (pxRecord->mResolved) { // the name of the address
        const QString name = pxQHostInfo.hostName();
        // Without a PTR record the lookup gives the address back: that is no name.
        if (name.isEmpty())
            pxRecord->mResolvedName = QStringLiteral(" ");
        else if (cxDestinationAddress::mxParse(name) != pxRecord->mDestination.address())
            pxRecord->mResolvedName = name;
        mxInformPingStart(pxRecord);
        return;
    }
    const std::optional<asio::ip::address> destination =
        cxDestinationAddress::mxFirstOf(pxQHostInfo.addresses());
    if (!destination) {
        if (pxRecord->mPingType == ToolPingType) {
            sxPingResult unresolved = mxPingStep(*pxRecord, sxPingResult::eUnresolved);
            unresolved.mError = pxQHostInfo.errorString();
            mxPingResultsToGui(unresolved);
        }
        mxRemovePing(pxRecord->mPingId);
        return;
    }
    pxRecord->mDestination.address(*destination);
    pxRecord->mResolved = true;
    if (pxRecord->mResolveIp) {
        const qint32 reverseId =
            mHostLookupPool->mxLookup(this, mxAddressText(pxRecord->mDestination), !mMonitoring);
        mPingLookups.insert(reverseId, pxRecord);
        return;
    }
    mxInformPingStart(pxRecord);
}

void cxChecks_PingSends::mxInformPingStart(const sxRecordPtr& pxRecord)
{
    if (pxRecord->mPingType != ToolPingType)
        return;
    mToolPingActive = true;
    pxRecord->mAnnounced = true;
    pxRecord->mFirstReplyDue = true;
    ++mFirstRepliesDue;
    sxPingResult started = mxPingStep(*pxRecord, sxPingResult::eStarted);
    started.mAddress = mxAddressText(pxRecord->mDestination);
    started.mBytes = pxRecord->mBytes;
    mxPingResultsToGui(started);
    mxSendPing(pxRecord);
}

void cxChecks_PingSends::mxSendPing(const sxRecordPtr& pxRecord)
{
    mxSendEchoRequest(pxRecord);
    mxCheckSoon();
}

void cxChecks_PingSends::mxCheckSoon()
{
    mPingChecksIdleUntilUs = 0.0;
    if (mPingCheckTimer.interval() != CheckMs)
        mPingCheckTimer.start(CheckMs);
}

void cxChecks_PingSends::mxSleepUntilDue()
{
    // The checks go on in their own 10 ms steps, skipping those before the earliest run can be
    // due: between rounds a thousand runs would otherwise wake the thread a hundred times a
    // second for nothing.
    const double nowUs = cxMicroTime::mxMicroseconds(cxPerformanceCounter::mxCounter(),
                                                     cxPerformanceCounter::mxFrequency());
    const double idleSteps = std::floor((mPingChecksIdleUntilUs - nowUs) / (CheckMs * 1000.0));
    const int interval = idleSteps >= 2 ? int(qMin(idleSteps, 1000.0)) * CheckMs : CheckMs;
    if (interval != mPingCheckTimer.interval())
        mPingCheckTimer.start(interval);
}

void cxChecks_PingSends::mxTimeOutCheck()
{
    // Between a round's sends and its replies, and between replies and the next round, no run
    // is due: the walk over every run is skipped until the earliest one can be (with a margin
    // for rounding; every send and result makes the next check walk again).
    const double nowUs = cxMicroTime::mxMicroseconds(cxPerformanceCounter::mxCounter(),
                                                     cxPerformanceCounter::mxFrequency());
    if (nowUs < mPingChecksIdleUntilUs) {
        mxSleepUntilDue();
        return;
    }
    constexpr double MarginUs = 1000.0;
    double earliestUs = std::numeric_limits<double>::infinity();
    // Nothing in here changes the run table (finished runs are removed by a queued call), so it
    // is walked in place rather than copied a hundred times a second.
    int sent = 0;
    for (const sxRecordPtr& record : qAsConst(mRuns)) {
        // The replies of one check's sends are read before the next check sends more.
        if (sent == MaxSendsPerCheck && record->mNextRequestDue) {
            earliestUs = 0.0;
            continue;
        }
        mxGuarded(record, [&] {
            const eDue due = mxDue(*record);
            if (due == eSendNext) {
                mxSendPing(record);
                ++sent;
            } else if (due == eTimedOut) {
                mxGotPingReply(record, false, record->mSendStamp, 0, QString(), 0, 0);
            }
        });
        earliestUs = qMin(earliestUs, mxDueAtUs(*record));
    }
    mPingChecksIdleUntilUs = earliestUs - MarginUs;
    mxSleepUntilDue();
}

void cxChecks_PingSends::mxGotPingReply(const sxRecordPtr& pxRecord, bool pxIsReplyOrTimeout,
                                        cxMicroTime pxMicroTime, uchar pxIcmpType,
                                        QString pxSourceIp, ushort pxBytes, uint pxHop)
{
    sxPingStruct& record = *pxRecord;
    mxFirstReplyCame(record);
    const bool tool = record.mPingType == ToolPingType;
    const bool answered = pxIsReplyOrTimeout && pxIcmpType == cxIcmpProtocol::EchoReply;
    double ms = 0.0;
    if (answered) {
        ms = pxMicroTime.mxRoundTripMs(record.mSendStamp);
        cxPingStatistics::mxAddRoundTrip(record, ms);
        if (mRoundTripContext)
            QMetaObject::invokeMethod(
                mRoundTripContext,
                [handler = mRoundTripHandler, id = record.mPingId, ms] { handler(id, ms); },
                Qt::QueuedConnection);
    }
    if (tool) {
        sxPingResult step = mxPingStep(record, sxPingResult::eSample);
        step.mSummary = cxPingStatistics::mxSummary(record, qint64(record.mRequestIndex) + 1);
        sxPingSample& sample = step.mSample;
        sample.mAnswered = answered;
        if (answered) {
            sample.mRoundTripUs = ms * 1000.0;
            sample.mTtl = pxHop;
            sample.mBytes = pxBytes;
            sample.mSource = pxSourceIp.isEmpty() ? mxAddressText(record.mDestination) : pxSourceIp;
            sample.mSourceName = record.mResolvedName;
        } else {
            sample.mIcmpType = pxIcmpType;
            if (pxIcmpType == cxIcmpProtocol::SendFailed)
                sample.mSendError = record.mSendError;
        }
        mxPingResultsToGui(step);
    }

    if (qint64(record.mRequestIndex) < qint64(record.mLastRequestIndex)) {
        ++record.mRequestIndex;
        record.mNextRequestDue = true;
        mxCheckSoon();
        return;
    }
    record.mSendStamp.mInactive = true;
    if (!tool)
        return;
    mxPingEndsWithSummary(record);
    QMetaObject::invokeMethod(
        this, [this, id = record.mPingId] { mxRemovePingTool(id); }, Qt::QueuedConnection);
}

void cxChecks_PingSends::mxPingEndsAfterFault(const sxRecordPtr& pxRecord, const QString& pxError)
{
    sxPingStruct& record = *pxRecord;
    mTransport->mxForget(&record, false);
    record.mSendStamp.mInactive = true;
    if (record.mPingType == ToolPingType) {
        if (record.mAnnounced) {
            // The request that failed counts as sent and lost.
            record.mLastRequestIndex = qint32(record.mRequestIndex);
            sxPingResult fault = mxPingStep(record, sxPingResult::eFault);
            fault.mError = pxError;
            mxPingResultsToGui(fault);
            mxPingEndsWithSummary(record);
        } else {
            sxPingResult fault = mxPingStep(record, sxPingResult::eFailedAtStart);
            fault.mError = pxError;
            mxPingResultsToGui(fault);
        }
    }
    // Queued: the time-out check may be walking the run table.
    QMetaObject::invokeMethod(
        this, [this, id = record.mPingId] { mxRemovePingTool(id); }, Qt::QueuedConnection);
}

sxPingResult cxChecks_PingSends::mxPingStep(const sxPingStruct& pxRecord,
                                            sxPingResult::eKind pxKind)
{
    sxPingResult step;
    step.mHost = pxRecord.mHost;
    step.mPingId = pxRecord.mPingId;
    step.mKind = pxKind;
    return step;
}

void cxChecks_PingSends::mxPingEndsWithSummary(const sxPingStruct& pxRecord)
{
    sxPingResult finished = mxPingStep(pxRecord, sxPingResult::eFinished);
    finished.mSummary = cxPingStatistics::mxSummary(pxRecord, qint64(pxRecord.mLastRequestIndex) + 1);
    mxPingResultsToGui(finished);
}

void cxChecks_PingSends::mxPingResultsToGui(sxPingResult pxResult)
{
    if (mReportReceiver)
        mPingResults->mxAdd(mReportReceiver, std::move(pxResult));
}

void cxChecks_PingSends::mxCancelPing(ushort pxPingId)
{
    const sxRecordPtr record = mRuns.value(pxPingId);
    if (record && record->mPingType == ToolPingType)
        record->mLastRequestIndex = qint32(record->mRequestIndex);
}

void cxChecks_PingSends::mxFirstReplyCame(sxPingStruct& pxRecord)
{
    if (!pxRecord.mFirstReplyDue)
        return;
    pxRecord.mFirstReplyDue = false;
    --mFirstRepliesDue;
    mxStartPendingSoon();
}

void cxChecks_PingSends::mxRemovePing(ushort pxPingId)
{
    if (const sxRecordPtr record = mRuns.take(pxPingId))
        mxFirstReplyCame(*record); // a run that ended some other way
    mxStartPendingSoon(); // room for a host that waits
    if (mRuns.isEmpty())
        mPingCheckTimer.stop();
}

void cxChecks_PingSends::mxRemovePingTool(ushort pxPingId)
{
    mxRemovePing(pxPingId);
    // Stops at the first tool ping: with a thousand of them, rechecking them all for every one
    // that finishes would take half a million steps.
    mToolPingActive = std::any_of(mRuns.cbegin(), mRuns.cend(), [](const sxRecordPtr& pxRecord) {
        return pxRecord->mPingType == ToolPingType;
    });
}

void cxChecks_PingSends::mxPrioritizeHostToBeLookedFirst(QString pxHost)
{
    mHostLookupPool->mxPrioritizeHost(pxHost);
}
