/*
 * Holds back requests beyond the thread count: enqueuing starts one if a slot is free, and a
 * started request's destruction frees its slot and starts the next.
 */
#include "lookups/cxRequestQueue.h"

cxRequestQueue::cxRequestQueue(QObject* pxParent, quint8 pxThreadCount)
    : QObject(pxParent), mThreadCount(pxThreadCount == 0 ? 1 : pxThreadCount)
{
}

cxRequestQueue::~cxRequestQueue()
{
    for (QObject* request : qAsConst(mQueue)) {
        disconnect(request, nullptr, this, nullptr);
        delete request;
    }
}

void cxRequestQueue::mxEnqueue(QObject* pxRequest, bool pxAtFront)
{
    connect(pxRequest, &QObject::destroyed, this, &cxRequestQueue::mxOneRequestDestroyed,
            Qt::QueuedConnection);
    // With two urgent requests waiting, a third goes in at index 2, ahead of the ordinary ones.
    if (pxAtFront)
        mQueue.insert(mUrgentCount++, pxRequest);
    else
        mQueue.append(pxRequest);
    mxStartNext();
}

void cxRequestQueue::mxStartNext()
{
    if (mActiveCount >= mThreadCount || mQueue.isEmpty())
        return;
    QObject* request = mQueue.takeFirst();
    if (mUrgentCount > 0)
        --mUrgentCount;
    ++mActiveCount;
    mxRun(request);
}

void cxRequestQueue::mxMoveToHead(int pxIndex)
{
    // An ordinary request joins the urgent block; uncounted, it would be overtaken by the next
    // urgent one.
    if (pxIndex >= mUrgentCount)
        ++mUrgentCount;
    mQueue.move(pxIndex, 0);
}

void cxRequestQueue::mxOneRequestDestroyed()
{
    --mActiveCount;
    mxStartNext();
}
