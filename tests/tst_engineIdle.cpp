#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbEngineRecorder.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <unistd.h>

// The two ICMP worker threads of the running program sleep while nothing runs, and still serve
// queued calls and timers on the engine's own loop.
class tst_engineIdle : public QObject
{
    Q_OBJECT
    kbEngineRecorder* mRecorder = nullptr;
    // Written on the tools engine's thread by the timers of timersFireAndStopOnTheEngineThread.
    std::atomic<int> mTicks{0};
    std::atomic<bool> mTickerGone{false};
    std::atomic<int> mPairFires{0};
    std::atomic<int> mPairGone{0};
    std::atomic<bool> mOtherWasDue{false}; // when the first of the pair fired

    static QList<cxChecks_PingSends*> engines()
    {
        return {gApp.mThreadPingSends->mxEngine(), gApp.mThreadPingSendsTools->mxEngine()};
    }
    static qint64 threadId(cxChecks_PingSends* pxEngine)
    {
        qint64 id = 0;
        QMetaObject::invokeMethod(pxEngine, [&id] { id = gettid(); }, Qt::BlockingQueuedConnection);
        return id;
    }
    // How often the thread has gone to sleep by itself (timer waits, empty queues).
    static qint64 voluntarySwitches(qint64 pxThreadId)
    {
        QFile status(QString("/proc/self/task/%1/status").arg(pxThreadId));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression("^voluntary_ctxt_switches:\\s*(\\d+)$",
                               QRegularExpression::MultilineOption)
                .match(QString::fromLatin1(status.readAll()));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        mRecorder = kbEngineRecorder::mxStartAppAndRecord();
        QVERIFY(mRecorder);
    }
    void cleanupTestCase()
    {
        QVERIFY(kbEngineRecorder::mxQuitApp(mRecorder));
        mRecorder = nullptr;
    }

    // The engine loop used to wake every 10 ms, and its time-out check ran every 10 ms, whether
    // or not anything ran: about a hundred sleeps a second per thread. Now a thread sleeps
    // until something arrives, also once a ping or a trace is over. Counted over the two seconds
    // between the rounds of a ping on the tools engine, whose time-out checks sleep through the
    // steps at which no run can be due; the monitoring engine has nothing to do meanwhile.
    void engineThreadsSleepWhileNothingRuns_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing") << "";
        QTest::newRow("a ping") << "ping";
        QTest::newRow("a trace") << "trace";
    }
    void engineThreadsSleepWhileNothingRuns()
    {
        QFETCH(QString, before);
        mRecorder->mCalls.clear();
        if (before == "ping") {
            mRecorder->mxPing("127.0.0.2", 2, 32, 500, 100);
            QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.2").isEmpty(), 20000);
        } else if (before == "trace") {
            mRecorder->mxTrace("127.0.0.2", 1, 3, 500, 100);
            QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxCalls("mxTraceComplete").isEmpty(), 20000);
        }
        mRecorder->mxPing("127.0.0.1", 2, 32, 500, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !mRecorder->mxPingTexts("127.0.0.1").filter(QRegularExpression("^Reply")).isEmpty(),
            20000);
        QList<qint64> ids;
        for (cxChecks_PingSends* engine : engines())
            ids << threadId(engine); // also lets the engines finish what the first round queued
        QList<qint64> startCounts;
        for (qint64 id : ids)
            startCounts << voluntarySwitches(id);
        if (startCounts.contains(-1))
            KB_SKIP_OR_FAIL("no per-thread context switch counts here (/proc/self/task)");
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty(), 20000);
        // Both rounds came: the pause between them has passed.
        QCOMPARE(mRecorder->mxPingTexts("127.0.0.1").filter(QRegularExpression("^Reply")).size(), 2);
        for (int i = 0; i < ids.size(); ++i) {
            const qint64 sleeps = voluntarySwitches(ids[i]) - startCounts[i];
            QVERIFY2(sleeps <= 20, qPrintable(QString("engine thread %1 went to sleep %2 times in "
                                                      "a pause of two seconds")
                                                  .arg(i)
                                                  .arg(sleeps)));
        }
    }

    // A timer that stops itself, and two timers due together of which the first to fire deletes
    // the other: the other never fires, although its wait may have completed already.
    void timersFireAndStopOnTheEngineThread()
    {
        cxChecks_PingSends* engine = gApp.mThreadPingSendsTools->mxEngine();
        std::atomic<bool> called{false};
        QMetaObject::invokeMethod(engine, [this, &called] {
            called = true;
            auto* ticker = new QTimer;
            connect(ticker, &QObject::destroyed, [this] { mTickerGone = true; });
            connect(ticker, &QTimer::timeout, [this, ticker] {
                if (++mTicks == 3) {
                    ticker->stop();
                    ticker->deleteLater();
                }
            });
            ticker->start(5);

            auto* first = new QTimer;
            auto* second = new QTimer;
            for (QTimer* timer : {first, second}) {
                QTimer* other = timer == first ? second : first;
                connect(timer, &QObject::destroyed, [this] { ++mPairGone; });
                connect(timer, &QTimer::timeout, [this, timer, other] {
                    ++mPairFires;
                    mOtherWasDue = other->remainingTime() == 0;
                    delete other;
                    timer->deleteLater();
                });
                timer->start(10);
            }
            // Both are due by the time the loop looks again.
            const QDeadlineTimer bound(1000);
            while ((first->remainingTime() != 0 || second->remainingTime() != 0) && !bound.hasExpired())
                QThread::yieldCurrentThread();
        }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(called.load(), 10000);
        // Gone, so none can fire again.
        QTRY_VERIFY_WITH_TIMEOUT(mTickerGone.load() && mPairGone.load() == 2, 10000);
        QCOMPARE(mTicks.load(), 3);
        QCOMPARE(mPairFires.load(), 1);
        QVERIFY(mOtherWasDue.load());
    }
};

QTEST_MAIN(tst_engineIdle)
#include "tst_engineIdle.moc"
