#pragma once
#include <QList>
#include <QtGlobal>

class QObject;
class QThread;

// The fixed set of worker threads behind a pool: created and started with the pool, handed out in
// rotation, and stopped when the pool goes. The threads are children of the pool.
class cxPoolThreads
{
public:
    cxPoolThreads(QObject* pxOwner, quint8 pxThreadCount); // a count of 0 runs one thread
    ~cxPoolThreads();                                      // quits and waits for every thread

    quint8 mxCount() const { return mThreadCount; }
    QThread* mxNext();                                     // the thread for the next request

private:
    quint8 mThreadCount;      // number of worker threads, at least 1
    quint8 mNextIndex = 0;    // rotating position in mThreads
    QList<QThread*> mThreads; // children of the owner, started at construction
};
