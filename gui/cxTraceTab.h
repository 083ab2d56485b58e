#pragma once
#include "gui/cxToolTab.h"
#include "gui/cxToolsEngineHandle.h"
#include "icmp/sxTraceHop.h"
#include "tools/sxAsHop.h"

// The Traceroute+ tab: one trace at a time, one row per hop refreshed round after round, and a
// closing marker row that says how the route ended. Each row carries its hop as its id, so
// that results find it however the tree is sorted. The tools engine's results reach it through
// the controller.
class cxTraceTab : public cxToolTab
{
    Q_OBJECT
public:
    // The address whose owner the hop row shows (the hop's first responder); the roles before
    // and after it are the hop chart's (cxTraceHopChart::HopRole, AsRole).
    enum { eRole_AsAddress = eRole_ToolFirst + 1 };

    cxTraceTab(cxToolsGui* pxShared, cxToolsEngineHandle pxToolsEngine);

    void mxWire(QSettings& pxHistory) override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    void mxSubmit() override { mxTrace_Query(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxShowRunning(bool pxRunning) override;

public Q_SLOTS:
    void mxTrace_Query(QString pxHost = QString());
    void mxTraceButtonsState(bool pxEnabledOrNot);
    void mxTraceCancelClean(bool pxCleanGui = true);
    // Calls from the tools engine; only those carrying the current trace id touch the rows,
    // except the marker row and reverse names.
    void mxTraceUpdateTraceId(ushort pxTraceId);
    void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult);
    void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost);
    void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType);
    void mxTraceComplete(ushort pxPingId, uchar pxFinalRow);

private:
    void mxCancelTrace(quint16 pxTraceId);
    // The first cell of hop pxHop's row (counted from 0, the row's id), made with pxLabel at the
    // end of the tree when the hop is the next; nullptr for a hop further on.
    QStandardItem* mxHopRow(int pxHop, const QString& pxLabel);
    // Every hop row of pxAddress shows its owner.
    void mxShowAs(QString pxAddress, sxAsHop pxHop);
    void mxSetAsCells(int pxRow, const sxAsHop& pxHop);

    cxToolsEngineHandle mToolsEngine;
    quint16 mTraceId = 0; // the trace the tab is showing
    // Traces cancelled before their start call came back; those calls come in start order.
    quint32 mTraceStartsToCancel = 0;
    bool mLookupAs = false; // the trace shown asks who owns its hops
};
