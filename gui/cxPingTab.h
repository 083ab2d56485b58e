#pragma once
#include "gui/cxToolTab.h"
#include "icmp/sxPingResult.h"

#include <QVector>

#include <functional>

class cxHostRowIndex;
class cxPingRoundTrips;

// The Ping tab: one engine run per host, a live transcript per row, final values in the row.
// The tools engine reaches it through queued calls by method name.
class cxPingTab : public cxToolTab
{
    Q_OBJECT
public:
    // Ping: the row was cancelled before its run had started; the run is cancelled as soon as
    // its start call comes.
    enum { eRole_PingCancelled = eRole_ToolFirst };

    // pxToolsEngine: the engine's receiver of queued calls while its thread runs, else null.
    cxPingTab(cxToolsGui* pxShared, std::function<QObject*()> pxToolsEngine);

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxPing_Start(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxAddPaneMenuEntries(QMenu* pxMenu) override;

public Q_SLOTS:
    void mxPing_Start(bool pxInitiatedFromMenu = false);
    // The pieces of the ping runs' output that the tools engine sent together, in order.
    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults);
    // One piece of a ping run's output.
    void mxPingResults_ToGui(QString pxHost, ushort pxPingId, QString pxFormattedInstantResult,
                             QStringList pxFinalResultValues = QStringList(),
                             bool pxAtStart = false);
    // Stops the engine's run after its current request; it still sends its final values.
    void mxPing_Cancel(quint16 pxPingId);

private:
    void mxPingAppendToPane(const QString& pxFragment);
    void mxPingSetCell(QStandardItem* pxFirstCell, int pxColumn, const QString& pxText);
    void mxPingBindRow(QStandardItem* pxFirstCell, ushort pxPingId, const QString& pxHost);
    void mxPingDeferHostColumnFit();
    void mxCancelSelectedPing();
    QObject* mxToolsEngine() const { return mToolsEngine ? mToolsEngine() : nullptr; }

    std::function<QObject*()> mToolsEngine;
    bool mPing_FitPending = false; // the host column is fitted once the current burst is shown
    cxHostRowIndex* mPing_Rows = nullptr; // the Ping rows by host; made with the tree's model
    cxPingRoundTrips* mPing_RoundTrips = nullptr; // each run's round trips, for the timeline
};
