/*
 * Winds the program down in a fixed order on the GUI thread. The engines are stopped while their
 * threads still run, because the stop is a call executed on those threads; only then are the
 * threads ended. The window's deferred deletion comes last, and its destroyed signal, connected at
 * start-up, leaves the event loop.
 */
#include "app/cxQuitSteps.h"

#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "desktop/cxDesktop.h"
#include "dialogs/cxFunctionsGui.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/sxAppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void cxQuitSteps::mxRun()
{
    gApp.mDialogs->mxCloseDialogs();
    gApp.mMainWindow->hide();
    mxStopEngine(gApp.mThreadPingSends);
    mxStopEngine(gApp.mThreadPingSendsTools);
    gApp.mThreads->mxQuitAllThreads();
    // An empty path means there is no update to install; a failed start is reported and the quit
    // goes on.
    if (!gApp.mUpdatePackagePath.isEmpty() && !cxDesktop::mxStartInstaller(gApp.mUpdatePackagePath))
        mxReportInstallerFailure();
    gApp.mToolsGui->mxShutdown();
    gApp.mMainWindow->deleteLater();
}

void cxQuitSteps::mxStopEngine(cxThread_Checks_PingSends* pxThread)
{
    // Waits until the engine has stopped its timers and its I/O service.
    cxChecks_PingSends* engine = pxThread ? pxThread->mxEngine() : nullptr;
    // The blocking call needs a running event loop on the engine's thread and would deadlock if
    // made from that thread. Without a thread or engine there is nothing to stop.
    if (engine)
        QMetaObject::invokeMethod(engine, [engine] { engine->mxQuit(); },
                                  Qt::BlockingQueuedConnection);
}

void cxQuitSteps::mxReportInstallerFailure()
{
    // The "update" directory goes at the next start: the package moves beside it, where it stays.
    QString package = gApp.mUpdatePackagePath;
    const QString kept = QDir(gApp.mDataDirectory).filePath(QFileInfo(package).fileName());
    // QFile::rename does not overwrite, so a file left under that name has to go first. If the
    // move fails, the message names the old path.
    QFile::remove(kept);
    if (QFile::rename(package, kept))
        package = kept;
    cxFunctionsGui::mxError(
        nullptr, tr("The installer %1 could not be started. The downloaded update is kept in %2.")
                     .arg(cxDesktop::mxInstallerProgram(), QDir::toNativeSeparators(package)));
}
