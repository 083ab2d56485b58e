#include "app/cxThreadsContainer.h"

#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "platform/cxOwnFolder.h"
#include "process/sxAppContext.h"
#include "update/cxUpdateApplication.h"

#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace {
constexpr unsigned long kThreadStopWaitMs = 15000;
}

void cxThreadsContainer::mxAddThread(QThread* pxQThread)
{
    mPending.append(pxQThread);
    mAllThreads.append(pxQThread);
}

void cxThreadsContainer::mxStartUpSeria_Start()
{
    if (mPending.isEmpty()) {
        // Always through the event loop, so that start-up has returned before the window shows.
        QTimer::singleShot(0, this, &cxThreadsContainer::mxStartUpSeria_AllReady);
        return;
    }
    mPending.first()->start(QThread::InheritPriority);
}

void cxThreadsContainer::mxStartUpSeria_ThreadReady(QThread* pxQThread)
{
    // A thread already stopped by the quit sequence must not restart the series.
    if (!mPending.removeOne(pxQThread))
        return;
    mxStartUpSeria_Start();
}

void cxThreadsContainer::mxStartUpSeria_AllReady()
{
    cxOwnFolder::mxRemove(gApp.mDataDirectory + QStringLiteral("/update")); // a previous download's
    gApp.mToolsGui->mxWireWindow();
    gApp.mMainWindow->show();
    // The handlers of the first tab run as if it had just been chosen.
    auto* tabs = gApp.mMainWindow->findChild<QTabWidget*>(QStringLiteral("uxTools_TabWidget"));
    emit tabs->currentChanged(0);
    new cxUpdateApplication(this, gApp.mMainWindow, false, 30); // quiet: it speaks only when there is news
}

void cxThreadsContainer::mxQuitAllThreads()
{
    while (!mAllThreads.isEmpty()) {
        QThread* thread = mAllThreads.takeLast();
        mPending.removeAll(thread);
        thread->quit();
        if (!thread->wait(kThreadStopWaitMs)) {
            thread->terminate();
            thread->wait(kThreadStopWaitMs);
        }
        delete thread;
    }
}
