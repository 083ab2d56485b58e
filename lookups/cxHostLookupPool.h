#pragma once
#include "lookups/cxRequestQueue.h"
#include "lookups/cxThreadObject_HostLookup.h"

#include <QStringList>

#include <functional>

// Resolves host names, at most the thread count of them at a time, and delivers each result to
// the requesting object through a queued signal, tagged with the negative id that the queuing
// call returned. Each resolution blocks on a detached worker thread of its own; a worker still
// blocked when the pool goes is abandoned, never waited for or ended (it ends with the process).
// Lives on its creator's thread; everything but the resolution itself runs there.
class cxHostLookupPool : public cxRequestQueue
{
    Q_OBJECT
public:
    cxHostLookupPool(QObject* pxParent, quint8 pxThreadCount);

    // The result goes to the receiver's mxOnHostLookupResult(QHostInfo), on its thread.
    template <typename R> qint32 mxLookup(R* pxReceiver, const QString& pxHost, bool pxAtFront)
    {
        return mxQueue(pxReceiver, pxHost, pxAtFront, false, [pxReceiver](const QHostInfo& pxInfo) {
            pxReceiver->mxOnHostLookupResult(pxInfo);
        });
    }
    // The result goes to the receiver's mxOnReverseHostLookupResult(QHostInfo).
    template <typename R>
    qint32 mxReverseLookup(R* pxReceiver, const QString& pxHost, bool pxAtFront)
    {
        return mxQueue(pxReceiver, pxHost, pxAtFront, false, [pxReceiver](const QHostInfo& pxInfo) {
            pxReceiver->mxOnReverseHostLookupResult(pxInfo);
        });
    }
    // The result goes to the receiver's mxOnDoubleReverseHostLookupResult(QHostInfo). The name's
    // addresses of both families are asked for, whatever this host has: the check confirms a
    // PTR name by its records, an IPv6 one on an IPv4-only host too.
    template <typename R>
    qint32 mxDoubleReverseLookup(R* pxReceiver, const QString& pxHost, bool pxAtFront)
    {
        return mxQueue(pxReceiver, pxHost, pxAtFront, true, [pxReceiver](const QHostInfo& pxInfo) {
            pxReceiver->mxOnDoubleReverseHostLookupResult(pxInfo);
        });
    }

    // Asks for the queued request of that host to be moved to the head of the queue; the list is
    // worked through 2000 ms later, and names not queued by then wait for the next pass.
    void mxPrioritizeHost(const QString& pxHost);

    QStringList mxQueuedHosts() const;
    const QStringList& mxPrioritizeList() const { return mPrioritizeList; }

    // Tests put a resolver of their own in place of the system's (before the first request).
    void mxSetResolver(cxThreadObject_HostLookup::tResolver pxResolver) { mResolver = pxResolver; }

Q_SIGNALS:
    // A request has left the queue and its resolution has begun: limits count from here. Sent
    // through the event loop, before that request's result.
    void mxSig_LookupStarted(qint32 pxLookupId);

protected:
    void mxRun(QObject* pxRequest) override;

private Q_SLOTS:
    void mxInternal_PrioritizeHostToBeLookedFirst();

private:
    // pxDeliver runs on pxReceiver's thread, unless pxReceiver has gone by then; pxAllFamilies
    // asks a name for every family, not only those this host has addresses of.
    qint32 mxQueue(QObject* pxReceiver, const QString& pxHost, bool pxAtFront, bool pxAllFamilies,
                   std::function<void(const QHostInfo&)> pxDeliver);

    qint32 mLastLookupId = -1;                     // runs -2 ... -65534, then -1
    QStringList mPrioritizeList;                   // hosts to move to the head of the queue
    cxThreadObject_HostLookup::tResolver mResolver; // the system resolver unless a test says
};
