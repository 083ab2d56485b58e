#pragma once
#include "app/cxPoolThreads.h"

#include <QList>
#include <QObject>
#include <QStringList>

class cxThreadObject_HostLookup;

// Resolves host names on its own worker threads, at most one request per thread at a time, and
// delivers each result to the requesting object through a queued signal, tagged with the negative
// id that the queuing call returned. Lives on its creator's thread; everything but the
// resolution itself runs there.
class cxHostLookupPool : public QObject
{
    Q_OBJECT
public:
    cxHostLookupPool(QObject* pxParent, quint8 pxThreadCount);
    ~cxHostLookupPool() override; // waits for the threads; queued requests are dropped

    // The result goes to the receiver's slot mxOnHostLookupResult(QHostInfo).
    qint32 mxLookup(QObject* pxReceiver, const QString& pxHost, bool pxAtFront);
    // The result goes to the receiver's slot mxOnReverseHostLookupResult(QHostInfo).
    qint32 mxReverseLookup(QObject* pxReceiver, const QString& pxHost, bool pxAtFront);
    // The result goes to the receiver's slot mxOnDoubleReverseHostLookupResult(QHostInfo).
    qint32 mxDoubleReverseLookup(QObject* pxReceiver, const QString& pxHost, bool pxAtFront);

    void mxStartNext(); // starts one queued request if a thread is free

    // Asks for the queued request of that host to be moved to the head of the queue; the list is
    // worked through 2000 ms later, and names not queued by then wait for the next pass.
    void mxPrioritizeHost(const QString& pxHost);

    quint8 mxThreadCount() const { return mThreads.mxCount(); }
    qint32 mxActiveCount() const { return mActiveCount; }
    QStringList mxQueuedHosts() const;
    const QStringList& mxPrioritizeList() const { return mPrioritizeList; }

private Q_SLOTS:
    void mxOneRequestDestroyed();
    void mxInternal_PrioritizeHostToBeLookedFirst();

private:
    qint32 mxQueue(QObject* pxReceiver, const QString& pxHost, bool pxAtFront, const char* pxSlot);

    QList<cxThreadObject_HostLookup*> mQueue; // waiting requests, head first
    qint32 mActiveCount = 0;                  // started and not yet destroyed
    qint32 mLastLookupId = -1;                // runs -2 ... -65534, then -1
    cxPoolThreads mThreads;
    QStringList mPrioritizeList;              // hosts to move to the head of the queue
};
