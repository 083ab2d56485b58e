/*
 * Starts a fixed set of event-loop threads up front and hands them out in rotation: with 3
 * threads, mxNext gives 0, 1, 2, then 0 again.
 */
#include "lookups/cxPoolThreads.h"

#include <QThread>

namespace {
constexpr unsigned long kStopWaitMs = 5000;
}

cxPoolThreads::cxPoolThreads(QObject* pxOwner, quint8 pxThreadCount)
    : mThreadCount(pxThreadCount == 0 ? 1 : pxThreadCount)
{
    for (int i = 0; i < mThreadCount; ++i) {
        auto* thread = new QThread(pxOwner);
        mThreads.append(thread);
        thread->start(QThread::InheritPriority);
    }
}

cxPoolThreads::~cxPoolThreads()
{
    for (QThread* thread : qAsConst(mThreads)) {
        thread->quit();
        // quit() acts only once the running job returns to the event loop; a thread still busy
        // after 5000 ms is terminated.
        if (!thread->wait(kStopWaitMs)) {
            thread->terminate();
            thread->wait(kStopWaitMs);
        }
    }
}

QThread* cxPoolThreads::mxNext()
{
    if (mNextIndex == mThreadCount)
        mNextIndex = 0;
    return mThreads.at(mNextIndex++);
}
