/*
 * Brings the process up in dependency order: environment, identity, data directory, shared
 * objects, then the engine threads. The objects are published through gApp, where the engine
 * threads read them once they run, so the threads are started last. The window is tied to both
 * ends of the quit: its signal starts the quit sequence, and its destruction ends the event loop.
 */
#include "app/cxStartUp.h"

#include "app/cxMonitoringRecords.h"
#include "app/cxQuitSteps.h"
#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "desktop/cxDesktop.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxMicroTime.h"
#include "icmp/sxPingStruct.h"
#include "kbBuildSettings.h"
#include "lookups/cxHostLookupPool.h"
#include "lookups/cxThreadFunctionsPool.h"
#include "platform/cxPlatform.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"
#include "tools/cxLists.h"

#include <QApplication>
#include <QDir>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QOpenGLContext>
#include <QStandardItem>

namespace {
const char kGlIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";
// Tells a value set here from one the user set, which must survive the restore.
bool gGlIntegrationSetHere = false; // mxLeaveOpenGlUnloaded set the variable
}

// The process id and the tools GUI have to be in gApp before the threads start, since the engines'
// links are built from them.
void cxStartUp::mxRun()
{
    mxRestoreEnvironment();
    // The process ends only through the quit sequence.
    QApplication::setQuitOnLastWindowClosed(false);
    gApp.mProcessId = cxPlatform::mxProcessId();
    mxRegisterMetaTypes();
    mxSetIdentity();
    mxCreateDataDirectory();
    cxIconSet::mxIcons();
    mxCreateProcessObjects();
    mxCreateWorkerThreads();
    gApp.mThreads->mxStartUpSeria_Start();
}

void cxStartUp::mxSetHighDpiAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

void cxStartUp::mxLeaveOpenGlUnloaded()
{
    // A variable that is set but empty also counts as the user's choice and is left alone.
    if (qEnvironmentVariableIsSet(kGlIntegrationVariable))
        return;
    qputenv(kGlIntegrationVariable, "none");
    gGlIntegrationSetHere = true;
}

void cxStartUp::mxRestoreEnvironment()
{
    if (!gGlIntegrationSetHere)
        return;
    // The xcb platform reads the variable on its first question about OpenGL, not when it
    // starts; asking one now fixes the choice for the whole run.
    QOpenGLContext::supportsThreadedOpenGL();
    // Removing it restores the former state exactly, because it is set here only when it was
    // absent.
    qunsetenv(kGlIntegrationVariable);
    gGlIntegrationSetHere = false;
}

// Queued calls copy their arguments by type name. Qt drops a queued call whose argument type is
// unknown to it, so this runs before any engine thread starts.
void cxStartUp::mxRegisterMetaTypes()
{
    qRegisterMetaType<QStandardItem*>("QStandardItem*");
    qRegisterMetaType<cxCheckItemStruct*>("cxCheckItemStruct*");
    qRegisterMetaType<cxIssuesItemStruct*>("cxIssuesItemStruct*");
    qRegisterMetaType<cxNotificationsItemStruct*>("cxNotificationsItemStruct*");
    qRegisterMetaType<sxPingStruct*>("sxPingStruct*");
    qRegisterMetaType<cxMicroTime>("cxMicroTime");
    qRegisterMetaType<QHostInfo>("QHostInfo");
    qRegisterMetaType<QList<double>>("QList<double>");
}

void cxStartUp::mxSetIdentity()
{
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kbBuildSettings::Version));
    gApp.mMakerName = QString::fromUtf8(kbBuildSettings::MakerName);
    gApp.mProductName = QString::fromUtf8(kbBuildSettings::ProductName);
    // The standard data location is built from this name, so it must be set before
    // mxCreateDataDirectory asks for the path; another name would lead to another directory.
    QCoreApplication::setApplicationName(QString::fromUtf8(kbBuildSettings::ApplicationName));
}

void cxStartUp::mxCreateDataDirectory()
{
    // A failure is not reported here: whatever writes into the directory reports its own.
    gApp.mDataDirectory = cxDesktop::mxDataLocation();
    QDir().mkpath(gApp.mDataDirectory);
}

void cxStartUp::mxCreateProcessObjects()
{
    // The window comes first because the objects below receive it as they are made; the network
    // manager is its child and is deleted with it.
    gApp.mMainWindow = new cxQMainWindow;
    gApp.mThreadFunctionsPool = new cxThreadFunctionsPool(gApp.mMainWindow, 2);
    gApp.mHostLookupPool = new cxHostLookupPool(gApp.mMainWindow, 2);
    gApp.mNetworkAccessManager = new QNetworkAccessManager(gApp.mMainWindow);
    gApp.mLists = new cxLists(gApp.mMainWindow);
    // The engine is looked up at the time of the call: the tools thread does not exist yet at this
    // point, and the result is null whenever no engine is running.
    gApp.mToolsGui = new cxToolsGui(gApp.mMainWindow, []() -> cxIcmpToolEngine* {
        return gApp.mThreadPingSendsTools ? gApp.mThreadPingSendsTools->mxEngine() : nullptr;
    });
    // Closing the last window does not end the program, so this connection does. Being queued, it
    // takes effect after the window and its children are gone.
    QObject::connect(gApp.mMainWindow, &QObject::destroyed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    gApp.mQuit->mxSetSteps(&cxQuitSteps::mxRun);
    QObject::connect(gApp.mMainWindow, &cxQMainWindow::mxSig_QuitQueued, gApp.mQuit, &cxQuit::mxDoQuit,
                     Qt::QueuedConnection);
}

void cxStartUp::mxCreateWorkerThreads()
{
    // Registration order is start order: the monitoring engine first, then the tools engine.
    gApp.mThreadPingSends = new cxThread_Checks_PingSends;
    gApp.mThreadPingSends->setObjectName(QStringLiteral("Send Ping"));
    gApp.mThreads->mxAddThread(gApp.mThreadPingSends);
    gApp.mThreadPingSendsTools = new cxThread_Checks_PingSends_Tools;
    // Qt passes the object name to the system when the thread starts, so it is set before that.
    // Linux keeps 15 characters, which this name fills exactly.
    gApp.mThreadPingSendsTools->setObjectName(QStringLiteral("Send Ping Tools"));
    gApp.mThreads->mxAddThread(gApp.mThreadPingSendsTools);
}
