#include "app/cxThreadFunctionsPool.h"

#include <QThread>

cxThreadFunctionsPool::cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount)
    : QObject(pxParent), mThreads(this, pxThreadCount)
{
}

cxThreadFunctionsPool::~cxThreadFunctionsPool()
{
    for (QObject* worker : qAsConst(mQueue)) {
        disconnect(worker, nullptr, this, nullptr);
        delete worker;
    }
}

void cxThreadFunctionsPool::mxQueueObject(QObject* pxWorker, bool pxAtFront)
{
    connect(pxWorker, &QObject::destroyed, this, &cxThreadFunctionsPool::mxOneRequestDestroyed,
            Qt::QueuedConnection);
    if (pxAtFront)
        mQueue.prepend(pxWorker);
    else
        mQueue.append(pxWorker);
    mxStartNext();
}

void cxThreadFunctionsPool::mxStartNext()
{
    if (mActiveCount >= mThreads.mxCount() || mQueue.isEmpty())
        return;
    QObject* worker = mQueue.takeFirst();
    worker->moveToThread(mThreads.mxNext());
    // The start signal reaches only this worker: connected for one emission. The worker may
    // already have run and deleted itself on its thread when the emission returns, so the
    // connection is dropped by its handle, never through the worker's pointer.
    const QMetaObject::Connection start = connect(this, SIGNAL(mxSig_StartObject()), worker,
                                                  SLOT(mxStart()), Qt::QueuedConnection);
    emit mxSig_StartObject();
    disconnect(start);
    ++mActiveCount;
}

void cxThreadFunctionsPool::mxOneRequestDestroyed()
{
    --mActiveCount;
    mxStartNext();
}
