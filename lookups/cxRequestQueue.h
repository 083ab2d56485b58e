#pragma once
#include <QList>
#include <QObject>

// The queue both pools are built on: requests wait in order, at most the thread count of them
// run at once, and each request's destruction starts the next. Urgent requests go before the
// ordinary ones but keep their own order, so that the lookups of one run are served in the
// order they were asked for. Lives on its creator's thread; so do the queue and the counter.
class cxRequestQueue : public QObject
{
    Q_OBJECT
public:
    cxRequestQueue(QObject* pxParent, quint8 pxThreadCount); // a count of 0 counts as 1
    ~cxRequestQueue() override;                              // drops the requests not started

    void mxStartNext(); // starts one queued request if the limit allows

    quint8 mxThreadCount() const { return mThreadCount; }
    qint32 mxActiveCount() const { return mActiveCount; }

protected:
    // Takes a request that reports its end by being destroyed.
    void mxEnqueue(QObject* pxRequest, bool pxAtFront);
    // Starts one request taken off the queue; it is counted as running until destroyed.
    virtual void mxRun(QObject* pxRequest) = 0;
    // Moves the queued request at pxIndex to the head, before the urgent ones.
    void mxMoveToHead(int pxIndex);

    QList<QObject*> mQueue; // waiting requests, head first

private Q_SLOTS:
    void mxOneRequestDestroyed();

private:
    quint8 mThreadCount;     // most requests running at once, at least 1
    qint32 mActiveCount = 0; // started and not yet destroyed
    qint32 mUrgentCount = 0; // urgent requests at the head of mQueue
};
