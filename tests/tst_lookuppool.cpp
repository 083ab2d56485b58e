/*
 * Checks two pools that run work on threads of their own: one resolves host names, the other runs
 * worker objects. Requests are made on the test's thread and outcomes are collected there through
 * the event loop, so the tests poll with the QTRY macros instead of blocking. A gate set as the
 * pool's resolver stops chosen hosts, which fixes what runs and what waits while a test looks at
 * the queue. Tests that use all three declare receiver, gate and pool in that order: the pool goes
 * first, then the gate lets held calls finish, and the receiver goes last.
 */
#include "lookups/cxHostLookupPool.h"
#include "lookups/cxThreadFunctionsPool.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Resolver of a pool under test: the system's own, except for the hosts held at the gate, whose
// calls wait there until the test lets them through. It outlives every call that entered it.
class cxResolverGate
{
public:
    // Emptying the held set makes the condition of each waiting call true; the destructor then
    // sleeps until the last call has counted itself out. The resolver function refers to this
    // object by a plain pointer, so leaving earlier would let a call lock a destroyed mutex. The
    // wait gives up the lock while it sleeps, which lets the calls go on.
    ~cxResolverGate()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mHeld.clear();
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mWaiting == 0; });
    }
    void mxHold(const QString& pxHost)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mHeld.insert(pxHost);
    }
    // Wakes all waiters, since calls for different hosts sleep on the same condition: a single
    // wake-up could reach a call whose host is still held, and the released one would sleep on.
    void mxRelease(const QString& pxHost)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mHeld.remove(pxHost);
        mChanged.notify_all();
    }
    int mxWaiting()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mWaiting;
    }
    cxThreadObject_HostLookup::tResolver mxResolver()
    {
        return [this](const sxResolverQuery& pxQuery) {
            // A reverse query carries address bytes instead of a name, so the text that mxHold was
            // given has to be rebuilt. The IPv4 bytes 127, 0, 0, 1 are read in network order as
            // 0x7F000001 and print as 127.0.0.1.
            const QString host = pxQuery.mReverse
                ? (pxQuery.mFamily == AF_INET ? QHostAddress(qFromBigEndian<quint32>(pxQuery.mAddress))
                                              : QHostAddress(pxQuery.mAddress)).toString()
                : QString::fromStdString(pxQuery.mName);
            {
                // This lock ends with the block, before the real resolving starts: a slow answer
                // must not keep other calls, mxRelease or mxWaiting from the mutex.
                std::unique_lock<std::mutex> lock(mMutex);
                ++mWaiting;
                mChanged.notify_all();
                mChanged.wait(lock, [this, &host] { return !mHeld.contains(host); });
            }
            const sxResolverAnswer answer = cxBlockingResolver::mxResolve(pxQuery);
            // Counted out and announced under one lock, so the destructor cannot see zero and
            // destroy the condition before the notification is done.
            const std::lock_guard<std::mutex> lock(mMutex);
            --mWaiting;
            mChanged.notify_all();
            return answer;
        };
    }

private:
    // Standard types: the thread sanitizer follows them, not the toolkit's uninstrumented ones.
    std::mutex mMutex;
    std::condition_variable mChanged;
    QSet<QString> mHeld; // hosts whose calls wait
    int mWaiting = 0;    // calls inside the resolver now, held or not
};

QList<QThread*> poolThreads(QObject* pxPool)
{
    return pxPool->findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
}

struct sxResult
{
    QString slot;
    int lookupId;
    QHostInfo info;
};

}

// Collects the results in the order of their delivery, which the queue test reads as the order of
// execution. The list has no lock: the tests read it on their own thread, so the slots have to run
// there too.
class cxLookupReceiver : public QObject
{
    Q_OBJECT
public:
    QList<sxResult> mResults;

public Q_SLOTS:
    void mxOnHostLookupResult(QHostInfo pxInfo) { mResults.append({"lookup", pxInfo.lookupId(), pxInfo}); }
    void mxOnReverseHostLookupResult(QHostInfo pxInfo) { mResults.append({"reverse", pxInfo.lookupId(), pxInfo}); }
    void mxOnDoubleReverseHostLookupResult(QHostInfo pxInfo) { mResults.append({"double", pxInfo.lookupId(), pxInfo}); }
};

// A worker of the functions pool: records the thread it ran on, then deletes itself.
class cxRecordingWorker : public QObject
{
    Q_OBJECT
public:
    explicit cxRecordingWorker(QList<QThread*>* pxRanOn) : mRanOn(pxRanOn) {}

public Q_SLOTS:
    void mxStart()
    {
        QThread* thread = QThread::currentThread();
        // The worker runs on a pool thread, so this call is queued to the application's thread,
        // where the list can change without a lock. It carries copies of both pointers, because
        // the worker may be deleted before the call runs.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [ranOn = mRanOn, thread] { ranOn->append(thread); });
        deleteLater();
    }

private:
    QList<QThread*>* mRanOn;
};

class tst_lookuppool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. A queued call between threads has to copy its arguments, and for
    // QHostInfo that needs the type to be known to the meta-object system.
    void initTestCase() { qRegisterMetaType<QHostInfo>("QHostInfo"); }

    void threadCount_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("running");
        QTest::newRow("zero counts as one") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 3;
    }
    void threadCount()
    {
        QFETCH(int, requested);
        QFETCH(int, running);
        cxHostLookupPool pool(nullptr, quint8(requested));
        QCOMPARE(int(pool.mxThreadCount()), running);
        cxThreadFunctionsPool functions(nullptr, quint8(requested));
        QCOMPARE(int(functions.mxThreadCount()), running);
        // Checked without polling: the threads have to exist and run by the time the constructor
        // returns.
        QCOMPARE(poolThreads(&functions).size(), running);
        for (QThread* thread : poolThreads(&functions))
            QVERIFY(thread->isRunning());
    }

    // Two threads, five requests: two run, three wait. Urgent requests go before the others
    // but keep their own order, as the lookups of one run need; each freed slot starts the next.
    void concurrencyLimitAndQueueOrder()
    {
        cxLookupReceiver receiver;
        cxResolverGate gate;
        auto pool = std::make_unique<cxHostLookupPool>(nullptr, 2);
        pool->mxSetResolver(gate.mxResolver());
        gate.mxHold("127.0.0.1");
        gate.mxHold("127.0.0.2");
        QList<qint32> ids;
        for (int i = 1; i <= 5; ++i)
            ids.append(pool->mxLookup(&receiver, QString("127.0.0.%1").arg(i), false));
        QCOMPARE(pool->mxActiveCount(), 2);
        QCOMPARE(pool->mxQueuedHosts(), QStringList({"127.0.0.3", "127.0.0.4", "127.0.0.5"}));

        const qint32 urgent = pool->mxLookup(&receiver, "localhost", true);
        const qint32 urgent2 = pool->mxLookup(&receiver, "127.0.0.9", true);
        QCOMPARE(pool->mxActiveCount(), 2);
        QCOMPARE(pool->mxQueuedHosts(),
                 QStringList({"localhost", "127.0.0.9", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));

        // One slot stays held by the second request: the rest go through the other, in order.
        gate.mxRelease("127.0.0.1");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 6, 30000);
        QList<qint32> order;
        for (const sxResult& result : qAsConst(receiver.mResults))
            order.append(result.lookupId);
        QCOMPARE(order, (QList<qint32>{ids.at(0), urgent, urgent2, ids.at(2), ids.at(3), ids.at(4)}));
        QCOMPARE(pool->mxActiveCount(), 1);

        gate.mxRelease("127.0.0.2");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 7, 30000);
        QCOMPARE(receiver.mResults.last().lookupId, ids.at(1));
        QTRY_COMPARE(pool->mxActiveCount(), 0);
        QVERIFY(pool->mxQueuedHosts().isEmpty());
    }

    // The pool tells when each request leaves the queue, so that a caller's time limit counts
    // from there; the start comes before the result.
    void startIsToldBeforeTheResult()
    {
        cxLookupReceiver receiver;
        cxResolverGate gate;
        cxHostLookupPool pool(nullptr, 1);
        pool.mxSetResolver(gate.mxResolver());
        QList<qint32> started;
        connect(&pool, &cxHostLookupPool::mxSig_LookupStarted, this,
                [&started](qint32 pxId) { started.append(pxId); });
        gate.mxHold("127.0.0.1");
        const qint32 first = pool.mxLookup(&receiver, "127.0.0.1", false);
        const qint32 second = pool.mxLookup(&receiver, "127.0.0.2", false);
        // With one thread and its call held, only the first id may show up here; the second is
        // added once the release frees the thread.
        QTRY_COMPARE(started, QList<qint32>{first});
        QCOMPARE(receiver.mResults.size(), 0);
        gate.mxRelease("127.0.0.1");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 2, 30000);
        QCOMPARE(started, (QList<qint32>{first, second}));
    }

    // A lookup blocked in the resolver when its pool goes is abandoned: the pool does not wait
    // for it, and when the resolver answers at last, the answer goes nowhere.
    void blockedLookupIsAbandoned()
    {
        cxLookupReceiver receiver;
        cxResolverGate gate;
        auto pool = std::make_unique<cxHostLookupPool>(nullptr, 1);
        pool->mxSetResolver(gate.mxResolver());
        gate.mxHold("127.0.0.1");
        pool->mxLookup(&receiver, "127.0.0.1", false);
        pool->mxLookup(&receiver, "127.0.0.2", false);
        // Wait until the call is really in the gate; otherwise the pool could be destroyed before
        // the worker had begun, and nothing would be blocked.
        QTRY_COMPARE(gate.mxWaiting(), 1);
        pool.reset();
        QCOMPARE(gate.mxWaiting(), 1); // still inside the resolver
        gate.mxRelease("127.0.0.1");
        QTRY_COMPARE(gate.mxWaiting(), 0);
        // Delivers what is still posted, so that an answer sent to the receiver in spite of the
        // destroyed pool would be counted below.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(receiver.mResults.size(), 0);
    }

    // The worker's resolver call gives the record the toolkit's own blocking call gives.
    void sameRecordAsTheToolkit_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("name") << "localhost";
        QTest::newRow("address") << "127.0.0.1";
        QTest::newRow("short address") << "127.1";
        QTest::newRow("IPv6 address") << "::1";
        QTest::newRow("empty") << "";
        QTest::newRow("label too long") << QString(300, 'a') + ".test";
        QTest::newRow("unknown name") << "no-such-host.invalid";
    }
    void sameRecordAsTheToolkit()
    {
        QFETCH(QString, host);
        cxLookupReceiver receiver;
        cxHostLookupPool pool(nullptr, 1);
        const qint32 id = pool.mxLookup(&receiver, host, false);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 1, 30000);
        const QHostInfo ours = receiver.mResults.first().info;
        // Resolved on the spot by the toolkit instead of being compared with fixed values, so the
        // rows hold whatever addresses this machine gives localhost. Only the id is checked
        // against the pool, which hands out its own.
        const QHostInfo toolkit = QHostInfo::fromName(host);
        QCOMPARE(ours.lookupId(), id);
        QCOMPARE(ours.error(), toolkit.error());
        QCOMPARE(ours.errorString(), toolkit.errorString());
        QCOMPARE(ours.hostName(), toolkit.hostName());
        QCOMPARE(ours.addresses(), toolkit.addresses());
    }

    // Ids count down from -2, so request number n gets -(n + 1): number 65533 gets -65534. The
    // next request gets -1 and the one after it -2 again, which makes a cycle of 65534 values.
    void idsWrapToMinusOne()
    {
        cxLookupReceiver receiver;
        cxResolverGate gate;
        cxHostLookupPool pool(nullptr, 1);
        pool.mxSetResolver(gate.mxResolver());
        // Keeps the only thread busy, so the tens of thousands of requests just queue while their
        // ids are compared.
        gate.mxHold("127.0.0.1");
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -2);
        qint32 id = 0;
        for (int i = 2; i <= 65533; ++i)
            id = pool.mxLookup(&receiver, "127.0.0.1", false);
        QCOMPARE(id, -65534);
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -1);
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -2);
        // the pool's destruction drops the requests still queued and abandons the held one
    }

    void resultGoesToTheOperationsSlot_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("lookup of a name") << "lookup" << "localhost" << true;
        QTest::newRow("reverse of an address") << "reverse" << "127.0.0.1" << true;
        QTest::newRow("double reverse") << "double" << "127.0.0.1" << true;
        QTest::newRow("failed lookup") << "lookup" << "" << false;
        QTest::newRow("failed reverse") << "reverse" << "" << false;
    }
    void resultGoesToTheOperationsSlot()
    {
        QFETCH(QString, operation);
        QFETCH(QString, host);
        QFETCH(bool, resolves);
        cxLookupReceiver receiver;
        cxHostLookupPool pool(nullptr, 2);
        qint32 id = 0;
        if (operation == "lookup")
            id = pool.mxLookup(&receiver, host, false);
        else if (operation == "reverse")
            id = pool.mxReverseLookup(&receiver, host, false);
        else
            id = pool.mxDoubleReverseLookup(&receiver, host, false);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 1, 30000);
        const sxResult& result = receiver.mResults.first();
        QCOMPARE(result.slot, operation);
        QCOMPARE(result.lookupId, id);
        if (resolves) {
            QVERIFY2(result.info.error() == QHostInfo::NoError, qPrintable(result.info.errorString()));
            QVERIFY(!result.info.addresses().isEmpty());
        } else {
            QVERIFY(result.info.error() != QHostInfo::NoError);
            QVERIFY(result.info.addresses().isEmpty());
        }
    }

    void prioritizedHostMovesToTheHead()
    {
        cxLookupReceiver receiver;
        cxResolverGate gate;
        auto pool = std::make_unique<cxHostLookupPool>(nullptr, 1);
        pool->mxSetResolver(gate.mxResolver());
        gate.mxHold("127.0.0.1");
        for (int i = 1; i <= 4; ++i)
            pool->mxLookup(&receiver, QString("127.0.0.%1").arg(i), false);
        pool->mxPrioritizeHost("127.0.0.4");
        pool->mxPrioritizeHost("localhost");
        // Right after the calls the queue is still in its old order: the move comes later, while
        // events are handled, which is why the next check polls.
        QCOMPARE(pool->mxQueuedHosts(), QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
        QTRY_COMPARE_WITH_TIMEOUT(pool->mxQueuedHosts(),
                                  QStringList({"127.0.0.4", "127.0.0.2", "127.0.0.3"}), 10000);
        QCOMPARE(pool->mxPrioritizeList(), QStringList({"localhost"}));
        gate.mxRelease("127.0.0.1");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 4, 30000);
    }

    // Workers finish and delete themselves on their threads while the pool goes on starting
    // others: the pool never touches a started worker again.
    void functionsPoolRunsWorkersOnItsThreads_data()
    {
        QTest::addColumn<int>("threadCount");
        QTest::addColumn<int>("workers");
        QTest::newRow("zero threads run one, three workers") << 0 << 3;
        QTest::newRow("four threads, many workers") << 4 << 2000;
    }
    void functionsPoolRunsWorkersOnItsThreads()
    {
        QFETCH(int, threadCount);
        QFETCH(int, workers);
        QList<QThread*> ranOn;
        cxThreadFunctionsPool pool(nullptr, quint8(threadCount));
        for (int i = 0; i < workers; ++i)
            pool.mxQueueObject(new cxRecordingWorker(&ranOn), i % 2 == 0);
        // Holds as long as a row has at least as many workers as threads: the first ones take
        // every thread, and none may be counted out before the events run.
        QCOMPARE(pool.mxActiveCount(), int(pool.mxThreadCount()));
        QTRY_COMPARE_WITH_TIMEOUT(ranOn.size(), workers, 30000);
        QTRY_COMPARE(pool.mxActiveCount(), 0);
        const QList<QThread*> threads = poolThreads(&pool);
        for (QThread* thread : qAsConst(ranOn))
            QVERIFY(threads.contains(thread));
    }
};

// Makes a QCoreApplication, without a GUI: the workers post to it and the QTRY macros need its
// event loop.
QTEST_GUILESS_MAIN(tst_lookuppool)
#include "tst_lookuppool.moc"
