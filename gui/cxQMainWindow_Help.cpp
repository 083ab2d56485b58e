#include "gui/cxQMainWindow.h"

#include "dialogs/cxDlgAbout.h"
#include "kbBuildSettings.h"
#include "process/sxAppContext.h"
#include "update/cxUpdateApplication.h"

#include <QCoreApplication>
#include <QLabel>

// The About dialog and the update check open from here.

void cxQMainWindow::mxMenuAction_Help_About()
{
    cxDlgAbout* tAbout = new cxDlgAbout(this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    tAbout->findChild<QLabel*>(QStringLiteral("uxAppName"))->setText(gApp.mProductName);
    tAbout->findChild<QLabel*>(QStringLiteral("uxAppVersion"))->setText(
        tr("Version: %1").arg(QCoreApplication::applicationVersion()));
    tAbout->findChild<QLabel*>(QStringLiteral("uxCopyRight"))->setText(
        tr("Copyright &copy; <a href=\"%2\">%1</a>. All rights reserved.<br>This program is "
           "provided as is, without warranty of any kind.")
            .arg(gApp.mMakerName.toHtmlEscaped(), QString::fromUtf8(kbBuildSettings::MakerUrl)));
    tAbout->open();
}

void cxQMainWindow::mxMenuAction_Help_CheckForUpdate()
{
    new cxUpdateApplication(this, this, true, 0);
}
