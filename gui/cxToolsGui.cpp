#include "gui/cxToolsGui.h"

#include "dialogs/cxHostFieldValidator.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxFunctionsGui.h"
#include "gui/cxHostRowIndex.h"
#include "gui/cxPingRoundTrips.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxTraceHopChart.h"
#include "tools/cxDnsBlacklistTable.h"
#include "tools/cxWellKnownPorts.h"
#include "kbBuildSettings.h"
#include "ui_cxQMainWindow.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

cxToolsGui::cxToolsGui(cxQMainWindow* pxMainWindow, std::function<QObject*()> pxToolsEngine)
    : QObject(pxMainWindow),
      mMainWindow(pxMainWindow),
      ui(pxMainWindow->ui),
      mToolsEngine(std::move(pxToolsEngine)),
      mDefaultBlacklists(cxDnsBlacklistTable::mxWellKnown())
{
    mTools = mxToolTable();
    mPortScan_WellKnown = std::make_unique<cxWellKnownPorts>();
}

cxToolsGui::~cxToolsGui() = default;

QList<cxToolsGui::sxToolWidgets> cxToolsGui::mxToolTable()
{
    // The texts of the "Run in Tool" menus are translated where the menus are built.
    return {
        {ui->uxTools_Ping_Tab, ui->uxTools_Ping_QTreeView, ui->uxTools_Ping_QTextEdit,
         ui->uxTools_Ping_QLineEdit, ui->uxTools_Ping_SubmitBtn, ui->uxTools_Ping_SaveReportBtn,
         nullptr, "Ping", QT_TRANSLATE_NOOP("cxToolsGui", "Ping"), eTool_PaneFollowsEnd,
         [this] { mxPing_Start(); }, {}},
        {ui->uxTools_Trace_Tab, ui->uxTools_Trace_QTreeView, nullptr,
         ui->uxTools_Trace_HostQLineEdit, ui->uxTools_Trace_SubmitBtn,
         ui->uxTools_Trace_SaveReportBtn, nullptr, "Traceroute",
         QT_TRANSLATE_NOOP("cxToolsGui", "Traceroute"), eTool_SingleHost,
         [this] { mxTrace_Query(); }, {}},
        {ui->uxTools_DnsLookup_Tab, ui->uxTools_DnsLookup_QTreeView,
         ui->uxTools_DnsLookup_QTextEdit, ui->uxTools_DnsLookup_QLineEdit,
         ui->uxTools_DnsLookup_SubmitBtn, ui->uxTools_DnsLookup_SaveReportBtn, nullptr,
         "DnsLookup", QT_TRANSLATE_NOOP("cxToolsGui", "DNS Lookup"), 0,
         [this] { mxDnsLookup_Query(); }, {}},
        {ui->uxTools_ReverseDns_Tab, ui->uxTools_ReverseDns_QTreeView,
         ui->uxTools_ReverseDns_QTextEdit, ui->uxTools_ReverseDns_QLineEdit,
         ui->uxTools_ReverseDns_SubmitBtn, ui->uxTools_ReverseDns_SaveReportBtn, nullptr,
         "ReverseDns", QT_TRANSLATE_NOOP("cxToolsGui", "Reverse DNS"), 0,
         [this] { mxReverseDns_Query(); }, {}},
        {ui->uxTools_WhoisIp_Tab, ui->uxTools_WhoisIp_QTreeView, ui->uxTools_WhoisIp_QTextBrowser,
         ui->uxTools_WhoisIp_QLineEdit, ui->uxTools_WhoisIp_SubmitBtn,
         ui->uxTools_WhoisIp_SaveReportBtn, nullptr, "WhoisIp",
         QT_TRANSLATE_NOOP("cxToolsGui", "Ip Whois"), 0, [this] { mxWhoisIp_Query(); }, {}},
        {ui->uxTools_WhoisDomain_Tab, ui->uxTools_WhoisDomain_QTreeView,
         ui->uxTools_WhoisDomain_QTextBrowser, ui->uxTools_WhoisDomain_QLineEdit,
         ui->uxTools_WhoisDomain_SubmitBtn, ui->uxTools_WhoisDomain_SaveReportBtn, nullptr,
         "WhoisDomain", QT_TRANSLATE_NOOP("cxToolsGui", "Domain Whois"), 0,
         [this] { mxWhoisDomain_Query(); }, {}},
        {ui->uxTools_PortScan_Tab, ui->uxTools_PortScan_QTreeView, ui->uxTools_PortScan_QTextEdit,
         ui->uxTools_PortScan_QLineEdit, ui->uxTools_PortScan_SubmitBtn,
         ui->uxTools_PortScan_SaveReportBtn, nullptr, "PortScan",
         QT_TRANSLATE_NOOP("cxToolsGui", "Port Scan"), eTool_PaneFollowsEnd,
         [this] { mxPortScan_Start(); },
         [this](const QModelIndex& pxRow) { mxPortScan_ShowPage(pxRow); }},
        {ui->uxTools_Blacklist_Tab, ui->uxTools_Blacklist_QTreeView,
         ui->uxTools_Blacklist_QTextBrowser, ui->uxTools_Blacklist_QLineEdit,
         ui->uxTools_Blacklist_SubmitBtn, ui->uxTools_Blacklist_SaveReportBtn,
         ui->uxTools_Blacklist_CheckMailservers, "Blacklist",
         QT_TRANSLATE_NOOP("cxToolsGui", "Blacklist Lookup"), eTool_PaneFollowsEnd,
         [this] { mxBlacklist_Start(); }, {}},
    };
}

const cxToolsGui::sxToolWidgets* cxToolsGui::mxToolOfHostField(const QLineEdit* pxHost) const
{
    for (const sxToolWidgets& tTool : mTools)
        if (tTool.mHost == pxHost)
            return &tTool;
    return nullptr;
}

void cxToolsGui::mxWireWindow()
{
    mTabBar = ui->uxTools_TabWidget->findChild<QTabBar*>(QStringLiteral("qt_tabwidget_tabbar"));
    if (mTabBar)
        mTabBar->installEventFilter(this);
    mMainWindow->installEventFilter(this);
    connect(ui->uxAction_Clear_Tools_Form_History, &QAction::triggered, this,
            &cxToolsGui::mxOnClearFormHistory);
    connect(ui->uxAction_OpenWebsite, &QAction::triggered, this,
            &cxToolsGui::mxOpenMenuRowInBrowser);

    QSettings tHistory(mxFormHistoryPath(), QSettings::IniFormat);
    tHistory.beginGroup(QStringLiteral("FormHistory"));

    mHistoryModel = new QStringListModel(this);
    mHistoryCompleter = new QCompleter(mHistoryModel, this);
    mHistoryCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    mHistoryCompleter->popup()->installEventFilter(this);

    mSaveReportMenu = new QMenu(tr("Save As Report"), mMainWindow);
    mFullReportAction = mSaveReportMenu->addAction(tr("Full Report"));
    mCompactReportAction = mSaveReportMenu->addAction(tr("Compact Report"));
    connect(mSaveReportMenu, &QMenu::triggered, this, &cxToolsGui::mxOnSaveReportBtnMenu);

    for (const sxToolWidgets& tTool : mTools)
        mxWireTool(tHistory, tTool);

    mxSetHeader(ui->uxTools_Ping_QTreeView, {tr("Host"), tr("Avrg (ms)"), tr("Min (ms)"),
                                             tr("Max (ms)"), tr("Loss (%)"), tr("Jitter (ms)")});
    ui->uxTools_Ping_QTreeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    mPing_Rows = new cxHostRowIndex(
        qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model()));
    mPing_RoundTrips =
        new cxPingRoundTrips(ui->uxTools_Ping_QTreeView, eRole_Id, ui->uxTools_Ping_Timeline);
    ui->uxTools_Ping_DetailSplitter->setStretchFactor(0, 3);
    ui->uxTools_Ping_DetailSplitter->setStretchFactor(1, 2);
    for (int tColumn = 1; tColumn <= 5; ++tColumn)
        mxSetColumnWidth(ui->uxTools_Ping_QTreeView, tColumn, 62);
    connect(ui->uxTools_Ping_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);

    mxSetHeader(ui->uxTools_Trace_QTreeView,
                {tr("Hop"), tr("Host"), tr("Loss"), tr("Avrg (ms)"), QStringLiteral(" "), tr("Snt"),
                 tr("Rcv"), tr("Last (ms)"), tr("Min (ms)"), tr("Max (ms)"), tr("Jitter (ms)")});
    ui->uxTools_Trace_QTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->uxTools_Trace_HopChart->mxFollow(ui->uxTools_Trace_QTreeView->model(),
                                         ui->uxTools_Trace_QTreeView->selectionModel());
    ui->uxTools_Trace_Splitter->setStretchFactor(0, 3);
    ui->uxTools_Trace_Splitter->setStretchFactor(1, 1);

    mxSetHeader(ui->uxTools_WhoisDomain_QTreeView, {tr("Domain"), tr("Status"), tr("Expiration Date")});
    mxSetColumnWidth(ui->uxTools_WhoisDomain_QTreeView, 0, 110);
    mxSetColumnWidth(ui->uxTools_WhoisDomain_QTreeView, 1, 60);
    mxSetColumnWidth(ui->uxTools_WhoisDomain_QTreeView, 2, 110);
    connect(ui->uxTools_WhoisDomain_QTreeView, &QAbstractItemView::doubleClicked, this,
            &cxToolsGui::mxWhoisDomain_DblClick);
    connect(ui->uxTools_WhoisDomain_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);

    mxSetHeader(ui->uxTools_WhoisIp_QTreeView, {tr("IP Address"), tr("User"), tr("Location")});
    mxSetColumnWidth(ui->uxTools_WhoisIp_QTreeView, 0, 130);
    mxSetColumnWidth(ui->uxTools_WhoisIp_QTreeView, 1, 80);
    mxSetColumnWidth(ui->uxTools_WhoisIp_QTreeView, 2, 70);
    connect(ui->uxTools_WhoisIp_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);

    mxSetHeader(ui->uxTools_ReverseDns_QTreeView,
                {tr("IP Address"), tr("Hostname (PTR record)"), tr("IP Match")});
    mxSetColumnWidth(ui->uxTools_ReverseDns_QTreeView, 0, 140);
    mxSetColumnWidth(ui->uxTools_ReverseDns_QTreeView, 1, 155);
    mxSetColumnWidth(ui->uxTools_ReverseDns_QTreeView, 2, 40);
    connect(ui->uxTools_ReverseDns_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);

    mxSetHeader(ui->uxTools_DnsLookup_QTreeView, {tr("Host Name"), tr("Result")});
    mxSetColumnWidth(ui->uxTools_DnsLookup_QTreeView, 0, 150);
    mxSetColumnWidth(ui->uxTools_DnsLookup_QTreeView, 1, 200);
    connect(ui->uxTools_DnsLookup_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);
    const QStringList tRecordTypes = {tr("All"), QStringLiteral("A"), QStringLiteral("AAAA"),
                                      QStringLiteral("CNAME"), QStringLiteral("MX"),
                                      QStringLiteral("NS"), QStringLiteral("PTR"),
                                      QStringLiteral("SRV"), QStringLiteral("TXT")};
    const uint tRecordCodes[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    for (int tIndex = 0; tIndex < tRecordTypes.size(); ++tIndex)
        ui->uxTools_DnsLookup_RecordsCombo->addItem(tRecordTypes.at(tIndex), tRecordCodes[tIndex]);

    mxSetHeader(ui->uxTools_PortScan_QTreeView, {tr("Host")});
    ui->uxTools_PortScan_QTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(ui->uxTools_PortScan_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);
    connect(ui->uxTools_PortScan_Ports_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);
    mxWatchFieldLength(ui->uxTools_PortScan_Ports);
    const QString tPortRange = cxFormHistoryFile::mxText(tHistory.value(QStringLiteral("PortScan_Range")));
    ui->uxTools_PortScan_Ports->setText(
        tPortRange.isEmpty() ? QStringLiteral("80,443,21,22,23,25,53,110,115,143,587,993,995")
                             : tPortRange);

    mxSetHeader(ui->uxTools_Blacklist_QTreeView,
                {tr("Host"), tr("Listed"), tr("Offline"), tr("Not Listed")});
    ui->uxTools_Blacklist_QTreeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int tColumn = 1; tColumn <= 3; ++tColumn)
        mxSetColumnWidth(ui->uxTools_Blacklist_QTreeView, tColumn, 55);
    connect(ui->uxTools_BlackList_Servers, &QLineEdit::returnPressed,
            ui->uxTools_Blacklist_SubmitBtn, &QPushButton::click, Qt::QueuedConnection);
    connect(ui->uxTools_Blacklist_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);
    connect(ui->uxTools_Blacklist_Servers_ListEditBtn, &QPushButton::clicked, this, &cxToolsGui::mxOnListEditBtn);
    mxWatchFieldLength(ui->uxTools_BlackList_Servers);
    const QString tBlacklists = cxFormHistoryFile::mxText(tHistory.value(QStringLiteral("Blacklist_Dnsbl")));
    if (tBlacklists.isEmpty())
        mxBlacklist_SetDefBlacklists();
    else
        ui->uxTools_BlackList_Servers->setText(tBlacklists);
    if (tHistory.contains(QStringLiteral("Blacklist_CheckMx")))
        ui->uxTools_Blacklist_CheckMailservers->setChecked(
            tHistory.value(QStringLiteral("Blacklist_CheckMx")).toBool());
    connect(ui->uxTools_Blacklist_Servers_DefaultListBtn, &QToolButton::clicked, this,
            &cxToolsGui::mxBlacklist_SetDefBlacklists);

    ui->uxTools_TabWidget_Snmp->hide();
    ui->uxInfo_PartOfKeelwatch_Btn->setText(QString::fromUtf8(kbBuildSettings::InfoButtonText));
    ui->uxInfo_PartOfKeelwatch_Btn->hide();
    connect(ui->uxInfo_PartOfKeelwatch_Btn, &QPushButton::clicked, this,
            &cxToolsGui::mxOpenKeelwatchWebsite);
}

void cxToolsGui::mxWireTool(QSettings& pxHistory, const sxToolWidgets& pxTool)
{
    // Traceroute, the one single-host tool, keeps its own Submit captions and takes its host
    // without rewriting.
    const bool tSingleHost = pxTool.mFlags & eTool_SingleHost;
    pxTool.mTree->setModel(new QStandardItemModel(pxTool.mTree));
    pxTool.mSave->setMenu(mSaveReportMenu);
    // A squeezed window must not cut the captions (the menu arrow widens the Save button).
    for (QPushButton* tButton : {pxTool.mSubmit, pxTool.mSave})
        tButton->setMinimumWidth(qMax(tButton->minimumWidth(), tButton->sizeHint().width()));
    if (!tSingleHost)
        pxTool.mSubmit->setObjectName(pxTool.mSubmit->text()); // the idle caption mxMarkFinal restores

    mxWatchFieldLength(pxTool.mHost);
    pxTool.mHost->setText(cxFormHistoryFile::mxText(pxHistory.value(QLatin1String(pxTool.mHistoryKey))));
    if (!tSingleHost)
        pxTool.mHost->setValidator(new cxHostFieldValidator(pxTool.mHost));
    pxTool.mHost->setCompleter(mHistoryCompleter);
    pxTool.mHost->installEventFilter(this);
    connect(pxTool.mHost, &QLineEdit::returnPressed, pxTool.mSubmit, &QPushButton::click,
            Qt::QueuedConnection);

    connect(pxTool.mTree, &QWidget::customContextMenuRequested, this, &cxToolsGui::mxOnListViewMenu);
    if (pxTool.mPane) {
        connect(pxTool.mPane, &QWidget::customContextMenuRequested, this,
                &cxToolsGui::mxOnTextEditMenu);
        // Break lines between words only: the result tables' narrow columns would otherwise
        // split "CLOSED" or "Port" across two lines.
        pxTool.mPane->setWordWrapMode(QTextOption::WordWrap);
    }
    connect(pxTool.mSubmit, &QPushButton::clicked, this, pxTool.mStart);
    if (pxTool.mPane)
        connect(pxTool.mTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                QOverload<QModelIndex, QModelIndex>::of(&cxToolsGui::mxSelectionChanged));
}

void cxToolsGui::mxSetHeader(QTreeView* pxTree, const QStringList& pxLabels)
{
    qobject_cast<QStandardItemModel*>(pxTree->model())->setHorizontalHeaderLabels(pxLabels);
    pxTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns that fit their contents measure the visible rows only: measuring every row on
    // every change costs a thousand-host run far more than the runs themselves.
    pxTree->header()->setResizeContentsPrecision(0);
}

void cxToolsGui::mxSetColumnWidth(QTreeView* pxTree, int pxColumn, int pxWidth)
{
    QHeaderView* tHeader = pxTree->header();
    tHeader->resizeSection(pxColumn, qMax(pxWidth, tHeader->sectionSizeHint(pxColumn)));
}

bool cxToolsGui::eventFilter(QObject* pxObject, QEvent* pxEvent)
{
    if (pxObject == mMainWindow && pxEvent->type() == QEvent::KeyPress)
        return mxOnWindowKey(static_cast<QKeyEvent*>(pxEvent));
    auto* tLineEdit = qobject_cast<QLineEdit*>(pxObject);
    if (tLineEdit && pxEvent->type() == QEvent::FocusIn) {
        // Deferred: the line edit places its cursor after the focus event.
        if (!tLineEdit->completer() || !tLineEdit->completer()->popup()->isVisible())
            QTimer::singleShot(0, tLineEdit, &QLineEdit::selectAll);
        return false;
    }
    return QObject::eventFilter(pxObject, pxEvent);
}

void cxToolsGui::mxOpenKeelwatchWebsite()
{
    cxFunctionsGui::mxOpenInBrowser(QString::fromUtf8(kbBuildSettings::ProductUrl));
}
