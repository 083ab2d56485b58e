#include "kbTestApp.h"

#include "app/cxStartUp.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbSkipOrFail.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {
constexpr int kWaitMs = 60000;
// Followed from the start: once the quit sequence has run, gApp.mMainWindow may already dangle.
QPointer<cxQMainWindow> gStartedWindow;
}

bool kbTestApp::mxStart(const std::function<void()>& pxRightAfterStartUp, bool pxMakeEveryTab)
{
    gApp.mQuit->mxRearm();
    cxStartUp::mxRun();
    if (pxRightAfterStartUp)
        pxRightAfterStartUp();
    gStartedWindow = gApp.mMainWindow;
    QDeadlineTimer deadline(kWaitMs);
    while (!gApp.mMainWindow->isVisible() && !deadline.hasExpired())
        QTest::qWait(10);
    if (!gApp.mMainWindow->isVisible())
        return false;
    if (pxMakeEveryTab)
        gApp.mToolsGui->mxMakeEveryTab();
    return true;
}

Ui::cxQMainWindow* kbTestApp::mxStartOrSkip(bool pxCanRun, const char* pxWhyNot)
{
    if (!pxCanRun) {
        if (kbSkipOrFail::mxMustRun())
            QTest::qFail(pxWhyNot, __FILE__, __LINE__);
        else
            QTest::qSkip(pxWhyNot, __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qVerify(mxStart(), "kbTestApp::mxStart()", "", __FILE__, __LINE__))
        return nullptr;
    return gApp.mMainWindow->ui;
}

Ui::cxQMainWindow* kbTestApp::mxStartInLab()
{
    return mxStartOrSkip(!qEnvironmentVariableIsEmpty("KB_LAB_PREFIX"),
                         "run this test through lab/lab.sh exec");
}

bool kbTestApp::mxQuit()
{
    // The window's destruction ends the event loop, as in the program; running the real loop here
    // also keeps that quit from leaking into later event loops of the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<cxQMainWindow>& window = gStartedWindow;
    const bool quitting = window;
    if (quitting)
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
    // A dialog left open holds the quit up for good: the guard names it, then ends every loop,
    // the dialog's own included.
    QString blocker;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&blocker] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            blocker = modal->windowTitle() + "|" + (box ? box->text() : modal->objectName());
        }
        QCoreApplication::exit(1);
    });
    guard.start(quitting ? kWaitMs : 0);
    const int exitCode = QApplication::exec();
    if (!blocker.isEmpty())
        qWarning("kbTestApp::mxQuit: a modal dialog held the quit up: %s", qPrintable(blocker));
    else if (quitting && exitCode != 0)
        qWarning("kbTestApp::mxQuit: the quit did not end the event loop within %d ms", kWaitMs);
    if (window || !blocker.isEmpty() || (quitting && exitCode != 0))
        return false;
    // What outlives the window in the program until the process ends (the automatic update check
    // under the threads container) would otherwise wake up in a later run of the same test.
    const QObjectList leftovers = gApp.mThreads->children();
    qDeleteAll(leftovers);
    gApp.mMainWindow = nullptr;
    gApp.mToolsGui = nullptr;
    gApp.mLists = nullptr;
    gApp.mNetworkAccessManager = nullptr;
    gApp.mHostLookupPool = nullptr;
    gApp.mThreadFunctionsPool = nullptr;
    gApp.mThreadPingSends = nullptr;
    gApp.mThreadPingSendsTools = nullptr;
    gApp.mUpdatePackagePath.clear();
    return true;
}

void kbTestApp::mxDrainToolsEngine()
{
    QMetaObject::invokeMethod(gApp.mThreadPingSendsTools->mxEngine(), [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
