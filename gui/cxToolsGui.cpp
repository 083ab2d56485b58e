#include "gui/cxToolsGui.h"

#include "gui/cxToolsEngineHandle.h"

#include "dialogs/cxFunctionsGui.h"
#include "dialogs/cxHostFieldValidator.h"
#include "gui/cxBlacklistTab.h"
#include "gui/cxDnsLookupTab.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxIcmpResultRouter.h"
#include "gui/cxListFields.h"
#include "gui/cxMailCheckTab.h"
#include "gui/cxPingTab.h"
#include "gui/cxPortScanTab.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxReverseDnsTab.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxTraceTab.h"
#include "gui/cxWhoisTab.h"
#include "gui/cxWindowMemory.h"
#include "kbBuildSettings.h"
#include "process/sxAppContext.h"
#include "tools/cxAsLookup.h"
#include "tools/cxAsOriginQuestions.h"

#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

cxToolsGui::cxToolsGui(cxQMainWindow* pxMainWindow,
                       std::function<cxIcmpToolEngine*()> pxToolsEngine)
    : QObject(pxMainWindow), mMainWindow(pxMainWindow), ui(pxMainWindow->ui)
{
    mxRegisterTabs(std::move(pxToolsEngine));
    mResultRouter = new cxIcmpResultRouter(this, mxTab<cxPingTab>(), mxTab<cxTraceTab>());
    mListFields = new cxListFields(this, mMainWindow, mTabs);
}

cxIcmpResultReceiver* cxToolsGui::mxResultReceiver() const
{
    return mResultRouter;
}

cxToolsGui::~cxToolsGui() = default;

void cxToolsGui::mxRegisterTabs(std::function<cxIcmpToolEngine*()> pxToolsEngine)
{
    const cxToolsEngineHandle tEngine(std::move(pxToolsEngine));
    mTabs = {new cxPingTab(this, tEngine),
             new cxTraceTab(this, tEngine),
             new cxDnsLookupTab(this),
             new cxReverseDnsTab(this, gApp.mHostLookupPool),
             new cxWhoisTab(this, false, gApp.mHostLookupPool),
             new cxWhoisTab(this, true, gApp.mHostLookupPool),
             new cxPortScanTab(this, gApp.mHostLookupPool),
             new cxBlacklistTab(this, gApp.mHostLookupPool),
             new cxMailCheckTab(this)};
}

cxToolTab* cxToolsGui::mxTabOfHostField(const QLineEdit* pxHost) const
{
    for (cxToolTab* tTab : mTabs)
        if (tTab->mxWidgets().mHost == pxHost)
            return tTab;
    return nullptr;
}

cxToolTab* cxToolsGui::mxTabOfPage(const QWidget* pxPage) const
{
    for (cxToolTab* tTab : mTabs)
        if (tTab->mxWidgets().mPage == pxPage)
            return tTab;
    return nullptr;
}

cxToolTab* cxToolsGui::mxTabOfPane(const QTextEdit* pxPane) const
{
    for (cxToolTab* tTab : mTabs)
        if (tTab->mxWidgets().mPane == pxPane)
            return tTab;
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

    QSettings tHistory(cxFormHistoryFile::mxReadablePath(mxFormHistoryPath()), QSettings::IniFormat);
    mAsLookup = new cxAsLookup(this, cxAsOriginQuestions::mxZones(tHistory));
    mAsLookup->mxUseRdap({gApp.mNetworkAccessManager, gApp.mDataDirectory, kbBuildSettings::RdapBootstrapUrl});
    // The origin service's keys are the user's, written back as they stand when the file is saved.
    tHistory.beginGroup(cxAsOriginQuestions::cGroup);
    for (const QString& tKey : tHistory.childKeys())
        mAsLookupKeys.append({tKey, cxFormHistoryFile::mxText(tHistory.value(tKey))});
    tHistory.endGroup();

    mHistoryModel = new QStringListModel(this);
    mHistoryCompleter = new QCompleter(mHistoryModel, this);
    mHistoryCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    mHistoryCompleter->popup()->installEventFilter(this);

    mSaveReportMenu = new QMenu(tr("Save As Report"), mMainWindow);
    mFullReportAction = mSaveReportMenu->addAction(tr("Full Report"));
    mCompactReportAction = mSaveReportMenu->addAction(tr("Compact Report"));
    connect(mSaveReportMenu, &QMenu::triggered, this, &cxToolsGui::mxOnSaveReportBtnMenu);

    cxWindowMemory::mxRestore(mxFormHistoryPath(), mMainWindow);
    // A tab's widgets are made when it is first shown: at rest the window holds the shown tab's.
    mxMakeTab(mxTabOfPage(ui->uxTools_TabWidget->currentWidget()));
    connect(ui->uxTools_TabWidget, &QTabWidget::currentChanged, this, [this](int pxIndex) {
        mxMakeTab(mxTabOfPage(ui->uxTools_TabWidget->widget(pxIndex)));
    });

    ui->uxTools_TabWidget_Snmp->hide();
    ui->uxInfo_PartOfKeelwatch_Btn->setText(QString::fromUtf8(kbBuildSettings::InfoButtonText));
    ui->uxInfo_PartOfKeelwatch_Btn->hide();
    connect(ui->uxInfo_PartOfKeelwatch_Btn, &QPushButton::clicked, this,
            &cxToolsGui::mxOpenKeelwatchWebsite);
}

void cxToolsGui::mxMakeTab(cxToolTab* pxTab)
{
    if (!pxTab || pxTab->mxIsMade())
        return;
    mMainWindow->mxMakePage(pxTab->mxWidgets().mPage);
    pxTab->mxTakeWidgets();
    QSettings tHistory(cxFormHistoryFile::mxReadablePath(mxFormHistoryPath()), QSettings::IniFormat);
    tHistory.beginGroup(QStringLiteral("FormHistory"));
    mxWireTab(tHistory, pxTab);
    tHistory.endGroup();
    cxWindowMemory::mxRestoreWidgets(tHistory, pxTab->mxWidgets().mPage);
}

void cxToolsGui::mxMakeEveryTab()
{
    for (cxToolTab* tTab : qAsConst(mTabs))
        mxMakeTab(tTab);
}

void cxToolsGui::mxWireTab(QSettings& pxHistory, cxToolTab* pxTab)
{
    const cxToolTab::sxWidgets& tWidgets = pxTab->mxWidgets();
    // Traceroute, the one single-host tool, keeps its own Submit captions and takes its host
    // without rewriting.
    const bool tSingleHost = pxTab->mxFlags() & cxToolTab::eFlag_SingleHost;
    tWidgets.mTree->setModel(new cxToolTreeModel(tWidgets.mTree));
    // A click on a column's header sorts by it; until then the rows keep the list's order
    // (Traceroute's: the route's).
    tWidgets.mTree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    tWidgets.mTree->setSortingEnabled(true);
    tWidgets.mSave->setMenu(mSaveReportMenu);
    // A squeezed window must not cut the captions (the menu arrow widens the Save button).
    for (QPushButton* tButton : {tWidgets.mSubmit, tWidgets.mSave})
        tButton->setMinimumWidth(qMax(tButton->minimumWidth(), tButton->sizeHint().width()));
    if (!tSingleHost)
        tWidgets.mSubmit->setObjectName(tWidgets.mSubmit->text()); // the idle caption

    mListFields->mxWatchFieldLength(tWidgets.mHost);
    tWidgets.mHost->setText(
        cxFormHistoryFile::mxText(pxHistory.value(QLatin1String(pxTab->mxHistoryKey()))));
    if (!tSingleHost)
        tWidgets.mHost->setValidator(new cxHostFieldValidator(tWidgets.mHost));
    tWidgets.mHost->setCompleter(mHistoryCompleter);
    tWidgets.mHost->installEventFilter(this);
    connect(tWidgets.mHost, &QLineEdit::returnPressed, tWidgets.mSubmit, &QPushButton::click,
            Qt::QueuedConnection);

    connect(tWidgets.mTree, &QWidget::customContextMenuRequested, this,
            &cxToolsGui::mxOnListViewMenu);
    if (tWidgets.mPane) {
        connect(tWidgets.mPane, &QWidget::customContextMenuRequested, this,
                &cxToolsGui::mxOnTextEditMenu);
        // Break lines between words only: the result tables' narrow columns would otherwise
        // split "CLOSED" or "Port" across two lines.
        tWidgets.mPane->setWordWrapMode(QTextOption::WordWrap);
        connect(tWidgets.mTree->selectionModel(), &QItemSelectionModel::currentChanged, pxTab,
                QOverload<QModelIndex, QModelIndex>::of(&cxToolTab::mxSelectionChanged));
    }
    connect(tWidgets.mSubmit, &QPushButton::clicked, pxTab, &cxToolTab::mxSubmit);
    // The info strip appears once the user has run any tool.
    connect(tWidgets.mSubmit, &QPushButton::clicked, ui->uxInfo_PartOfKeelwatch_Btn, &QWidget::show);
    if (tWidgets.mListEdit)
        connect(tWidgets.mListEdit, &QPushButton::clicked, mListFields,
                &cxListFields::mxOnListEditBtn);
    pxTab->mxWire(pxHistory);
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
