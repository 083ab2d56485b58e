#include "lookups/cxThreadFunctionsPool.h"

cxThreadFunctionsPool::cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount)
    : cxRequestQueue(pxParent, pxThreadCount), mThreads(this, mxThreadCount())
{
}

void cxThreadFunctionsPool::mxRun(QObject* pxWorker)
{
    pxWorker->moveToThread(mThreads.mxNext());
    // Queued to the worker: it runs on its thread, and is dropped if the worker goes first.
    QMetaObject::invokeMethod(pxWorker, mStarts.take(pxWorker), Qt::QueuedConnection);
}
