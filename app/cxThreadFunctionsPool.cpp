#include "app/cxThreadFunctionsPool.h"

cxThreadFunctionsPool::cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount)
    : cxRequestQueue(pxParent, pxThreadCount), mThreads(this, mxThreadCount())
{
}

void cxThreadFunctionsPool::mxQueueObject(QObject* pxWorker, bool pxAtFront)
{
    mxEnqueue(pxWorker, pxAtFront);
}

void cxThreadFunctionsPool::mxRun(QObject* pxWorker)
{
    pxWorker->moveToThread(mThreads.mxNext());
    // The start signal reaches only this worker: connected for one emission. The worker may
    // already have run and deleted itself on its thread when the emission returns, so the
    // connection is dropped by its handle, never through the worker's pointer.
    const QMetaObject::Connection start = connect(this, SIGNAL(mxSig_StartObject()), pxWorker,
                                                  SLOT(mxStart()), Qt::QueuedConnection);
    emit mxSig_StartObject();
    disconnect(start);
}
