#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "lookups/cxHostLookupPool.h"
#include "process/sxAppContext.h"

#include <QApplication>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <unistd.h>

namespace {
const char* const kProbeArgument = "--probe-engine";
constexpr int kProbeIpv4 = 8;
constexpr int kProbeIpv6 = 16;
constexpr int kProbeConstructed = 32;

int probeEngine(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    cxChecks_PingSends engine(false, cxThread_Checks_PingSends::mxEngineLinks(false));
    return kProbeConstructed | (engine.mxIsIpv4Available() ? kProbeIpv4 : 0)
           | (engine.mxIsIpv6Available() ? kProbeIpv6 : 0);
}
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
    // The same engine construction in a process of an unprivileged user: no raw sockets, and
    // construction still completes.
    void withoutRightsSocketsAreUnavailableAndConstructionGoesOn()
    {
        QProcess probe;
        probe.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                QCoreApplication::applicationFilePath(), kProbeArgument});
        QVERIFY(probe.waitForFinished(60000));
        const int code = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
        const bool probeRan = code >= kProbeConstructed && code < 2 * kProbeConstructed;
        if (!probeRan)
            KB_SKIP_OR_FAIL(qPrintable("cannot switch to an unprivileged user here (needs root): "
                                       + QString(probe.readAllStandardError())));
        QVERIFY2(code == kProbeConstructed, qPrintable(QString("probe answered %1: %2")
                                                           .arg(code)
                                                           .arg(QString(probe.readAllStandardError()))));
    }

    void withRightsBothSocketsOpen_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("lookupThreads");
        QTest::newRow("monitoring engine") << true << 1;
        QTest::newRow("tools engine") << false << 3;
    }
    void withRightsBothSocketsOpen()
    {
        QFETCH(bool, monitoring);
        QFETCH(int, lookupThreads);
        cxChecks_PingSends engine(monitoring, cxThread_Checks_PingSends::mxEngineLinks(monitoring));
        QCOMPARE(engine.mxHostLookupPool()->parent(), static_cast<QObject*>(&engine));
        QCOMPARE(int(engine.mxHostLookupPool()->mxThreadCount()), lookupThreads);
        if (geteuid() != 0)
            KB_SKIP_OR_FAIL("raw ICMP sockets need root");
        QVERIFY(engine.mxIsIpv4Available());
        if (QFile::exists("/proc/net/if_inet6"))
            QVERIFY(engine.mxIsIpv6Available());
    }

    // The engine's pool and its results live on the engine thread; the engine loop delivers the
    // result, the pool's completion notice and the receiver's own deferred delete.
    void engineThreadPumpsLookupsAndDeletes()
    {
        QVERIFY(kbTestApp::mxStart());
        cxChecks_PingSends* engine = gApp.mThreadPingSendsTools->mxEngine();
        QVERIFY(engine);
        QCOMPARE(engine->mxHostLookupPool()->thread(), static_cast<QThread*>(gApp.mThreadPingSendsTools));
        QPointer<cxEngineSideReceiver> receiver;
        std::atomic<bool> receiverGone{false};
        qint32 id = 0;
        QMetaObject::invokeMethod(engine, [&] {
            receiver = new cxEngineSideReceiver;
            connect(receiver, &QObject::destroyed, [&] { receiverGone = true; });
            id = engine->mxHostLookupPool()->mxLookup(receiver.data(), "127.0.0.1", false);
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

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], kProbeArgument) == 0)
        return probeEngine(argc, argv);
    QApplication application(argc, argv);
    tst_engine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_engine.moc"
