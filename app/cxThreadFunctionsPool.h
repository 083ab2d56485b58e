#pragma once
#include "app/cxPoolThreads.h"
#include "app/cxRequestQueue.h"

// Runs worker objects on its own threads, at most one per thread at a time. A worker has a slot
// mxStart() that does its job on the pool thread and deletes itself when done; its destruction
// frees the slot for the next one.
class cxThreadFunctionsPool : public cxRequestQueue
{
    Q_OBJECT
public:
    cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount);

    void mxQueueObject(QObject* pxWorker, bool pxAtFront); // takes ownership of a parentless worker

Q_SIGNALS:
    void mxSig_StartObject();

protected:
    void mxRun(QObject* pxWorker) override;

private:
    cxPoolThreads mThreads; // stopped before the queue drops the workers not started
};
