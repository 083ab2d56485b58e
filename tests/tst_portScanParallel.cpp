#include "lookups/cxHostLookupPool.h"
#include "platform/cxBlockingResolver.h"
#include "tools/cxConnectPacer.h"
#include "tools/cxPortScanGuiTool.h"
#include "kbSilentListener.h"
#include "kbSkipOrFail.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <atomic>
#include <memory>

// The engine's reports carry the results; the spy keeps them as values.
Q_DECLARE_METATYPE(sxPortResult)

namespace {

int openDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size();
}

struct sxScan
{
    QVector<sxPortResult> mResults;
    int mMostOutstanding = 0;
    int mReports = 0;
    bool mFinal = false;
};

// Runs one engine on pxHost to its final report; pxWatch runs at each report. pxPool resolves
// a name.
sxScan scan(const QVector<quint16>& pxPorts, int pxParallel, int pxTimeoutMs,
            const std::function<void(cxPortScanGuiTool*)>& pxWatch = {},
            const QString& pxHost = "127.0.0.1", cxHostLookupPool* pxPool = nullptr)
{
    sxScan tScan;
    // An event loop of its own, as the window's: a loop that sleeps between its passes would
    // pace the scan.
    QEventLoop tLoop;
    QTimer::singleShot(120000, &tLoop, &QEventLoop::quit);
    auto* tEngine = new cxPortScanGuiTool(nullptr, pxHost, pxPorts, 1, pxTimeoutMs, 0, 0, pxPool,
                                          pxParallel);
    QObject::connect(tEngine, &cxPortScanGuiTool::mxSig_Result, tEngine,
                     [&tScan, &tLoop, tEngine, pxWatch](uint, QString, QString, QVector<sxPortResult> pxResults,
                                                bool pxIsFinal) {
                         ++tScan.mReports;
                         tScan.mMostOutstanding = tEngine->mxMostOutstanding();
                         if (pxWatch)
                             pxWatch(tEngine);
                         if (!pxIsFinal)
                             return;
                         tScan.mResults = pxResults;
                         tScan.mFinal = true;
                         tLoop.quit();
                     });
    tLoop.exec();
    return tScan;
}

QStringList statesOf(const QVector<sxPortResult>& pxResults)
{
    static const char* const kNames[] = {"CLOSED", "OPEN", "FILTERED", "UNREACHABLE"};
    QStringList tStates;
    for (const sxPortResult& tResult : pxResults)
        tStates << QString::number(tResult.mPort) + ":" + kNames[tResult.mState] + tResult.mNotTested;
    return tStates;
}

} // namespace

class tst_portScanParallel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QVector<sxPortResult>>(); }

    // The namespace's loopback is ours alone: 1024 ports of which a few listen read the same
    // one at a time and at every width.
    void parallelReadsAsSerial_data()
    {
        QTest::addColumn<int>("parallel");
        QTest::newRow("2 at once") << 2;
        QTest::newRow("64 at once") << 64;
        QTest::newRow("512 at once") << 512;
    }
    void parallelReadsAsSerial()
    {
        QFETCH(int, parallel);
        const quint16 first = 30000;
        std::vector<std::unique_ptr<QTcpServer>> listeners;
        for (quint16 offset : {0, 7, 300, 301, 1023}) {
            listeners.push_back(std::make_unique<QTcpServer>());
            QVERIFY(listeners.back()->listen(QHostAddress::LocalHost, quint16(first + offset)));
        }
        QVector<quint16> ports;
        for (int port = first + 1023; port >= first; --port) // a test order other than the ports'
            ports << quint16(port);
        const sxScan serial = scan(ports, 1, 3000);
        QVERIFY(serial.mFinal);
        const QStringList states = statesOf(serial.mResults);
        QCOMPARE(states.size(), 1024);
        QCOMPARE(states.filter(":OPEN").size(), 5);
        QCOMPARE(states.filter(":CLOSED").size(), 1019);

        const sxScan together = scan(ports, parallel, 3000);
        QVERIFY(together.mFinal);
        QCOMPARE(statesOf(together.mResults), states);
        QVERIFY2(together.mMostOutstanding <= parallel, qPrintable(QString::number(together.mMostOutstanding)));
    }

    // A parallel scan looks its host's name up once, where one port at a time looks it up for
    // every port; both read the ports alike.
    void nameLookedUpOncePerHost()
    {
        std::vector<std::unique_ptr<QTcpServer>> listeners;
        for (int i = 0; i < 3; ++i) {
            listeners.push_back(std::make_unique<QTcpServer>());
            QVERIFY(listeners.back()->listen(QHostAddress::Any)); // whichever family the name gives
        }
        QVector<quint16> ports;
        for (quint16 port = 31000; port < 31061; ++port)
            ports << port;
        for (const auto& listener : listeners)
            ports << listener->serverPort();
        std::atomic<int> lookups{0};
        cxHostLookupPool pool(nullptr, 4);
        pool.mxSetResolver([&lookups](const sxResolverQuery& pxQuery) {
            ++lookups;
            return cxBlockingResolver::mxResolve(pxQuery);
        });
        const sxScan serial = scan(ports, 1, 3000, {}, "localhost", &pool);
        QVERIFY(serial.mFinal);
        QCOMPARE(lookups.load(), ports.size());
        const QStringList states = statesOf(serial.mResults);
        QCOMPARE(states.filter(":OPEN").size(), 3);
        QCOMPARE(states.filter(":CLOSED").size(), 61);

        lookups = 0;
        const sxScan together = scan(ports, 16, 3000, {}, "localhost", &pool);
        QVERIFY(together.mFinal);
        QCOMPARE(lookups.load(), 1);
        QCOMPARE(statesOf(together.mResults), states);
    }

    // Ports that never answer keep the chosen number of connections outstanding, never more,
    // each through its own time-out and one more try; the process's descriptors say the same.
    void outstandingStayWithinTheChosenCount()
    {
        kbSilentListener silent;
        QVERIFY(silent.mPort != 0);
        const int parallel = 8;
        const QVector<quint16> ports(40, silent.mPort);
        const int before = openDescriptors();
        int mostDescriptors = 0;
        int mostOutstanding = 0;
        QTimer sampler;
        sxScan result;
        cxPortScanGuiTool* running = nullptr;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            mostDescriptors = qMax(mostDescriptors, openDescriptors() - before);
            if (running)
                mostOutstanding = qMax(mostOutstanding, running->mxOutstanding());
        });
        sampler.start(5);
        result = scan(ports, parallel, 200, [&running](cxPortScanGuiTool* pxEngine) {
            running = pxEngine;
        });
        running = nullptr;
        QVERIFY(result.mFinal);
        QCOMPARE(statesOf(result.mResults),
                 QStringList(QVector<QString>(40, QString::number(silent.mPort) + ":FILTERED").toList()));
        QCOMPARE(result.mMostOutstanding, parallel);
        QVERIFY2(mostOutstanding <= parallel, qPrintable(QString::number(mostOutstanding)));
        QVERIFY2(mostDescriptors <= parallel, qPrintable(QString::number(mostDescriptors)));
    }

    // With the system's own ends narrowed to one port, a connection to that port on which
    // nothing listens meets itself: no one answered, so the port is closed, not open.
    void connectionToItselfIsClosed()
    {
        QFile range("/proc/sys/net/ipv4/ip_local_port_range");
        if (!range.open(QIODevice::ReadWrite))
            KB_SKIP_OR_FAIL("needs the network namespace's own port range (root in its namespace)");
        const QByteArray before = range.readAll();
        const quint16 port = 40000;
        range.seek(0);
        range.write(QByteArray::number(port) + " " + QByteArray::number(port) + "\n");
        range.close();
        const sxScan result = scan({port, port}, 2, 3000);
        range.open(QIODevice::WriteOnly);
        range.write(before);
        QVERIFY(result.mFinal);
        QCOMPARE(statesOf(result.mResults),
                 (QStringList{QString::number(port) + ":CLOSED", QString::number(port) + ":CLOSED"}));
    }

    // A wide window opens over several passes of the event loop, so that the window's timers
    // and input are served between its starts: between two ticks of a 0 ms timer at most two
    // passes' share begins (a pass may end between the ticks).
    void startsSpreadOverPasses()
    {
        kbSilentListener silent;
        QVERIFY(silent.mPort != 0);
        auto* engine = new cxPortScanGuiTool(nullptr, "127.0.0.1", QVector<quint16>(512, silent.mPort), 1,
                                             60000, 0, 0, nullptr, 512);
        QPointer<cxPortScanGuiTool> alive(engine);
        int seen = 0;
        int mostBetweenTicks = 0;
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const int outstanding = engine->mxOutstanding();
            mostBetweenTicks = qMax(mostBetweenTicks, outstanding - seen);
            seen = outstanding;
            ++ticks;
        });
        tick.start(0);
        QTRY_COMPARE_WITH_TIMEOUT(engine->mxOutstanding(), 512, 20000);
        tick.stop();
        engine->mxClearRemainingPorts();
        engine->mxRunOneInTheList();
        QVERIFY2(mostBetweenTicks <= 2 * cxConnectPacer::eStartsPerPass,
                 qPrintable(QString::number(mostBetweenTicks)));
        QVERIFY2(ticks >= 512 / (2 * cxConnectPacer::eStartsPerPass), qPrintable(QString::number(ticks)));
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 5000);
    }

    // Cancel ends a parallel scan at once with what it has, in test order, and closes the
    // connections still outstanding.
    void cancelEndsWithWhatIsKnown()
    {
        kbSilentListener silent;
        QVERIFY(silent.mPort != 0);
        QTcpServer open;
        QVERIFY(open.listen(QHostAddress::LocalHost));
        const QVector<quint16> ports{silent.mPort, silent.mPort, silent.mPort, open.serverPort()};
        const int before = openDescriptors();
        auto* engine = new cxPortScanGuiTool(nullptr, "127.0.0.1", ports, 1, 60000, 0, 0, nullptr, 4);
        QSignalSpy reports(engine, &cxPortScanGuiTool::mxSig_Result);
        QPointer<cxPortScanGuiTool> alive(engine);
        QTRY_COMPARE_WITH_TIMEOUT(engine->mxOutstanding(), 3, 5000); // the open port answered
        engine->mxClearRemainingPorts();
        engine->mxRunOneInTheList();
        QVERIFY(!reports.isEmpty());
        QVERIFY(reports.last().at(4).toBool());
        QCOMPARE(statesOf(reports.last().at(3).value<QVector<sxPortResult>>()),
                 QStringList{QString::number(open.serverPort()) + ":OPEN"});
        QCOMPARE(engine->mxOutstanding(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 5000);
        QCOMPARE(openDescriptors(), before);
    }
};

QTEST_GUILESS_MAIN(tst_portScanParallel)
#include "tst_portScanParallel.moc"
