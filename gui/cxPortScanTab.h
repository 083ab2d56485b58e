#pragma once
#include "gui/cxToolTab.h"
#include "tools/sxPortResult.h"
#include "tools/sxPortScanProgress.h"

#include <QList>
#include <QPointer>

#include <memory>

class cxHostLookupPool;
class cxPortScanGuiTool;
class cxPortTable;
class cxWellKnownPorts;

// The Port Scan tab: starts one scanning engine per host, cancels them, and turns their results
// into the host's row and page.
class cxPortScanTab : public cxToolTab
{
    Q_OBJECT
public:
    // Port Scan: how many ports the row's page shows, and the title it shows them under.
    enum {
        eRole_PortScanShownPorts = eRole_ToolFirst,
        eRole_PortScanTitle = eRole_ToolFirst + 1,
        eRole_PortScanTable = eRole_ToolFirst + 2 // cxPortTablePtr: the rows the pane draws
    };

    // pxPool resolves the hosts.
    cxPortScanTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool);
    ~cxPortScanTab() override;

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxPortScan_Start(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    // The row's page in the pane, its table drawn by the pane.
    void mxShowPage(const QModelIndex& pxRow) override;
    QString mxPageToSave() const override;

public Q_SLOTS:
    // While a scan runs this cancels it; from a menu it then starts the new one at once.
    void mxPortScan_Start(bool pxInitiatedFromMenu = false);
    // Called by an engine after every port and once at the end (txIsFinal).
    void mxPortScan_ResultsToGui(uint pxToolId, QString pxHost, QString pxIpAddress,
                                 QVector<sxPortResult> pxResults, bool txIsFinal);
    // Called by an engine before each of its reports but the last: the page's line below the
    // table says how many ports are done and about how long the rest takes.
    void mxPortScan_ProgressToGui(uint pxToolId, const sxPortScanProgress& pxProgress);

private:
    // The status column's text of a tested port.
    static QString mxStateText(sxPortResult::eState pxState);
    // The host row's line: "22, 80, 443 open of 1024; 1021 closed".
    static QString mxSummary(const cxPortTable& pxTable);
    // "412 of 1024 ports, about 20 s left": the time left at the pace so far.
    static QString mxProgressText(const sxPortScanProgress& pxProgress);
    // The page's table rows of pxTable from pxFirst on.
    static QString mxPortScan_TableRows(const cxPortTable& pxTable, int pxFirst);

    cxHostLookupPool* mPool;
    QList<QPointer<cxPortScanGuiTool>> mPortScan_Engines; // engines of the current scan
    std::unique_ptr<cxWellKnownPorts> mPortScan_WellKnown; // uses of defaultports.dat
};
