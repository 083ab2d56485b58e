#pragma once
#include "lookups/cxPoolThreads.h"
#include "lookups/cxRequestQueue.h"

#include <QHash>

#include <functional>

// Runs worker objects on its own threads, at most one per thread at a time. A worker has a
// member mxStart() that does its job on the pool thread and deletes itself when done; its
// destruction frees the slot for the next one.
class cxThreadFunctionsPool : public cxRequestQueue
{
    Q_OBJECT
public:
    cxThreadFunctionsPool(QObject* pxParent, quint8 pxThreadCount);

    // Takes ownership of a parentless worker.
    template <typename W> void mxQueueObject(W* pxWorker, bool pxAtFront)
    {
        mStarts.insert(pxWorker, [pxWorker] { pxWorker->mxStart(); });
        mxEnqueue(pxWorker, pxAtFront);
    }

protected:
    void mxRun(QObject* pxWorker) override;

private:
    QHash<QObject*, std::function<void()>> mStarts; // of the workers queued, not yet started
    cxPoolThreads mThreads; // stopped before the queue drops the workers not started
};
