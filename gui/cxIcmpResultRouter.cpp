/*
 * Passes each engine result on to the Ping or Traceroute tab by a direct call, so the tab's method
 * has returned before the router's does. The router's own state is just the two tab pointers; they
 * are used without a null test, so both tabs must exist for as long as results arrive.
 */
#include "gui/cxIcmpResultRouter.h"

#include "gui/cxPingTab.h"
#include "gui/cxTraceTab.h"

cxIcmpResultRouter::cxIcmpResultRouter(QObject* pxParent, cxPingTab* pxPing, cxTraceTab* pxTrace)
    : cxIcmpResultReceiver(pxParent), mPing(pxPing), mTrace(pxTrace)
{
}

void cxIcmpResultRouter::mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults)
{
    // The batch is this method's own parameter and is not used again, so it can be moved on.
    mPing->mxPingResultsBatch_ToGui(std::move(pxResults));
}

void cxIcmpResultRouter::mxTraceUpdateTraceId(ushort pxTraceId)
{
    mTrace->mxTraceUpdateTraceId(pxTraceId);
}

void cxIcmpResultRouter::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult)
{
    mTrace->mxTraceResults_ToGui(pxPingId, pxHop, pxResult);
}

void cxIcmpResultRouter::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    mTrace->mxTraceResults_ReverseDns(pxOriginalIp, pxReverseDnsHost);
}

void cxIcmpResultRouter::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    mTrace->mxTraceMarkFinalHop(pxHop, pxTraceFinalHopType);
}

void cxIcmpResultRouter::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    mTrace->mxTraceComplete(pxPingId, pxFinalRow);
}
