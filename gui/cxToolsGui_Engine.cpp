// The tools engine's results, each passed on to the tab it is for.
#include "gui/cxPingTab.h"
#include "gui/cxToolsGui.h"
#include "gui/cxTraceTab.h"

void cxToolsGui::mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults)
{
    // The batch was received by value, so it can be moved on here.
    mxTab<cxPingTab>()->mxPingResultsBatch_ToGui(std::move(pxResults));
}

void cxToolsGui::mxTraceUpdateTraceId(ushort pxTraceId)
{
    mxTab<cxTraceTab>()->mxTraceUpdateTraceId(pxTraceId);
}

// The trace id travels with the result, so the tab can tell which trace a queued result belongs
// to.
void cxToolsGui::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult)
{
    mxTab<cxTraceTab>()->mxTraceResults_ToGui(pxPingId, pxHop, pxResult);
}

// Passes only the address and its name, with neither trace id nor hop number.
void cxToolsGui::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    mxTab<cxTraceTab>()->mxTraceResults_ReverseDns(pxOriginalIp, pxReverseDnsHost);
}

// Takes no trace id, unlike mxTraceResults_ToGui and mxTraceComplete.
void cxToolsGui::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    mxTab<cxTraceTab>()->mxTraceMarkFinalHop(pxHop, pxTraceFinalHopType);
}

void cxToolsGui::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    mxTab<cxTraceTab>()->mxTraceComplete(pxPingId, pxFinalRow);
}
