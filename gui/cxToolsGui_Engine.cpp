// The tools engine's calls by method name, each passed on to the tab it is for.
#include "gui/cxPingTab.h"
#include "gui/cxToolsGui.h"
#include "gui/cxTraceTab.h"

void cxToolsGui::mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults)
{
    mxTab<cxPingTab>()->mxPingResultsBatch_ToGui(std::move(pxResults));
}

void cxToolsGui::mxPingResults_ToGui(QString pxHost, ushort pxPingId,
                                     QString pxFormattedInstantResult,
                                     QStringList pxFinalResultValues, bool pxAtStart)
{
    mxTab<cxPingTab>()->mxPingResults_ToGui(pxHost, pxPingId, pxFormattedInstantResult,
                                            pxFinalResultValues, pxAtStart);
}

void cxToolsGui::mxTraceUpdateTraceId(ushort pxTraceId)
{
    mxTab<cxTraceTab>()->mxTraceUpdateTraceId(pxTraceId);
}

void cxToolsGui::mxTraceAppendInfoRow(ushort pxPingId, uchar pxHop, QString pxInfoText)
{
    mxTab<cxTraceTab>()->mxTraceAppendInfoRow(pxPingId, pxHop, pxInfoText);
}

void cxToolsGui::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, QStringList pxResultList)
{
    mxTab<cxTraceTab>()->mxTraceResults_ToGui(pxPingId, pxHop, pxResultList);
}

void cxToolsGui::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    mxTab<cxTraceTab>()->mxTraceResults_ReverseDns(pxOriginalIp, pxReverseDnsHost);
}

void cxToolsGui::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    mxTab<cxTraceTab>()->mxTraceMarkFinalHop(pxHop, pxTraceFinalHopType);
}

void cxToolsGui::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    mxTab<cxTraceTab>()->mxTraceComplete(pxPingId, pxFinalRow);
}
