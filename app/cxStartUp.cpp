#include "app/cxStartUp.h"

#include "app/cxHostLookupPool.h"
#include "app/cxMonitoringRecords.h"
#include "app/cxQuit.h"
#include "app/cxThreadFunctionsPool.h"
#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "app/kbGlobals.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxMicroTime.h"
#include "icmp/sxPingStruct.h"
#include "kbBuildSettings.h"
#include "platform/cxPlatform.h"
#include "tools/cxLists.h"

#include <QApplication>
#include <QDir>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QOpenGLContext>
#include <QStandardItem>

namespace {
const char kGlIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";
bool gGlIntegrationSetHere = false; // mxLeaveOpenGlUnloaded set the variable
}

void cxStartUp::mxRun()
{
    mxRestoreEnvironment();
    // The process ends only through the quit sequence.
    QApplication::setQuitOnLastWindowClosed(false);
    gProcessId = cxPlatform::mxProcessId();
    mxRegisterMetaTypes();
    mxSetIdentity();
    mxCreateDataDirectory();
    cxIconSet::mxIcons();
    mxCreateProcessObjects();
    mxCreateWorkerThreads();
    gThreadsContainer.mxStartUpSeria_Start();
}

void cxStartUp::mxSetHighDpiAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

void cxStartUp::mxLeaveOpenGlUnloaded()
{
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
    qunsetenv(kGlIntegrationVariable);
    gGlIntegrationSetHere = false;
}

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
    gMakerName = QString::fromUtf8(kbBuildSettings::MakerName);
    gProductName = QString::fromUtf8(kbBuildSettings::ProductName);
    QCoreApplication::setApplicationName(QString::fromUtf8(kbBuildSettings::ApplicationName));
}

void cxStartUp::mxCreateDataDirectory()
{
    // A failure is not reported here: whatever writes into the directory reports its own.
    gDataDirectory = cxPlatform::mxDataLocation();
    QDir().mkpath(gDataDirectory);
}

void cxStartUp::mxCreateProcessObjects()
{
    gMainWindow = new cxQMainWindow;
    gThreadFunctionsPool = new cxThreadFunctionsPool(gMainWindow, 2);
    gHostLookupPool = new cxHostLookupPool(gMainWindow, 2);
    gNetworkAccessManager = new QNetworkAccessManager(gMainWindow);
    gLists = new cxLists(gMainWindow);
    gToolsGui = new cxToolsGui(gMainWindow, []() -> cxIcmpToolEngine* {
        return gThreadPingSendsTools ? gThreadPingSendsTools->mxEngine() : nullptr;
    });
    QObject::connect(gMainWindow, &QObject::destroyed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(gMainWindow, &cxQMainWindow::mxSig_QuitQueued, &gQuit, &cxQuit::mxDoQuit,
                     Qt::QueuedConnection);
}

void cxStartUp::mxCreateWorkerThreads()
{
    // Registration order is start order: the monitoring engine first, then the tools engine.
    gThreadPingSends = new cxThread_Checks_PingSends;
    gThreadPingSends->setObjectName(QStringLiteral("Send Ping"));
    gThreadsContainer.mxAddThread(gThreadPingSends);
    gThreadPingSendsTools = new cxThread_Checks_PingSends_Tools;
    gThreadPingSendsTools->setObjectName(QStringLiteral("Send Ping Tools"));
    gThreadsContainer.mxAddThread(gThreadPingSendsTools);
}
