#include "gui/cxQMainWindow.h"

#include "desktop/cxDesktop.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindowForm.h"
#include "kbBuildSettings.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

#include <functional>

cxQMainWindow::cxQMainWindow(QWidget* pxParent)
    : QMainWindow(pxParent), ui(new Ui::cxQMainWindow())
{
    ui->cxQMainWindowFrame::setupUi(this);
    setWindowTitle(gApp.mProductName);
    setWindowIcon(cxIconSet::mxIcons().appicon);

    // The info strip appears once the user has run any tool (the tool tabs connect theirs); its
    // place is kept meanwhile, so that nothing moves when it appears.
    QSizePolicy tKeptPlace = ui->uxInfo_PartOfKeelwatch_Btn->sizePolicy();
    tKeptPlace.setRetainSizeWhenHidden(true);
    ui->uxInfo_PartOfKeelwatch_Btn->setSizePolicy(tKeptPlace);
    connect(ui->uxTools_SnmpWalk_SubmitBtn, &QPushButton::clicked, ui->uxInfo_PartOfKeelwatch_Btn,
            &QWidget::show);

    connect(ui->uxAction_Quit, &QAction::triggered, gApp.mQuit, &cxQuit::mxDoQuit, Qt::QueuedConnection);
    connect(ui->uxAction_Help_About, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_About);
    connect(ui->uxAction_CheckForUpdate, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_CheckForUpdate);
    connect(ui->uxAction_Documentation, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_Documentation);
}

cxQMainWindow::~cxQMainWindow()
{
    // The network manager is a child of the window, made after the tabs' widgets, and its
    // requests still under way end as it goes: their answers must find the tabs whole.
    delete gApp.mNetworkAccessManager;
    gApp.mNetworkAccessManager = nullptr;
    delete ui;
}

bool cxQMainWindow::mxMakePage(QWidget* pxPage)
{
    if (pxPage->layout())
        return false; // made before
    // Each tool's form, made into its page of the tab widget.
    const QList<QPair<QWidget*, std::function<void()>>> tForms = {
        {ui->uxTools_Ping_Tab, [this] { ui->cxPingTabForm::setupUi(ui->uxTools_Ping_Tab); }},
        {ui->uxTools_Trace_Tab, [this] { ui->cxTraceTabForm::setupUi(ui->uxTools_Trace_Tab); }},
        {ui->uxTools_DnsLookup_Tab,
         [this] { ui->cxDnsLookupTabForm::setupUi(ui->uxTools_DnsLookup_Tab); }},
        {ui->uxTools_ReverseDns_Tab,
         [this] { ui->cxReverseDnsTabForm::setupUi(ui->uxTools_ReverseDns_Tab); }},
        {ui->uxTools_Blacklist_Tab,
         [this] { ui->cxBlacklistTabForm::setupUi(ui->uxTools_Blacklist_Tab); }},
        {ui->uxTools_MailCheck_Tab,
         [this] { ui->cxMailCheckTabForm::setupUi(ui->uxTools_MailCheck_Tab); }},
        {ui->uxTools_WhoisIp_Tab, [this] { ui->cxWhoisIpTabForm::setupUi(ui->uxTools_WhoisIp_Tab); }},
        {ui->uxTools_WhoisDomain_Tab,
         [this] { ui->cxWhoisDomainTabForm::setupUi(ui->uxTools_WhoisDomain_Tab); }},
        {ui->uxTools_PortScan_Tab,
         [this] { ui->cxPortScanTabForm::setupUi(ui->uxTools_PortScan_Tab); }}};
    for (const auto& tForm : tForms) {
        if (tForm.first != pxPage)
            continue;
        tForm.second();
        // A page already shown does not show widgets made in it afterwards, as it shows its
        // children when it is shown itself: those the form does not hide show now.
        for (QWidget* tChild : pxPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (pxPage->isVisible() && !tChild->testAttribute(Qt::WA_WState_ExplicitShowHide))
                tChild->show();
        return true;
    }
    return false;
}

QString cxQMainWindow::mxInstalledGuide(const QString& pxProgramDir)
{
    const QDir tProgramDir(pxProgramDir);
    for (const QString& tPlace : {QString::fromUtf8(kbBuildSettings::GuideFromProgram),
                                  QStringLiteral("guide/index.html")}) {
        const QFileInfo tGuide(tProgramDir.filePath(tPlace));
        if (tGuide.isFile())
            return QDir::cleanPath(tGuide.absoluteFilePath());
    }
    return QString();
}

void cxQMainWindow::mxMenuAction_Help_Documentation()
{
    mxOpenGuide(QCoreApplication::applicationDirPath());
}

void cxQMainWindow::mxOpenGuide(const QString& pxProgramDir)
{
    const QString tGuide = mxInstalledGuide(pxProgramDir);
    if (tGuide.isEmpty()) {
        const QUrl tAddress(QString::fromUtf8(kbBuildSettings::DocumentationUrl));
        if (!cxDesktop::mxOpenUrl(tAddress))
            mxShowGuideNotOpened(tAddress.toString(), tr("no web browser could be started"));
        return;
    }
    cxDesktop::mxOpenFile(tGuide, this, [this, tGuide](const QString& pxReason) {
        mxShowGuideNotOpened(QDir::toNativeSeparators(tGuide), pxReason);
    });
}

void cxQMainWindow::mxShowGuideNotOpened(const QString& pxWhere, const QString& pxReason)
{
    auto* tBox = new QMessageBox(
        QMessageBox::Warning, tr("Documentation"),
        tr("The user guide could not be opened: %1.\n\nOpen it in a web browser:\n%2").arg(pxReason, pxWhere),
        QMessageBox::Ok, this);
    tBox->setObjectName(QStringLiteral("uxGuideNotOpened"));
    tBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tBox->setAttribute(Qt::WA_DeleteOnClose);
    gApp.mDialogs->mxRegisterDialog(tBox);
    tBox->open();
}

void cxQMainWindow::closeEvent(QCloseEvent* pxEvent)
{
    Q_UNUSED(pxEvent)
    QTimer::singleShot(0, gApp.mQuit, &cxQuit::mxDoQuit);
}
