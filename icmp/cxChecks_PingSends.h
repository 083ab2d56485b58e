#pragma once
#include "icmp/cxIcmpTransport.h"
#include "icmp/cxMicroTime.h"
#include "icmp/cxQueuedMethod.h"
#include "icmp/sxEngineLinks.h"
#include "icmp/sxPingStruct.h"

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
#include <memory>

class cxHostLookupPool;
class cxPingResultBatch;
class cxTraceDnsLookupResults;
struct cxCheckItemStruct;

Q_DECLARE_METATYPE(asio::ip::icmp::endpoint)

// The ICMP probe engine. One instance lives on each ICMP worker thread and is touched only
// there: asio completions and the thread's queued Qt calls and timers all run inside
// mxEngineLoop(), through the thread's cxEngineEventDispatcher.
// Everything that reaches the engine from another thread is a queued call by method name, and
// the engine reports to the window the same way; it declares no signals.
class cxChecks_PingSends : public QObject
{
    Q_OBJECT
    // Sockets for both families could be opened. Fixed before the engine's thread reports
    // ready, so that the window may read it from its own thread.
    Q_PROPERTY(bool icmpPermitted READ mxIsIcmpPermitted CONSTANT)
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
    bool mxIsIcmpPermitted() const { return mxIsIpv4Available() && mxIsIpv6Available(); }
    bool mxIsMonitoring() const { return mMonitoring; }
    cxHostLookupPool* mxHostLookupPool() const { return mHostLookupPool; }
    // The identifier of this engine's echo requests.
    quint16 mxIdentifier() const { return quint16(mBaseIdentifier + (mMonitoring ? 0 : 1)); }
    // The object whose result slots (mxPingResultsBatch_ToGui, mxTrace...) hear from this engine;
    // the one of its links unless set otherwise. Call it on the engine's thread; what the old
    // one was still to hear goes to it at once.
    Q_INVOKABLE void mxSetReportReceiver(QObject* pxReceiver);
    // An object whose slot mxRoundTrip(ushort pxPingId, double pxMs) hears every measured ping
    // round-trip time at full precision (the transcript shows one decimal); none unless set.
    // Call it on the engine's thread.
    Q_INVOKABLE void mxSetRoundTripReceiver(QObject* pxReceiver) { mRoundTripReceiver = pxReceiver; }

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
    // window with a call per host.
    void mxSendPingInits(QStringList pxHosts, int pxTotalRetries, uchar pxPingType, ushort pxBytes,
                         QList<double> pxQListTriggers, bool pxResolveIp);
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxTimeOutCheck();
    void mxCancelPing(ushort pxPingId);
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
    void mxTraceTimeOutCheck();
    void mxCancelToolTrace(ushort pxTraceId, bool pxRemoveSequenceStruct = true);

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
    void mxPingResultsToGui(const sxPingStruct& pxRecord, const QString& pxText,
                            const QStringList& pxFinalValues = {}, bool pxAtStart = false);
    quint16 mxAllocatePingId();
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
    void mxTraceMarkFinalHop(quint8 pxFinalHopType);
    sxRecordPtr mxTraceRecord(const sxPingStruct* pxRecord) const;
    quint16 mxAllocateTraceId();

    std::shared_ptr<asio::io_context> mIoService; // the thread's, shared with its dispatcher
    std::unique_ptr<cxIcmpTransport> mTransport;  // from the links; sockets and sequence map
    bool mMonitoring;
    quint16 mBaseIdentifier;
    QObject* mReportReceiver;                // results go there by queued calls
    std::function<cxChecks_PingSends*(quint16)> mPeerOf; // the other engine, by identifier
    // The calls made for every reply, their slots looked up once.
    cxQueuedMethod mJointGotPingReplyCall{
        "mxJointGotPingReply(ushort,bool,cxMicroTime,uchar,QString,ushort,uint)"};
    cxPingResultBatch* mPingResults;         // child; the Ping tab's results, a burst per call
    QObject* mRoundTripReceiver = nullptr;   // measured round-trip times go there, if set

    cxHostLookupPool* mHostLookupPool;       // child, from the links; resolves the runs' names
    cxTraceDnsLookupResults* mTraceLookups;  // child; receives the trace runs' lookups
    QTimer mPingCheckTimer;                  // mxTimeOutCheck, in 10 ms steps while runs exist
    QTimer mTraceCheckTimer;                 // mxTraceTimeOutCheck, every 10 ms while tracing

    // Ping runs
    QHash<quint16, sxRecordPtr> mRuns;                      // ping id -> record
    QHash<qint32, QWeakPointer<sxPingStruct>> mPingLookups; // lookup id -> resolving record
    quint16 mPingIdCounter = 0;
    bool mToolPingActive = false;
    double mPingChecksIdleUntilUs = 0.0; // no run is due before this (µs of the counter)

    // Trace runs; the three route counters follow one trace at a time
    QHash<quint16, QList<sxRecordPtr>> mTraces;             // trace id -> hops, in start order
    quint16 mTraceIdCounter = 0;
    bool mToolTraceActive = false;
    quint8 mFinishedHops = 0;
    quint8 mFinalHop = 255;                  // 1-based; 255 while unknown
    quint8 mFinalHopType = 0;                // a cxIcmpProtocol::eFinalHop
};
