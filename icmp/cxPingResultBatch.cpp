/*
 * Collects results for one receiver and posts them as one queued call when the timer fires, when a
 * result for another receiver comes, or when mxFlush is called directly.
 */
#include "icmp/cxPingResultBatch.h"

#include "icmp/cxIcmpResultReceiver.h"

cxPingResultBatch::cxPingResultBatch(QObject* pxParent) : QObject(pxParent)
{
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, &cxPingResultBatch::mxFlush);
}

void cxPingResultBatch::mxAdd(cxIcmpResultReceiver* pxReceiver, sxPingResult pxResult)
{
    if (pxReceiver != mReceiver)
        mxFlush();
    mReceiver = pxReceiver;
    mWaiting.append(std::move(pxResult));
    // A running timer is left alone: restarting it for each result would let a steady stream hold
    // back the first one.
    if (!mTimer.isActive())
        mTimer.start(kDelayMs);
}

void cxPingResultBatch::mxFlush()
{
    mTimer.stop();
    if (mWaiting.isEmpty())
        return;
    QVector<sxPingResult> batch;
    batch.swap(mWaiting);
    if (cxIcmpResultReceiver* receiver = mReceiver)
        QMetaObject::invokeMethod(
            receiver, [receiver, batch = std::move(batch)] { receiver->mxPingResultsBatch_ToGui(batch); },
            Qt::QueuedConnection);
}
