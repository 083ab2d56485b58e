#pragma once
#include "gui/cxToolTab.h"
#include "gui/cxToolsEngineHandle.h"
#include "icmp/sxPingResult.h"
#include "tools/sxAsHop.h"

#include <QHash>
#include <QPersistentModelIndex>

#include <QVector>

class cxHostRowIndex;
class cxPingRoundTrips;

// The Ping tab: one engine run per host, a live transcript per row, final values in the row.
// The tools engine's results reach it through the controller.
class cxPingTab : public cxToolTab
{
    Q_OBJECT
public:
    // Ping: the row was cancelled before its run had started; the run is cancelled as soon as
    // its start call comes.
    enum {
        eRole_PingCancelled = eRole_ToolFirst,
        eRole_PingSilent // bool: the row's run has ended without any reply
    };

    cxPingTab(cxToolsGui* pxShared, cxToolsEngineHandle pxToolsEngine);

    void mxWire(QSettings& pxHistory) override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    void mxSubmit() override { mxPing_Start(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxAddPaneMenuEntries(QMenu* pxMenu) override;

public Q_SLOTS:
    void mxPing_Start(bool pxInitiatedFromMenu = false);
    // The steps of the ping runs that the tools engine sent together, in order.
    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults);
    // One step of a ping run, into the rows of its run.
    void mxPingResults_ToGui(const sxPingResult& pxResult);
    // Stops the engine's run after its current request; it still sends its final values.
    void mxPing_Cancel(quint16 pxPingId);

private:
    void mxPingAppendToPane(const QString& pxFragment);
    // pxSortKey: the figure the column sorts by; invalid when the cell shows none.
    void mxPingSetCell(QStandardItem* pxFirstCell, int pxColumn, const QString& pxText,
                       const QVariant& pxSortKey);
    void mxPingBindRow(QStandardItem* pxFirstCell, ushort pxPingId, const QString& pxHost);
    void mxPingDeferHostColumnFit();
    // Asks who owns a row's address, where the run looks it up; the answer fills the row later.
    void mxPingLookUpAs(QStandardItem* pxFirstCell, const QString& pxAddress);
    void mxShowAs(QString pxAddress, sxAsHop pxHop);
    void mxPingSetAsCells(QStandardItem* pxFirstCell, const sxAsHop& pxHop);
    void mxCancelSelectedPing();
    // With "Responding only" a silent row is hidden, and so left out of the reports.
    void mxPingShowRow(const QStandardItem* pxFirstCell);
    cxToolsEngineHandle mToolsEngine;
    bool mPing_FitPending = false; // the host column is fitted once the current burst is shown
    cxHostRowIndex* mPing_Rows = nullptr; // the Ping rows by host; made with the tree's model
    cxPingRoundTrips* mPing_RoundTrips = nullptr; // each run's round trips, for the timeline
    bool mPing_LookupAs = false; // the run asks who owns its addresses
    QHash<QString, QList<QPersistentModelIndex>> mPing_AsRows; // the run's first cells by address
};
