/*
 * Queues host lookups and hands them to the worker threads while fewer are active than there are
 * threads. The public lookups differ only in the receiver slot they name; mxQueue connects the
 * request and mxStartNext moves it to a thread. When a finished request deletes itself, its
 * destroyed signal comes back queued, lowers mActiveCount and starts the next. Queue and counter
 * have no lock, so call in from the pool's own thread.
 */
#include "app/cxHostLookupPool.h"

#include "app/cxThreadObject_HostLookup.h"

#include <QThread>
#include <QTimer>

namespace {
// The counter starts at -1, so the first id is -2; the step after -65534 lands here and gives -1
// instead.
constexpr qint32 kLookupIdBeyondLast = -65535;
constexpr int kPrioritizeDelayMs = 2000;
}

cxHostLookupPool::cxHostLookupPool(QObject* pxParent, quint8 pxThreadCount)
    : QObject(pxParent), mThreads(this, pxThreadCount)
{
}

cxHostLookupPool::~cxHostLookupPool()
{
    // Waiting requests were never counted as active, so their destroyed signal is cut off before
    // the delete.
    for (cxThreadObject_HostLookup* request : qAsConst(mQueue)) {
        disconnect(request, nullptr, this, nullptr);
        delete request;
    }
}

qint32 cxHostLookupPool::mxLookup(QObject* pxReceiver, const QString& pxHost, bool pxAtFront)
{
    return mxQueue(pxReceiver, pxHost, pxAtFront, SLOT(mxOnHostLookupResult(QHostInfo)));
}

qint32 cxHostLookupPool::mxReverseLookup(QObject* pxReceiver, const QString& pxHost, bool pxAtFront)
{
    return mxQueue(pxReceiver, pxHost, pxAtFront, SLOT(mxOnReverseHostLookupResult(QHostInfo)));
}

qint32 cxHostLookupPool::mxDoubleReverseLookup(QObject* pxReceiver, const QString& pxHost,
                                               bool pxAtFront)
{
    return mxQueue(pxReceiver, pxHost, pxAtFront, SLOT(mxOnDoubleReverseHostLookupResult(QHostInfo)));
}

qint32 cxHostLookupPool::mxQueue(QObject* pxReceiver, const QString& pxHost, bool pxAtFront,
                                 const char* pxSlot)
{
    // Negative ids never collide with the toolkit's own asynchronous lookup ids.
    if (--mLastLookupId == kLookupIdBeyondLast)
        mLastLookupId = -1;
    auto* request = new cxThreadObject_HostLookup(pxHost, mLastLookupId);
    connect(request, SIGNAL(mxSig_HostLookupResult(QHostInfo)), pxReceiver, pxSlot,
            Qt::QueuedConnection);
    // Queued because the destructor runs on the pool thread, while mActiveCount belongs to this
    // one.
    connect(request, &QObject::destroyed, this, &cxHostLookupPool::mxOneRequestDestroyed,
            Qt::QueuedConnection);
    if (pxAtFront)
        mQueue.prepend(request);
    else
        mQueue.append(request);
    mxStartNext();
    return mLastLookupId;
}

void cxHostLookupPool::mxStartNext()
{
    if (mActiveCount >= mThreads.mxCount() || mQueue.isEmpty())
        return;
    cxThreadObject_HostLookup* request = mQueue.takeFirst();
    request->moveToThread(mThreads.mxNext());
    QMetaObject::invokeMethod(request, "mxStart", Qt::QueuedConnection);
    // Counting after the start is no race: the matching decrement waits in this thread's event
    // loop.
    ++mActiveCount;
}

void cxHostLookupPool::mxOneRequestDestroyed()
{
    --mActiveCount;
    mxStartNext();
}

void cxHostLookupPool::mxPrioritizeHost(const QString& pxHost)
{
    mPrioritizeList.append(pxHost);
    QTimer::singleShot(kPrioritizeDelayMs, this,
                       &cxHostLookupPool::mxInternal_PrioritizeHostToBeLookedFirst);
}

void cxHostLookupPool::mxInternal_PrioritizeHostToBeLookedFirst()
{
    // Walks a copy because hits are removed from the list on the way. The last hit ends up first:
    // queue a, b, c, d with names c, d becomes d, c, a, b.
    const QStringList hosts = mPrioritizeList;
    for (const QString& host : hosts) {
        for (int i = 0; i < mQueue.size(); ++i) {
            if (mQueue.at(i)->mxHost() == host) {
                mQueue.move(i, 0);
                mPrioritizeList.removeOne(host);
                break;
            }
        }
    }
}

QStringList cxHostLookupPool::mxQueuedHosts() const
{
    QStringList hosts;
    for (const cxThreadObject_HostLookup* request : mQueue)
        hosts.append(request->mxHost());
    return hosts;
}
