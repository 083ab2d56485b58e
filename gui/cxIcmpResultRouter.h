#pragma once
#include "icmp/cxIcmpResultReceiver.h"

class cxPingTab;
class cxTraceTab;

// Hears the tools engine's results and hands each to the tab it is for: the ping steps to the
// Ping tab, the rest to the Traceroute tab (each says what it does with them). GUI thread.
class cxIcmpResultRouter : public cxIcmpResultReceiver
{
    Q_OBJECT
public:
    cxIcmpResultRouter(QObject* pxParent, cxPingTab* pxPing, cxTraceTab* pxTrace);

    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults) override;
    void mxTraceUpdateTraceId(ushort pxTraceId) override;
    void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult) override;
    void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost) override;
    void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType) override;
    void mxTraceComplete(ushort pxPingId, uchar pxFinalRow) override;

private:
    cxPingTab* mPing;
    cxTraceTab* mTrace;
};
