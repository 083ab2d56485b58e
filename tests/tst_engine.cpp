#include "app/cxHostLookupPool.h"
#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/kbGlobals.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbTestApp.h"

#include <QHostInfo>
#include <QtTest>

#include <atomic>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kChildCannotDrop = 77;
constexpr int kChildIpv4 = 1;
constexpr int kChildIpv6 = 2;
constexpr int kChildConstructed = 4;
}

// Lives on an engine thread: takes one lookup result, then deletes itself from there.
class cxEngineSideReceiver : public QObject
{
    Q_OBJECT
public:
    std::atomic<int> mLookupId{0};

public Q_SLOTS:
    void mxOnHostLookupResult(QHostInfo pxInfo)
    {
        mLookupId = pxInfo.lookupId();
        deleteLater();
    }
};

class tst_engine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First, while the process has no other threads, so that the forked child may start its own.
    void withoutRightsSocketsAreUnavailableAndConstructionGoesOn()
    {
        const pid_t child = fork();
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(kChildCannotDrop);
            int result = 0;
            {
                cxChecks_PingSends engine(false);
                result = kChildConstructed | (engine.mxIsIpv4Available() ? kChildIpv4 : 0)
                         | (engine.mxIsIpv6Available() ? kChildIpv6 : 0);
            }
            _exit(result);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == kChildCannotDrop)
            QSKIP("cannot drop to an unprivileged user here (needs root)");
        QCOMPARE(WEXITSTATUS(status), kChildConstructed);
    }

    void withRightsSocketsOpen_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("lookupThreads");
        QTest::newRow("monitoring engine") << true << 1;
        QTest::newRow("tools engine") << false << 3;
    }
    void withRightsSocketsOpen()
    {
        QFETCH(bool, monitoring);
        QFETCH(int, lookupThreads);
        cxChecks_PingSends engine(monitoring);
        QCOMPARE(engine.mxHostLookupPool()->parent(), static_cast<QObject*>(&engine));
        QCOMPARE(int(engine.mxHostLookupPool()->mxThreadCount()), lookupThreads);
        if (geteuid() != 0)
            QSKIP("raw ICMP sockets need root");
        QVERIFY(engine.mxIsIpv4Available());
    }

    // The engine's pool and its results live on the engine thread; the 10 ms pump delivers the
    // result, the pool's completion notice and the receiver's own deferred delete.
    void engineThreadPumpsLookupsAndDeletes()
    {
        QVERIFY(kbTestApp::mxStart());
        cxChecks_PingSends* engine = gThreadPingSendsTools->mxEngine();
        QVERIFY(engine);
        QCOMPARE(engine->mxHostLookupPool()->thread(), static_cast<QThread*>(gThreadPingSendsTools));
        QPointer<cxEngineSideReceiver> receiver;
        std::atomic<bool> receiverGone{false};
        qint32 id = 0;
        QMetaObject::invokeMethod(engine, [&] {
            receiver = new cxEngineSideReceiver;
            connect(receiver, &QObject::destroyed, [&] { receiverGone = true; });
            id = engine->mxHostLookupPool()->mxLookup(receiver, "127.0.0.1", false);
        }, Qt::BlockingQueuedConnection);
        QVERIFY(id < 0);
        QTRY_VERIFY_WITH_TIMEOUT(receiverGone.load(), 30000);
        qint32 active = -1;
        QTRY_VERIFY([&] {
            QMetaObject::invokeMethod(engine, [&] { active = engine->mxHostLookupPool()->mxActiveCount(); },
                                      Qt::BlockingQueuedConnection);
            return active == 0;
        }());
        QVERIFY(kbTestApp::mxQuit());
    }
};

QTEST_MAIN(tst_engine)
#include "tst_engine.moc"
