#include "icmp/cxPingResultBatch.h"

cxPingResultBatch::cxPingResultBatch(QObject* pxParent) : QObject(pxParent)
{
    // Queued calls find the argument's type by this name.
    qRegisterMetaType<QVector<sxPingResult>>("QVector<sxPingResult>");
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, &cxPingResultBatch::mxFlush);
}

void cxPingResultBatch::mxAdd(QObject* pxReceiver, sxPingResult pxResult)
{
    if (pxReceiver != mReceiver)
        mxFlush();
    mReceiver = pxReceiver;
    mWaiting.append(std::move(pxResult));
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
    mCall.mxInvoke(mReceiver, Q_ARG(QVector<sxPingResult>, batch));
}
