#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QDnsLookup;

// The toolkit resolves DNS records on a library pool of five threads, and a query that waits
// there has started as far as its caller can see: a time limit started with it runs out in the
// library's queue. The gate keeps at most that many queries with the resolver at once, counts
// a query from its start until the resolver is done with it, and starts the next in the order
// asked, so that a caller's limit begins when its query does. Lives on the GUI thread.
class cxDnsQueryGate : public QObject
{
    Q_OBJECT
public:
    static cxDnsQueryGate& mxShared(); // the one gate of the process

    static const int kSlots = 5; // the toolkit's resolver threads

    // Starts pxLookup once a slot is free and then runs pxStarted. A lookup destroyed before
    // that is dropped from the queue.
    void mxStart(QDnsLookup* pxLookup, std::function<void()> pxStarted);
    // The caller gives up a started lookup (its limit ran out): the lookup is detached from its
    // owner and kept, holding its slot, until the resolver answers it; then it is deleted.
    void mxGiveUp(QDnsLookup* pxLookup);

    int mxRunningCount() const { return mRunning.size(); }
    int mxWaitingCount() const { return mWaiting.size(); }

private:
    cxDnsQueryGate();
    void mxDropGivenUp(); // when the event loop ends

    struct sxWaiting
    {
        QPointer<QDnsLookup> mLookup;     // gone if its owner deleted it meanwhile
        std::function<void()> mStarted;   // the owner's start of its limit
    };

    void mxStartNext();
    void mxRelease(QObject* pxLookup);

    QList<sxWaiting> mWaiting;  // asked for, in order
    QSet<QObject*> mRunning;    // started, resolver not yet done
};
