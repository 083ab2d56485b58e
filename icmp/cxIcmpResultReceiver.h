#pragma once
#include "icmp/sxPingResult.h"
#include "icmp/sxTraceHop.h"

#include <QObject>
#include <QVector>

// Hears the results of an ICMP engine's tool runs, on its own thread: the engine queues each
// call to it. The tools controller is one; a test's recorder stands in for it.
class cxIcmpResultReceiver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Ping: the steps of the runs, in order, a burst at a time.
    virtual void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults) = 0;

    // Traceroute: the id of a trace that has started, the hops as they are probed (pxHop is the
    // 0-based hop number), a responder's reverse name, how and where the route ended, and the
    // end of the trace.
    virtual void mxTraceUpdateTraceId(ushort pxTraceId) = 0;
    virtual void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult) = 0;
    virtual void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost) = 0;
    virtual void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType) = 0;
    virtual void mxTraceComplete(ushort pxPingId, uchar pxFinalRow) = 0;
};
