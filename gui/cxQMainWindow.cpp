#include "gui/cxQMainWindow.h"

#include "app/cxQuit.h"
#include "app/kbGlobals.h"
#include "gui/cxFunctionsGui.h"
#include "gui/cxIconSet.h"
#include "kbBuildSettings.h"
#include "platform/cxPlatform.h"
#include "ui_cxQMainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

cxQMainWindow::cxQMainWindow(QWidget* pxParent)
    : QMainWindow(pxParent), ui(new Ui::cxQMainWindow)
{
    ui->setupUi(this);
    setWindowTitle(gProductName);
    setWindowIcon(cxIconSet::mxIcons().appicon);

    // The info strip appears once the user has run any tool.
    for (QPushButton* tSubmit :
         {ui->uxTools_Ping_SubmitBtn, ui->uxTools_Trace_SubmitBtn, ui->uxTools_DnsLookup_SubmitBtn,
          ui->uxTools_ReverseDns_SubmitBtn, ui->uxTools_Blacklist_SubmitBtn,
          ui->uxTools_WhoisIp_SubmitBtn, ui->uxTools_WhoisDomain_SubmitBtn,
          ui->uxTools_PortScan_SubmitBtn, ui->uxTools_SnmpWalk_SubmitBtn})
        connect(tSubmit, &QPushButton::clicked, ui->uxInfo_PartOfKeelwatch_Btn, &QWidget::show);

    connect(ui->uxAction_Quit, &QAction::triggered, &gQuit, &cxQuit::mxDoQuit, Qt::QueuedConnection);
    connect(ui->uxAction_Help_About, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_About);
    connect(ui->uxAction_CheckForUpdate, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_CheckForUpdate);
    connect(ui->uxAction_Documentation, &QAction::triggered, this,
            &cxQMainWindow::mxMenuAction_Help_Documentation);
}

cxQMainWindow::~cxQMainWindow()
{
    delete ui;
}

QString cxQMainWindow::mxInstalledGuide(const QString& pxProgramDir)
{
    const QFileInfo tGuide(
        QDir(pxProgramDir).filePath(QString::fromUtf8(kbBuildSettings::GuideFromProgram)));
    return tGuide.isFile() ? QDir::cleanPath(tGuide.absoluteFilePath()) : QString();
}

void cxQMainWindow::mxMenuAction_Help_Documentation()
{
    const QString tGuide = mxInstalledGuide(QCoreApplication::applicationDirPath());
    if (tGuide.isEmpty())
        cxFunctionsGui::mxOpenInBrowser(QString::fromUtf8(kbBuildSettings::DocumentationUrl));
    else
        cxPlatform::mxOpenUrl(QUrl::fromLocalFile(tGuide));
}

void cxQMainWindow::closeEvent(QCloseEvent* pxEvent)
{
    Q_UNUSED(pxEvent)
    QTimer::singleShot(0, &gQuit, &cxQuit::mxDoQuit);
}
