#pragma once
#include "icmp/cxIcmpResultReceiver.h"
#include "icmp/cxIcmpToolEngine.h"
#include "icmp/cxIcmpTransport.h"
#include "icmp/cxMicroTime.h"
#include "icmp/sxEngineLinks.h"
#include "icmp/sxPingResult.h"
#include "icmp/sxPingStruct.h"
#include "icmp/sxTraceHop.h"

#include <asio/io_context.hpp>
#include <asio/ip/icmp.hpp>

#include <QHash>
#include <QHostInfo>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>

#include <exception>
#include <functional>
#include <memory>

class cxHostLookupPool;
class cxPingResultBatch;
class cxTraceDnsLookupResults;
struct cxCheckItemStruct;

Q_DECLARE_METATYPE(asio::ip::icmp::endpoint)

// The ICMP probe engine. One instance lives on each ICMP worker thread and is touched only
// there: asio completions and the thread's queued Qt calls and timers all run inside
// mxEngineLoop(), through the thread's cxEngineEventDispatcher.
// Everything that reaches the engine from another thread is a queued call, and the engine reports
// to the window by queued calls to its cxIcmpResultReceiver; it declares no signals.
class cxChecks_PingSends : public cxIcmpToolEngine
{
    Q_OBJECT
public:
    cxChecks_PingSends(bool pxMonitoring, sxEngineLinks pxLinks, QObject* pxParent = nullptr);
    ~cxChecks_PingSends() override;

    // Runs the I/O service until mxQuit(). The thread's event dispatcher must be a
    // cxEngineEventDispatcher, which serves the Qt events from that same I/O service.
    void mxEngineLoop();

    static quint16 mxBaseIdentifier(qint64 pxProcessId);

    bool mxIsIpv4Available() const { return mTransport->mxIsAvailable(false); }
    bool mxIsIpv6Available() const { return mTransport->mxIsAvailable(true); }
    bool mxIsIpv4Datagram() const { return mTransport->mxIsDatagram(false); }
    bool mxIsIpv6Datagram() const { return mTransport->mxIsDatagram(true); }
    bool mxIsIcmpPermitted() const override { return mxIsIpv4Available() && mxIsIpv6Available(); }
    bool mxIsMonitoring() const { return mMonitoring; }
    // A trace is under way: one has a record, or its time-out checks still run. Once false
    // after a cancel, nothing more of that trace can be sent or reported. Engine's thread.
    bool mxIsTracing() const { return !mTraces.isEmpty() || mTraceCheckTimer.isActive(); }
    cxHostLookupPool* mxHostLookupPool() const { return mHostLookupPool; }
    // The identifier of this engine's echo requests.
    quint16 mxIdentifier() const { return quint16(mBaseIdentifier + (mMonitoring ? 0 : 1)); }
    // Who hears this engine's results; the one of its links unless set otherwise. Call it on
    // the engine's thread; what the old one was still to hear goes to it at once.
    void mxSetReportReceiver(cxIcmpResultReceiver* pxReceiver) override;
    // pxHandler hears every measured ping round trip (ping id, ms at full precision) on
    // pxContext's thread; none unless set. Call it on the engine's thread.
    using RoundTripHandler = std::function<void(quint16 pxPingId, double pxMs)>;
    void mxSetRoundTripReceiver(QObject* pxContext, RoundTripHandler pxHandler);

public Q_SLOTS:
    void mxQuit();

    // Transport
    void mxJointGotPingReply(ushort pxSequenceId, bool pxIsReplyOrTimeout, cxMicroTime pxMicroTime,
                             uchar pxIcmpType, QString pxSourceIp, ushort pxBytes, uint pxHop);
    void mxRemoveSequenceItem(sxPingStruct* pxPingStruct, bool pxRemoveOnlyFirstFound = false);

    // Ping runs
    void mxSendPingInit(QString pxHost, sxPingStruct* pxPingStruct, int pxTotalRetries,
                        uchar pxPingType, ushort pxMaxHops, ushort pxBytes,
                        QList<double> pxQListTriggers, cxCheckItemStruct* pxCheckItemStruct,
                        bool pxResolveIp = false, uchar pxDisplayChannel = 0);
    // The Ping tab's runs of one start, one per host in list order, as mxSendPingInit starts
    // each: one queued call for the whole list keeps a list of thousands from holding up the
    // window with a call per host. A slice of them starts per turn of the engine's loop, and
    // only as many run at once as ids and sequence numbers allow; the others start as runs end.
    void mxSendPingInits(QStringList pxHosts, int pxTotalRetries, uchar pxPingType, ushort pxBytes,
                         QList<double> pxQListTriggers, bool pxResolveIp) override;
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxTimeOutCheck();
    void mxCancelPing(ushort pxPingId) override;
    void mxRemovePing(ushort pxPingId);
    void mxRemovePingTool(ushort pxPingId);
    void mxPrioritizeHostToBeLookedFirst(QString pxHost);

    // Trace runs
    void mxTraceSendPing(QString pxHost, sxPingStruct* pxPingStruct, int pxTotalRetries,
                         uchar pxPingType, ushort pxCurrentHop, ushort pxMaxHops,
                         QList<double> pxQListTriggers, cxCheckItemStruct* pxCheckItemStruct,
                         bool pxResolveIp = false, uchar pxDisplayChannel = 0,
                         asio::ip::icmp::endpoint pxDestination =
                             asio::ip::icmp::endpoint(asio::ip::address_v4::any(), 0));
    // The Traceroute tab's trace: mxTraceSendPing without a record, as a tool trace.
    void mxTraceStartTool(QString pxHost, int pxTotalRetries, ushort pxMaxHops,
                          QList<double> pxQListTriggers, bool pxResolveIp) override;
    void mxTraceTimeOutCheck();
    void mxCancelToolTrace(ushort pxTraceId, bool pxRemoveSequenceStruct = true) override;

private:
    friend class cxTraceDnsLookupResults;
    using sxRecordPtr = QSharedPointer<sxPingStruct>;

    // Requests and answers (cxChecks_PingSends.cpp), through the transport
    void mxOnArrival(const sxIcmpArrival& pxArrival);
    cxChecks_PingSends* mxOwnerOf(quint16 pxIdentifier) const;
    void mxSendEchoRequest(const sxRecordPtr& pxRecord, int pxTtl = -1);
    // What the time-out checks do for a record now: nothing, its next request, or its time-out
    // (the request's sequence entry is then gone).
    enum eDue { eWaiting, eSendNext, eTimedOut };
    eDue mxDue(sxPingStruct& pxRecord);
    // When mxDue would first act for the record, in µs of the counter; infinite while idle.
    static double mxDueAtUs(const sxPingStruct& pxRecord);
    static QString mxAddressText(const asio::ip::icmp::endpoint& pxEndpoint);
    // Runs one step of a run or trace. An error thrown inside it ends that run or trace with the
    // error in its own row, and the engine goes on with the others.
    template <typename F> void mxGuarded(const sxRecordPtr& pxRecord, F&& pxStep)
    {
        try {
            pxStep();
        } catch (const std::exception& pxError) {
            mxEndAfterFault(pxRecord, QString::fromLocal8Bit(pxError.what()));
        } catch (...) {
            mxEndAfterFault(pxRecord, QStringLiteral("unknown error"));
        }
    }
    void mxEndAfterFault(const sxRecordPtr& pxRecord, const QString& pxError);
    static bool mxIsUnset(const asio::ip::icmp::endpoint& pxEndpoint);

    // Ping runs (cxChecks_PingSends_Ping.cpp)
    void mxHostLookupForPing(QString pxHost, const sxRecordPtr& pxRecord);
    void mxOnPingLookup(const sxRecordPtr& pxRecord, const QHostInfo& pxQHostInfo);
    void mxPingEndsAfterFault(const sxRecordPtr& pxRecord, const QString& pxError);
    void mxInformPingStart(const sxRecordPtr& pxRecord);
    void mxSendPing(const sxRecordPtr& pxRecord);
    // A run may be due within the next 10 ms: the time-out checks walk again from the next one.
    void mxCheckSoon();
    // The next time-out check comes at the last 10 ms step before mPingChecksIdleUntilUs.
    void mxSleepUntilDue();
    void mxGotPingReply(const sxRecordPtr& pxRecord, bool pxIsReplyOrTimeout,
                        cxMicroTime pxMicroTime, uchar pxIcmpType, QString pxSourceIp,
                        ushort pxBytes, uint pxHop);
    // Queues a call of pxCall(receiver) on the report receiver's thread; none without one.
    template <typename F> void mxReport(F pxCall)
    {
        if (cxIcmpResultReceiver* receiver = mReportReceiver)
            QMetaObject::invokeMethod(
                receiver, [receiver, pxCall] { pxCall(*receiver); }, Qt::QueuedConnection);
    }
    // A step of the record's run for the Ping tab, with the record's host and id.
    static sxPingResult mxPingStep(const sxPingStruct& pxRecord, sxPingResult::eKind pxKind);
    void mxPingResultsToGui(sxPingResult pxResult);
    void mxPingEndsWithSummary(const sxPingStruct& pxRecord);
    quint16 mxAllocatePingId();
    // Starts the next slice of the hosts that wait for a run.
    void mxStartPending();
    // The same from the next turn of the loop, once however often asked, when there is room.
    void mxStartPendingSoon();
    bool mxRoomForPendingStart() const;
    // The run's first request has its answer, a time-out or an end: room for another start.
    void mxFirstReplyCame(sxPingStruct& pxRecord);
    // A run's record as the start calls describe it; ids, destination and state left unset.
    static sxRecordPtr mxNewRecord(const QString& pxHost, int pxTotalRetries, quint8 pxPingType,
                                   quint16 pxMaxHops, const QList<double>& pxTriggers,
                                   cxCheckItemStruct* pxCheckItem, bool pxResolveIp,
                                   quint8 pxDisplayChannel);
    static void mxSetTriggers(sxPingStruct& pxRecord, const QList<double>& pxTriggers);
    static QList<double> mxTriggers(const sxPingStruct& pxRecord); // as mxSetTriggers takes them

    // Trace runs (cxChecks_PingSends_Trace.cpp)
    void mxTraceStart(const sxRecordPtr& pxFirstHop);      // a new trace with its first hop
    void mxTraceNextHop(const sxPingStruct& pxPreviousHop); // the hop after pxPreviousHop
    void mxTraceStartHop(const sxRecordPtr& pxRecord);     // into the trace, then its first probe
    void mxTraceFirstProbe(const sxRecordPtr& pxRecord);   // once the destination is known
    void mxTraceProbe(const sxRecordPtr& pxRecord);         // the hop's next request
    void mxTraceGotPingReply(const sxRecordPtr& pxRecord, bool pxIsReplyOrTimeout,
                             cxMicroTime pxMicroTime, uchar pxIcmpType, QString pxSourceIp,
                             ushort pxBytes);
    void mxTraceRouteEnds(const sxRecordPtr& pxRecord, quint8 pxFinalHopType);
    void mxTraceEndsAfterFault(const sxRecordPtr& pxRecord, const QString& pxError);
    void mxTraceResultsToGui(const sxPingStruct& pxRecord, const sxTraceHop& pxResult);
    void mxTraceCancelQueued(quint16 pxTraceId, bool pxRemoveSequenceStruct);
    void mxTraceMarkFinalHop(quint8 pxFinalHopType);
    sxRecordPtr mxTraceRecord(const sxPingStruct* pxRecord) const;
    quint16 mxAllocateTraceId();

    std::shared_ptr<asio::io_context> mIoService; // the thread's, shared with its dispatcher
    std::unique_ptr<cxIcmpTransport> mTransport;  // from the links; sockets and sequence map
    bool mMonitoring;
    quint16 mBaseIdentifier;
    cxIcmpResultReceiver* mReportReceiver;   // results go there by queued calls
    std::function<cxChecks_PingSends*(quint16)> mPeerOf; // the other engine, by identifier
    cxPingResultBatch* mPingResults;         // child; the Ping tab's results, a burst per call
    QObject* mRoundTripContext = nullptr;    // measured round-trip times go there, if set
    RoundTripHandler mRoundTripHandler;

    cxHostLookupPool* mHostLookupPool;       // child, from the links; resolves the runs' names
    cxTraceDnsLookupResults* mTraceLookups;  // child; receives the trace runs' lookups
    QTimer mPingCheckTimer;                  // mxTimeOutCheck, in 10 ms steps while runs exist
    QTimer mTraceCheckTimer;                 // mxTraceTimeOutCheck, every 10 ms while tracing

    // Ping runs
    QHash<quint16, sxRecordPtr> mRuns;                      // ping id -> record
    QHash<qint32, QWeakPointer<sxPingStruct>> mPingLookups; // lookup id -> resolving record
    quint16 mPingIdCounter = 0;
    bool mToolPingActive = false;
    // Hosts of the Ping tab's starts that wait for a run, in start order.
    struct sxPendingStarts {
        QStringList mHosts;
        int mNext = 0; // the first host not started yet
        int mTotalRetries = 0;
        quint8 mPingType = 0;
        quint16 mBytes = 0;
        QList<double> mTriggers;
        bool mResolveIp = false;
    };
    QList<sxPendingStarts> mPendingStarts;
    bool mPendingStartPosted = false; // mxStartPending is queued
    int mFirstRepliesDue = 0;          // runs whose first request waits for its answer
    double mPingChecksIdleUntilUs = 0.0; // no run is due before this (µs of the counter)

    // Trace runs; the three route counters follow one trace at a time
    QHash<quint16, QList<sxRecordPtr>> mTraces;             // trace id -> hops, in start order
    quint16 mTraceIdCounter = 0;
    bool mToolTraceActive = false;
    quint8 mFinishedHops = 0;
    quint8 mFinalHop = 255;                  // 1-based; 255 while unknown
    quint8 mFinalHopType = 0;                // a cxIcmpProtocol::eFinalHop
};
