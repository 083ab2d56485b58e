/*
 * Runs cxQTcpSocketPlus against loopback ports and checks what it reports through
 * mxSig_ConnectionResult. A test starts with mxConnectToHost, lets the event loop run where a
 * report needs it, and compares the arguments a QSignalSpy has collected. Where the number of
 * attempts matters, sxAttemptLog counts them from the socket's state changes, and runQueuedCalls
 * gives a surplus attempt or report time to show itself before the counts are compared.
 */
#include "lookups/cxHostLookupPool.h"
#include "tools/cxQTcpSocketPlus.h"
#include "kbSilentListener.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// Records the address of every connection attempt the probe makes.
struct sxAttemptLog
{
    explicit sxAttemptLog(cxQTcpSocketPlus* pxProbe)
    {
        // The lambda keeps the log's address, so the log must stay where it is while the probe can
        // still change state.
        QObject::connect(pxProbe, &QAbstractSocket::stateChanged, pxProbe,
                         [this, pxProbe](QAbstractSocket::SocketState pxState) {
                             // Lookup, connected and closing states arrive through the same
                             // signal; taking ConnectingState alone gives one entry per attempt,
                             // so two retries leave three entries.
                             if (pxState == QAbstractSocket::ConnectingState)
                                 mTargets << pxProbe->peerName();
                         });
    }
    QStringList mTargets;
};

// Returns once every call queued to pxObject so far has run: a further attempt that a probe
// queues before it reports would have started by then.
bool runQueuedCalls(QObject* pxObject)
{
    bool ran = false;
    // Qt delivers events posted to one object in the order they were posted, so this lambda runs
    // behind the calls already waiting there.
    QMetaObject::invokeMethod(pxObject, [&ran] { ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return ran; }, 5000);
}

// A loopback port on which nothing listens: connecting is refused at once.
quint16 closedLoopbackPort()
{
    QTcpServer server;
    // Zero doubles as the failure value; the caller checks for it before using the port.
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    // The system picks the port, and serverPort() gives 0 once the server is closed, so it is read
    // first.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Reports are checked by position: 0 success, 1 socket error, 2 message, 3 a time that is -1 when
// no attempt succeeded, 4 the peer's address.
class tst_tcpProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QHostInfo>("QHostInfo"); } // as start-up does
    void portZeroReportsWithoutAttempt()
    {
        cxQTcpSocketPlus probe(nullptr, 3, 1000, QIODevice::ReadOnly);
        sxAttemptLog attempts(&probe);
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost("127.0.0.1", 0, nullptr, true);
        // No event loop has run yet, so the report must come from within mxConnectToHost itself.
        QCOMPARE(results.count(), 1);
        QCOMPARE(results[0][0].toBool(), false);
        QCOMPARE(results[0][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::UnknownSocketError);
        QCOMPARE(results[0][2].toString(), QString("Error: Port number cannot be 0"));
        QCOMPARE(results[0][3].toDouble(), -1.0);
        QVERIFY(results[0][4].value<QHostAddress>().isNull());
        QVERIFY(runQueuedCalls(&probe));
        QVERIFY2(attempts.mTargets.isEmpty(), qPrintable(attempts.mTargets.join(',')));
    }

    // A literal is tried directly; only a name goes through the pool (localhost: the hosts
    // file, no DNS).
    void connectsThenReportsLoss_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("viaPool");
        QTest::newRow("ipv4 literal") << "127.0.0.1" << "127.0.0.1" << false;
        QTest::newRow("ipv6 literal") << "::1" << "::1" << false;
        QTest::newRow("name") << "localhost" << "127.0.0.1" << true;
    }
    void connectsThenReportsLoss()
    {
        QFETCH(QString, host);
        QFETCH(QString, address);
        QFETCH(bool, viaPool);
        QTcpServer server;
        // A machine without IPv6 cannot listen on ::1; that row is skipped instead of failing.
        if (!server.listen(QHostAddress(address)))
            QSKIP(qPrintable("cannot listen on " + address));
        cxHostLookupPool pool(nullptr, 1);
        cxQTcpSocketPlus probe(nullptr, 0, 5000, QIODevice::ReadOnly);
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost(host, server.serverPort(), &pool, true);
        // A request handed to the pool is counted at once and released only from the loop.
        QCOMPARE(pool.mxActiveCount() + pool.mxQueuedHosts().size(), viaPool ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 5000);
        QVERIFY2(results[0][0].toBool(), qPrintable(results[0][2].toString()));
        QCOMPARE(results[0][2].toString(), QString());
        QVERIFY2(results[0][3].toDouble() >= 0.0, qPrintable(results[0][3].toString()));
        QCOMPARE(results[0][4].value<QHostAddress>(), QHostAddress(address));

        // The kernel completes the handshake before QTcpServer accepts, so the probe can report
        // success while the server has nothing pending yet.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
        delete server.nextPendingConnection(); // the peer goes away
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 2, 5000);
        QCOMPARE(results[1][0].toBool(), false);
        QCOMPARE(results[1][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::RemoteHostClosedError);
        QCOMPARE(results[1][2].toString(), QString("Connection lost."));
        QCOMPARE(results[1][4].value<QHostAddress>(), QHostAddress(address));
    }

    void refusedIsRetriedThenReportedOnce_data()
    {
        QTest::addColumn<int>("retries");
        QTest::newRow("no retry") << 0;
        QTest::newRow("two retries") << 2;
    }
    void refusedIsRetriedThenReportedOnce()
    {
        QFETCH(int, retries);
        const quint16 port = closedLoopbackPort();
        QVERIFY(port != 0);
        cxQTcpSocketPlus probe(nullptr, quint8(retries), 5000, QIODevice::ReadOnly);
        sxAttemptLog attempts(&probe);
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost("127.0.0.1", port, nullptr, true);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 5000);
        QVERIFY(runQueuedCalls(&probe));
        QCOMPARE(results.count(), 1);
        // The first attempt is not a retry: 0 retries give 1 target, 2 give 3.
        QCOMPARE(attempts.mTargets.count(), retries + 1);
        QCOMPARE(results[0][0].toBool(), false);
        QCOMPARE(results[0][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
        QVERIFY(!results[0][2].toString().isEmpty());
        QCOMPARE(results[0][3].toDouble(), -1.0);
        QCOMPARE(results[0][4].value<QHostAddress>(), QHostAddress(QHostAddress::LocalHost));
    }

    void silentPeerTimesOutEachAttempt()
    {
        kbSilentListener silent;
        QVERIFY(silent.mPort != 0);
        // One retry at 300 ms makes two attempts, so the single report is due after roughly 600
        // ms, far inside the 10 second wait.
        cxQTcpSocketPlus probe(nullptr, 1, 300, QIODevice::ReadOnly);
        sxAttemptLog attempts(&probe);
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost("127.0.0.1", silent.mPort, nullptr, true);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 10000);
        QCOMPARE(attempts.mTargets.count(), 2);
        QCOMPARE(results[0][0].toBool(), false);
        QCOMPARE(results[0][2].toString(), QString("Connection timeout."));
        QCOMPARE(results[0][3].toDouble(), -1.0);
    }
};

// Sockets and queued calls need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_tcpProbe)
#include "tst_tcpProbe.moc"
