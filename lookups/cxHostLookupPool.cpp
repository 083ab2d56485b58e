#include "lookups/cxHostLookupPool.h"

#include <QTimer>

namespace {
constexpr qint32 kLookupIdBeyondLast = -65535;
constexpr int kPrioritizeDelayMs = 2000;
}

cxHostLookupPool::cxHostLookupPool(QObject* pxParent, quint8 pxThreadCount)
    : cxRequestQueue(pxParent, pxThreadCount), mResolver(&cxBlockingResolver::mxResolve)
{
}

qint32 cxHostLookupPool::mxQueue(QObject* pxReceiver, const QString& pxHost, bool pxAtFront,
                                 bool pxAllFamilies, std::function<void(const QHostInfo&)> pxDeliver)
{
    // Negative ids never collide with the toolkit's own asynchronous lookup ids.
    if (--mLastLookupId == kLookupIdBeyondLast)
        mLastLookupId = -1;
    // A child of the pool: one still running when the pool goes is destroyed with it, and that
    // abandons its worker.
    auto* request = new cxThreadObject_HostLookup(this, pxHost, mLastLookupId, pxAllFamilies, mResolver);
    connect(request, &cxThreadObject_HostLookup::mxSig_HostLookupResult, pxReceiver,
            std::move(pxDeliver), Qt::QueuedConnection);
    const qint32 id = mLastLookupId;
    mxEnqueue(request, pxAtFront);
    return id;
}

void cxHostLookupPool::mxRun(QObject* pxRequest)
{
    auto* request = static_cast<cxThreadObject_HostLookup*>(pxRequest);
    // Told through the event loop: the caller that queued it learns its id first.
    QMetaObject::invokeMethod(this, [this, id = request->mxLookupId()] {
        emit mxSig_LookupStarted(id);
    }, Qt::QueuedConnection);
    request->mxStart();
}

void cxHostLookupPool::mxPrioritizeHost(const QString& pxHost)
{
    mPrioritizeList.append(pxHost);
    QTimer::singleShot(kPrioritizeDelayMs, this,
                       &cxHostLookupPool::mxInternal_PrioritizeHostToBeLookedFirst);
}

void cxHostLookupPool::mxInternal_PrioritizeHostToBeLookedFirst()
{
    const QStringList hosts = mPrioritizeList;
    for (const QString& host : hosts) {
        for (int i = 0; i < mQueue.size(); ++i) {
            if (static_cast<cxThreadObject_HostLookup*>(mQueue.at(i))->mxHost() == host) {
                mxMoveToHead(i);
                mPrioritizeList.removeOne(host);
                break;
            }
        }
    }
}

QStringList cxHostLookupPool::mxQueuedHosts() const
{
    QStringList hosts;
    for (const QObject* request : mQueue)
        hosts.append(static_cast<const cxThreadObject_HostLookup*>(request)->mxHost());
    return hosts;
}
