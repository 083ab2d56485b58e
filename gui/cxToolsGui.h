#pragma once
#include "icmp/sxPingResult.h"

#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class cxHostRowIndex;
class cxPingRoundTrips;
class cxPortScanGuiTool;
class cxPortTable;
class cxWellKnownPorts;
class cxQMainWindow;
class cxDnsBlacklistHealth;
class cxToolCheckBase_DnsBlackList;
class cxToolCheckBase_MxBlackListTest;
class QAction;
class QCompleter;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QStandardItem;
class QStandardItemModel;
class QStringListModel;
class QTabBar;
class QTextEdit;
class QTreeView;
class QWidget;
namespace Ui {
class cxQMainWindow;
}

// The controller behind every tool tab. Lives on the GUI thread; the ICMP engine reaches it
// only through queued calls by method name. Each tool's slots live in cxToolsGui_<Tool>.cpp
// and are declared in that tool's section below.
class cxToolsGui : public QObject
{
    Q_OBJECT
public:
    // pxToolsEngine finds the engine of the Ping and Traceroute tabs: the receiver of their
    // queued calls while its thread runs, else null (and always null when not given).
    explicit cxToolsGui(cxQMainWindow* pxMainWindow, std::function<QObject*()> pxToolsEngine = {});
    ~cxToolsGui() override;

    void mxWireWindow(); // models, headers, stored field values, connections
    void mxShutdown();   // saves the form history; runs once at quit

    bool eventFilter(QObject* pxObject, QEvent* pxEvent) override;

    // ---------------------------------------------------------------- Shared by all tools
    // Roles on the first cell of a host row.
    enum eRole {
        eRole_DetailHead = Qt::UserRole,     // HTML shown first in the text pane
        eRole_Host = Qt::UserRole + 1,       // the host exactly as taken from the host list
        eRole_Id = Qt::UserRole + 2,         // ping id / tool id
        eRole_DetailTail = Qt::UserRole + 3, // HTML shown after the head
        eRole_ToolFirst = Qt::UserRole + 4,  // first of the tool-specific roles
        // Ping: the row was cancelled before its run had started; the run is cancelled as soon
        // as its start call comes.
        eRole_PingCancelled = eRole_ToolFirst,
        // Port Scan: how many ports the row's page shows, and the title it shows them under.
        eRole_PortScanShownPorts = eRole_ToolFirst,
        eRole_PortScanTitle = eRole_ToolFirst + 1,
        eRole_PortScanTable = eRole_ToolFirst + 2 // cxPortTablePtr: the rows the pane draws
    };

    // The field's hosts in typed order: whitespace removed, empty parts and repeats dropped.
    // An empty list shows the "enter a host" tooltip at the Submit button.
    QStringList mxReadHostList(QLineEdit* pxHost_QLineEdit, QPushButton* pxSubmitBtn);
    // Empties the pane and the tree, then appends one row per host of pxColumns cells: the
    // host with the in-progress icon (and the host role when pxSetHostRole), the rest empty.
    // Returns the first cell of each row, in list order.
    QList<QStandardItem*> mxBuildHostRows(QTreeView* pxTree, QTextEdit* pxPane,
                                          const QStringList& pxHosts, int pxColumns,
                                          bool pxSetHostRole = true);
    // Makes the host completions offer pxHosts in every host field, each spelling once; the
    // cost is that of the new hosts, however long the history has grown.
    void mxAddToHistory(const QStringList& pxHosts);
    // Submit reads "Cancel" and the host field is locked while a run is in progress.
    void mxSetRunning(QLineEdit* pxHost_QLineEdit, QPushButton* pxSubmitBtn);
    // Appends to a row's detail head in place, before its last pxBeforeLast characters: a line
    // costs the same however long the head has grown.
    static void mxAppendToDetailHead(QStandardItem* pxFirstCell, const QString& pxFragment,
                                     int pxBeforeLast = 0);
    // After a result went into the row of pxFirstCell: refresh the pane if the row is current,
    // or make it current if nothing is selected.
    void mxShowRowResult(QTreeView* pxTree, QStandardItem* pxFirstCell);
    // "<img info> <B>title</B><p>text": the head of every detail text.
    static QString mxDetailHead(const QString& pxTitle, const QString& pxText);
    // cxFunctionsGui::mxSaveFileDialog, its parent the main window unless pxParent is given.
    QString mxSaveFileDialog(const QString& pxCaption, const QString& pxProposedName,
                             const QString& pxFilter, QString* pxSelectedFilter = nullptr,
                             QWidget* pxParent = nullptr);

public Q_SLOTS:
    void mxMarkFinal(bool pxForce, QModelIndex pxQModelIndex, QLineEdit* pxHost_QLineEdit,
                     QTreeView* pxHostList_QTreeView, QPushButton* pxSubmitBtn,
                     quint32& pxVarTotalQueries, quint32& pxVarFinishedQueries);
    void mxSelectionChanged(QModelIndex pxQModelIndex, QModelIndex pxQModelIndex_Previous);
    void mxSelectionChanged(QModelIndex pxQModelIndex);
    void mxOnListViewMenu(QPoint pxQPoint);
    void mxOnTextEditMenu(QPoint pxQPoint);
    void mxOpenKeelwatchWebsite();
    void mxOnClearFormHistory(); // asks, then mxClearFormHistory()

private:
    void mxClearFormHistory();
    enum eToolFlag {
        eTool_SingleHost = 1,     // one host as typed, its own Submit captions (Traceroute)
        eTool_PaneFollowsEnd = 2  // the pane grows while the run goes on; its end stays in view
    };
    // One tool tab: what the shared machinery works on, and the facts it keeps of each tool.
    struct sxToolWidgets {
        QWidget* mPage;
        QTreeView* mTree;
        QTextEdit* mPane;          // nullptr for Traceroute, which has no text pane
        QLineEdit* mHost;
        QPushButton* mSubmit;
        QPushButton* mSave;        // opens the Save As Report menu
        QWidget* mRunOption;       // locked with the host field while running; may be nullptr
        const char* mHistoryKey;   // the host field's key in the form history
        const char* mRunText;      // its entry in the "Run in Tool" menus, untranslated
        int mFlags;                // eToolFlag
        std::function<void()> mStart; // what Submit does
        // Puts the page of a row into mPane; when empty, the pane is set to the row's head and
        // tail HTML.
        std::function<void(const QModelIndex&)> mShowPage;
    };
    // In the order of the "Run in Tool" menus; built once with the controller.
    QList<sxToolWidgets> mxToolTable();
    const sxToolWidgets* mxToolOfHostField(const QLineEdit* pxHost) const;
    const sxToolWidgets* mxToolOfModel(const QAbstractItemModel* pxModel) const;
    void mxShowPage(const sxToolWidgets& pxTool, const QModelIndex& pxRow);

    void mxWireTool(QSettings& pxHistory, const sxToolWidgets& pxTool);
    void mxSetHeader(QTreeView* pxTree, const QStringList& pxLabels);
    // A column of pxWidth pixels, or wider where its header text needs it (larger fonts).
    static void mxSetColumnWidth(QTreeView* pxTree, int pxColumn, int pxWidth);
    QString mxFormHistoryPath() const;
    // Lets pxField hold cxHostList::kMaxFieldChars and tells the user when an edit fills it.
    void mxWatchFieldLength(QLineEdit* pxField);
    void mxShowFieldFull(QLineEdit* pxField);
    // Puts a list the program writes (list editor, Run in Tool) into pxField; a list longer than
    // the field holds ends with its last whole entry, and the user is told.
    void mxSetListText(QLineEdit* pxField, const QString& pxList);
    void mxRunInTool(QTreeView* pxSource, int pxTool, bool pxAllRows);
    void mxOpenMenuRowInBrowser();
    void mxSavePageText(QTextEdit* pxPane);
    void mxCancelSelectedPing();
    // A key that no widget of the window used; true when it was one of the window's own.
    bool mxOnWindowKey(QKeyEvent* pxEvent);

    QObject* mxToolsEngine() const { return mToolsEngine ? mToolsEngine() : nullptr; }

    cxQMainWindow* mMainWindow;
    Ui::cxQMainWindow* ui;
    std::function<QObject*()> mToolsEngine; // from app/, which owns the engine threads
    QList<sxToolWidgets> mTools;            // every tool tab, as mxToolTable() lists them

    QTabBar* mTabBar = nullptr;
    QStringListModel* mHistoryModel = nullptr;
    QSet<QString> mHistoryHosts; // the hosts mHistoryModel holds, to find one without a walk
    QCompleter* mHistoryCompleter = nullptr;
    QMenu* mSaveReportMenu = nullptr;
    QAction* mFullReportAction = nullptr;
    QAction* mCompactReportAction = nullptr;
    QTreeView* mMenuTree = nullptr; // the tree whose context menu is open

    // Finished-query counters of the tools with a cancel function.
    quint32 mPing_TotalQueries = 0;
    quint32 mPing_FinishedQueries = 0;
    quint32 mPortScan_TotalQueries = 0;
    quint32 mPortScan_FinishedQueries = 0;
    quint32 mBlacklist_TotalQueries = 0;
    quint32 mBlacklist_FinishedQueries = 0;
    quint32 mToolId = 1;   // Port Scan and Blacklist: raised by one per host, the row's tool id
    quint16 mTraceId = 0;  // the trace the Traceroute tab is showing
    // Traces cancelled before their start call came back; those calls come in start order.
    quint32 mTraceStartsToCancel = 0;

    // Each tool's section opens with its own access specifier (public Q_SLOTS:, private: ...).

    // ---------------------------------------------------------------- Ping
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

    bool mPing_FitPending = false; // the host column is fitted once the current burst is shown

    cxHostRowIndex* mPing_Rows = nullptr; // the Ping rows by host; made with the tree's model
    cxPingRoundTrips* mPing_RoundTrips = nullptr; // each run's round trips, for the timeline

    // ---------------------------------------------------------------- Traceroute
public Q_SLOTS:
    void mxTrace_Query(QString pxHost = QString());
    void mxTraceButtonsState(bool pxEnabledOrNot);
    void mxTraceCancelClean(bool pxCleanGui = true);
    // Calls from the tools engine; only those carrying the current trace id touch the rows,
    // except the marker row and reverse names.
    void mxTraceUpdateTraceId(ushort pxTraceId);
    void mxTraceAppendInfoRow(ushort pxPingId, uchar pxHop, QString pxInfoText);
    void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, QStringList pxResultList);
    void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost);
    void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType);
    void mxTraceComplete(ushort pxPingId, uchar pxFinalRow);

    // ---------------------------------------------------------------- DNS Lookup
public Q_SLOTS:
    void mxDnsLookup_Query();
    // Called once by each lookup engine; ignored when no row shows that host any more.
    void mxDnsLookup_ResultsToGui(QString pxHost, QString QuickList, QString pxFinalResult);

    // ---------------------------------------------------------------- Reverse DNS
public Q_SLOTS:
    void mxReverseDns_Query();
    // Called once by each engine; ignored when no row shows that entry any more.
    void mxReverseDns_ResultsToGui(QString pxHost, QString pxHostIp, QString pxHostName,
                                   QString pxHostNameIp, QString pxFinalResult);

    // ---------------------------------------------------------------- Blacklist
public:
    // zone -> [default flag, display name, website(, specific page)], in zone order
    const QMultiMap<QString, QStringList> mDefaultBlacklists;

public Q_SLOTS:
    void mxBlacklist_Start(bool pxInitiatedFromMenu = false);
    void mxBlacklist_ResultsToGui(QString txErrorString, QStringList mxServers_WhereIsListed,
                                  QStringList mxServers_WhereIsNotListed,
                                  QStringList mxServers_NotConnected,
                                  QStringList pxHost_ResolvedIp_MxRec);
    void mxBlacklist_SetDefBlacklists();

private:
    void mxBlacklist_Cancel();
    QString mxBlacklist_Section(const QString& pxHeading, const QStringList& pxListed,
                                const QStringList& pxNotListed, const QStringList& pxOffline) const;
    void mxBlacklist_SetCounts(QStandardItem* pxFirstCell, const QStringList& pxCounts);

    QList<QPointer<cxToolCheckBase_DnsBlackList>> mBlacklist_Checks;   // running direct checks
    QList<QPointer<cxToolCheckBase_MxBlackListTest>> mBlacklist_MxTests; // running mail-server tests
    // The zones' RFC 5782 test points of the current run, asked once for all its checks.
    QPointer<cxDnsBlacklistHealth> mBlacklist_Health;


    // ---------------------------------------------------------------- IP Whois / Domain Whois
public Q_SLOTS:
    void mxWhoisQuery(QString pxHost, bool pxDomainOrIp);
    void mxWhoisDomain_Query();
    void mxWhoisIp_Query();
    void mxWhoisDomain_DblClick(QModelIndex pxQModelIndex);
    void mxWhoisResults_ToGui(bool pxDomainMode, QString pxRowEntry, QString pxFirstCell,
                              QString pxPage, QString pxColumn1, QString pxColumn2);


    // ---------------------------------------------------------------- Port Scan
public Q_SLOTS:
    // While a scan runs this cancels it; from a menu it then starts the new one at once.
    void mxPortScan_Start(bool pxInitiatedFromMenu = false);
    // Called by an engine after every port and once at the end (txIsFinal).
    void mxPortScan_ResultsToGui(uint pxToolId, QString pxHost, QString pxIpAddress,
                                 QStringList pxResultPorts, QStringList pxResultStatuses,
                                 bool txIsFinal);

private:
    // The page's table rows of pxTable from pxFirst on.
    static QString mxPortScan_TableRows(const cxPortTable& pxTable, int pxFirst);
    // The row's page in the pane, its table drawn by the pane.
    void mxPortScan_ShowPage(const QModelIndex& pxRow);

    QList<QPointer<cxPortScanGuiTool>> mPortScan_Engines; // engines of the current scan
    std::unique_ptr<cxWellKnownPorts> mPortScan_WellKnown; // uses of defaultports.dat

    // ---------------------------------------------------------------- List editor and reports
public Q_SLOTS:
    void mxOnListEditBtn();
    void mxOnSaveReportBtnMenu(QAction* pxQAction);
    void mxSaveReport(bool pxFullOrCompact); // true = Full, false = Compact

private:
    // What a report is made of for the tab that is shown; mTree is nullptr for other pages.
    struct sxReportSource {
        QTreeView* mTree = nullptr;
        QPushButton* mSubmit = nullptr;
        QString mTitle;
        QString mHead;          // HTML after the date line
        bool mDetails = false;  // with the details column
        int mLeftOutColumn = -1;
        bool mColours = false;  // cells get colour swatches
        // A picture after the details of the row of that first cell, in HTML reports only.
        std::function<QString(const QModelIndex&)> mRowPicture;
    };
    sxReportSource mxReportSource(bool pxFullOrCompact) const;
    QString mxReportText(const sxReportSource& pxSource, const QString& pxFilter) const;
};
