/*
 * Sends echo requests for ping runs and traces and brings their outcomes back to the record that
 * asked. mxSendEchoRequest registers a record under a sequence number; an answer comes in through
 * mxOnArrival, is sorted by identifier to the engine that sent the request, and reaches the ping
 * or trace code through mxJointGotPingReply. Requests that stay unanswered end through mxDue,
 * which judges a record by its send stamp. All of it runs inside mxEngineLoop, until mxQuit stops
 * the I/O service.
 */
#include "icmp/cxChecks_PingSends.h"

#include "icmp/cxEngineEventDispatcher.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingResultBatch.h"
#include "icmp/cxTraceDnsLookupResults.h"
#include "lookups/cxHostLookupPool.h"

#include <limits>

// Construct it on the engine's own thread, as the I/O service is looked up for the calling thread.
// mIoService is declared before mTransport, so it is already set when the transport is made on it.
cxChecks_PingSends::cxChecks_PingSends(bool pxMonitoring, sxEngineLinks pxLinks,
                                       QObject* pxParent)
    : cxIcmpToolEngine(pxParent),
      mIoService(cxEngineEventDispatcher::mxIoServiceOfThisThread()),
      mTransport(pxLinks.mMakeTransport(*mIoService)),
      mMonitoring(pxMonitoring),
      mBaseIdentifier(pxLinks.mBaseIdentifier),
      mReportReceiver(pxLinks.mReportReceiver),
      mPeerOf(std::move(pxLinks.mPeerOf)),
      mPingResults(new cxPingResultBatch(this)),
      mHostLookupPool(pxLinks.mLookups),
      mTraceLookups(new cxTraceDnsLookupResults(this))
{
    // Qt does not allow a parent that lives on another thread.
    Q_ASSERT(mHostLookupPool && mHostLookupPool->thread() == thread());
    mHostLookupPool->setParent(this);
    mTransport->mxSetArrivalHandler(
        [this](const sxIcmpArrival& pxArrival) { mxOnArrival(pxArrival); });
    mTransport->mxIgnoreOthersEchoReplies(mxIdentifier());
    connect(&mPingCheckTimer, &QTimer::timeout, this, &cxChecks_PingSends::mxTimeOutCheck);
    connect(&mTraceCheckTimer, &QTimer::timeout, this, &cxChecks_PingSends::mxTraceTimeOutCheck);
}

cxChecks_PingSends::~cxChecks_PingSends() = default;

// Halves the process id until it fits: 70000 becomes 35000. The limit of 65530 leaves room for the
// 1 that mxIdentifier() adds, so the sum cannot wrap. Two processes can still end up with the same
// identifier.
quint16 cxChecks_PingSends::mxBaseIdentifier(qint64 pxProcessId)
{
    quint64 id = quint64(pxProcessId);
    while (id > 65530)
        id >>= 1;
    return quint16(id);
}

void cxChecks_PingSends::mxEngineLoop()
{
    // A handler that throws ends only itself, not the loop: the sockets stay open and the next
    // handler runs. The steps of runs and traces catch their own errors (mxGuarded) and end
    // their run in its row; this is for the rest.
    for (;;) {
        try {
            mIoService->run();
            break;
        } catch (...) {
            // The Qt events queued behind the one that threw wait for a pump of their own.
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->wakeUp();
        }
    }
    // Closed only once the loop has ended, on the thread that ran it.
    mTransport->mxClose();
}

void cxChecks_PingSends::mxSetReportReceiver(cxIcmpResultReceiver* pxReceiver)
{
    mPingResults->mxFlush();
    mReportReceiver = pxReceiver;
}

// Round trips already queued carry their own copy of the old handler; a change affects only later
// replies.
void cxChecks_PingSends::mxSetRoundTripReceiver(QObject* pxContext, RoundTripHandler pxHandler)
{
    mRoundTripContext = pxContext;
    mRoundTripHandler = std::move(pxHandler);
}

void cxChecks_PingSends::mxQuit()
{
    mPingResults->mxFlush();
    mPingCheckTimer.stop();
    mTraceCheckTimer.stop();
    mIoService->stop();
}

cxChecks_PingSends* cxChecks_PingSends::mxOwnerOf(quint16 pxIdentifier) const
{
    if (pxIdentifier == mxIdentifier())
        return const_cast<cxChecks_PingSends*>(this);
    return mPeerOf ? mPeerOf(pxIdentifier) : nullptr;
}

void cxChecks_PingSends::mxOnArrival(const sxIcmpArrival& pxArrival)
{
    // A raw socket hears the routers' reports on both engines' requests (and, where the system
    // cannot filter them, the other engine's echo replies): each goes to the engine that sent
    // the request, the other one by a queued call.
    cxChecks_PingSends* owner = pxArrival.mOursAlone ? this : mxOwnerOf(pxArrival.mIdentifier);
    // The identifier belongs to neither engine, as with another program's ping.
    if (!owner)
        return;
    if (owner == this) {
        mxJointGotPingReply(pxArrival.mSequence, true, pxArrival.mStamp, pxArrival.mType,
                            pxArrival.mSource, pxArrival.mBytes, pxArrival.mTtl);
        return;
    }
    // The arrival is copied because the reference ends with this handler. Its stamp travels along,
    // so time spent in the other engine's queue does not count as round trip.
    QMetaObject::invokeMethod(
        owner,
        [owner, arrival = pxArrival] {
            owner->mxJointGotPingReply(arrival.mSequence, true, arrival.mStamp, arrival.mType,
                                       arrival.mSource, arrival.mBytes, arrival.mTtl);
        },
        Qt::QueuedConnection);
}

void cxChecks_PingSends::mxSendEchoRequest(const sxRecordPtr& pxRecord, int pxTtl)
{
    const quint16 sequence = mTransport->mxRegister(pxRecord);
    cxMicroTime& stamp = pxRecord->mSendStamp;
    const auto stampNow = [&stamp, pxTtl] {
        if (pxTtl < 0)
            stamp.mxStart();
        else
            stamp.mxRestart();
    };
    // Without a socket for its family the request ends by its time-out.
    if (mTransport->mxSend(pxRecord->mDestination, mxIdentifier(), sequence, pxRecord->mBytes,
                           pxTtl, stampNow)
        == cxIcmpTransport::eFailed) {
        // Stored before the call below, which copies it into the ping's sample. The failure takes
        // the path of an answer, so the run goes on now instead of waiting for the time-out.
        pxRecord->mSendError = mTransport->mxLastSendError();
        mxJointGotPingReply(sequence, true, pxRecord->mSendStamp, cxIcmpProtocol::SendFailed,
                            QString(), 0, 0);
    }
}

// Both limits count from the last send, not from the reply. With an interval of 1000 ms, a reply
// after 30 ms leaves 970 ms to wait; with a reply time-out of 2000 ms, a lost request is already
// past its interval when it ends, so the next one goes out at the following check.
cxChecks_PingSends::eDue cxChecks_PingSends::mxDue(sxPingStruct& pxRecord)
{
    if (pxRecord.mSendStamp.mInactive)
        return eWaiting;
    const double elapsed = pxRecord.mSendStamp.mxElapsedMs();
    if (pxRecord.mNextRequestDue) {
        if (elapsed < pxRecord.mIntervalMs)
            return eWaiting;
        // Cleared before the caller sends: a send that fails at once may set it again for the
        // request after.
        pxRecord.mNextRequestDue = false;
        return eSendNext;
    }
    if (elapsed <= pxRecord.mReplyTimeoutMs)
        return eWaiting;
    // A reply after this finds no entry and is dropped.
    mTransport->mxForget(&pxRecord, true);
    return eTimedOut;
}

// Must use the same stamp and limits as mxDue, or the checks would sleep past a due run. A stamp
// at 5,000,000 µs with a 1000 ms interval gives 6,000,000.
double cxChecks_PingSends::mxDueAtUs(const sxPingStruct& pxRecord)
{
    const cxMicroTime& stamp = pxRecord.mSendStamp;
    if (stamp.mInactive)
        return std::numeric_limits<double>::infinity();
    const double limitMs = pxRecord.mNextRequestDue ? pxRecord.mIntervalMs : pxRecord.mReplyTimeoutMs;
    return cxMicroTime::mxMicroseconds(stamp.mStartCounter, stamp.mFrequency) + limitMs * 1000.0;
}

void cxChecks_PingSends::mxJointGotPingReply(ushort pxSequenceId, bool pxIsReplyOrTimeout,
                                             cxMicroTime pxMicroTime, uchar pxIcmpType,
                                             QString pxSourceIp, ushort pxBytes, uint pxHop)
{
    const sxRecordPtr record = mTransport->mxTake(pxSequenceId);
    // A late answer, whose request has already timed out or been removed, ends here.
    if (!record)
        return;
    mxGuarded(record, [&] {
        // The numeric order of the types decides: up to ToolPing is a ping run, above it a trace.
        // mxEndAfterFault splits them the same way, so keep both in step.
        if (record->mPingType > cxIcmpProtocol::ToolPing)
            mxTraceGotPingReply(record, pxIsReplyOrTimeout, pxMicroTime, pxIcmpType, pxSourceIp,
                                pxBytes);
        else
            mxGotPingReply(record, pxIsReplyOrTimeout, pxMicroTime, pxIcmpType, pxSourceIp,
                           pxBytes, pxHop);
    });
}

void cxChecks_PingSends::mxRemoveSequenceItem(sxPingStruct* pxPingStruct,
                                              bool pxRemoveOnlyFirstFound)
{
    mTransport->mxForget(pxPingStruct, pxRemoveOnlyFirstFound);
}

void cxChecks_PingSends::mxEndAfterFault(const sxRecordPtr& pxRecord, const QString& pxError)
{
    if (pxRecord->mPingType > cxIcmpProtocol::ToolPing)
        mxTraceEndsAfterFault(pxRecord, pxError);
    else
        mxPingEndsAfterFault(pxRecord, pxError);
}

QString cxChecks_PingSends::mxAddressText(const asio::ip::icmp::endpoint& pxEndpoint)
{
    return QString::fromStdString(pxEndpoint.address().to_string());
}

bool cxChecks_PingSends::mxIsUnset(const asio::ip::icmp::endpoint& pxEndpoint)
{
    return pxEndpoint.address().is_unspecified();
}
