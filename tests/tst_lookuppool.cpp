#include "app/cxHostLookupPool.h"
#include "app/cxThreadFunctionsPool.h"

#include <QHostInfo>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Holds one pool thread inside a job until released, so that the pool's requests queue up
// behind it deterministically.
class cxThreadGate
{
public:
    explicit cxThreadGate(QThread* pxThread)
    {
        auto* job = new QObject;
        job->moveToThread(pxThread);
        QMetaObject::invokeMethod(job, [this, job] {
            mEntered.release();
            mRelease.acquire();
            delete job;
        }, Qt::QueuedConnection);
        mEntered.acquire();
    }
    ~cxThreadGate() { mxOpen(); }
    void mxOpen()
    {
        if (!mOpened)
            mRelease.release();
        mOpened = true;
    }

private:
    QSemaphore mEntered;
    QSemaphore mRelease;
    bool mOpened = false;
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
        QCOMPARE(poolThreads(&pool).size(), running);
        for (QThread* thread : poolThreads(&pool))
            QVERIFY(thread->isRunning());
        cxThreadFunctionsPool functions(nullptr, quint8(requested));
        QCOMPARE(int(functions.mxThreadCount()), running);
    }

    // Two threads, five requests: two run, three wait; an urgent one jumps the queue and is the
    // next to start once a running request is gone.
    void concurrencyLimitAndFrontOfQueue()
    {
        cxLookupReceiver receiver;
        auto pool = std::make_unique<cxHostLookupPool>(nullptr, 2);
        const QList<QThread*> threads = poolThreads(pool.get());
        cxThreadGate gate0(threads.at(0));
        cxThreadGate gate1(threads.at(1));
        QList<qint32> ids;
        for (int i = 1; i <= 5; ++i)
            ids.append(pool->mxLookup(&receiver, QString("127.0.0.%1").arg(i), false));
        QCOMPARE(pool->mxActiveCount(), 2);
        QCOMPARE(pool->mxQueuedHosts(), QStringList({"127.0.0.3", "127.0.0.4", "127.0.0.5"}));

        const qint32 urgent = pool->mxLookup(&receiver, "localhost", true);
        QCOMPARE(pool->mxActiveCount(), 2);
        QCOMPARE(pool->mxQueuedHosts(),
                 QStringList({"localhost", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));

        // Threads are handed out in rotation: the urgent request follows the first on the freed
        // thread, the next one queues behind the still blocked second thread.
        gate0.mxOpen();
        QTRY_COMPARE(pool->mxQueuedHosts(), QStringList({"127.0.0.4", "127.0.0.5"}));
        QTRY_COMPARE(receiver.mResults.size(), 2);
        QCOMPARE(receiver.mResults.at(0).lookupId, ids.at(0));
        QCOMPARE(receiver.mResults.at(1).lookupId, urgent);
        QCOMPARE(pool->mxActiveCount(), 2);

        gate1.mxOpen();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.mResults.size(), 6, 30000);
        QTRY_COMPARE(pool->mxActiveCount(), 0);
        QVERIFY(pool->mxQueuedHosts().isEmpty());
    }

    void idsWrapToMinusOne()
    {
        cxLookupReceiver receiver;
        cxHostLookupPool pool(nullptr, 1);
        cxThreadGate gate(poolThreads(&pool).at(0));
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -2);
        qint32 id = 0;
        for (int i = 2; i <= 65533; ++i)
            id = pool.mxLookup(&receiver, "127.0.0.1", false);
        QCOMPARE(id, -65534);
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -1);
        QCOMPARE(pool.mxLookup(&receiver, "127.0.0.1", false), -2);
        gate.mxOpen(); // the pool's destruction drops the requests still queued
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
        auto pool = std::make_unique<cxHostLookupPool>(nullptr, 1);
        cxThreadGate gate(poolThreads(pool.get()).at(0));
        for (int i = 1; i <= 4; ++i)
            pool->mxLookup(&receiver, QString("127.0.0.%1").arg(i), false);
        pool->mxPrioritizeHost("127.0.0.4");
        pool->mxPrioritizeHost("localhost");
        QCOMPARE(pool->mxQueuedHosts(), QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
        QTRY_COMPARE_WITH_TIMEOUT(pool->mxQueuedHosts(),
                                  QStringList({"127.0.0.4", "127.0.0.2", "127.0.0.3"}), 10000);
        QCOMPARE(pool->mxPrioritizeList(), QStringList({"localhost"}));
        gate.mxOpen();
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
        QCOMPARE(pool.mxActiveCount(), int(pool.mxThreadCount()));
        QTRY_COMPARE_WITH_TIMEOUT(ranOn.size(), workers, 30000);
        QTRY_COMPARE(pool.mxActiveCount(), 0);
        const QList<QThread*> threads = poolThreads(&pool);
        for (QThread* thread : qAsConst(ranOn))
            QVERIFY(threads.contains(thread));
    }
};

QTEST_GUILESS_MAIN(tst_lookuppool)
#include "tst_lookuppool.moc"
