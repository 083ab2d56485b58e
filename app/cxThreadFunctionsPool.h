#pragma once
#include "app/cxPoolThreads.h"

#include <QList>
#include <QObject>

// Runs worker objects on its own threads, at most one per thread at a time. A worker has a slot
// mxStart() that does its job on the pool thread and deletes itself when done; its destruction
// frees the slot for the next one.
class cxThreadFunctionsPool : public QObject
{
    Q_OBJECT
public:
    cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount);
    ~cxThreadFunctionsPool() override; // waits for the threads; queued workers are dropped

    void mxQueueObject(QObject* pxWorker, bool pxAtFront); // takes ownership of a parentless worker
    void mxStartNext();

    quint8 mxThreadCount() const { return mThreads.mxCount(); }
    qint32 mxActiveCount() const { return mActiveCount; }

Q_SIGNALS:
    void mxSig_StartObject();

private Q_SLOTS:
    void mxOneRequestDestroyed();

private:
    QList<QObject*> mQueue;  // waiting workers, head first
    qint32 mActiveCount = 0; // started and not yet destroyed
    cxPoolThreads mThreads;
};
