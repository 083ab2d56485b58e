// lab-exec: --user nobody --ping-group open
// The Ping and Traceroute+ tabs for an ordinary user without capabilities, where the ping group
// range lets everyone open ICMP datagram sockets: the engine falls back to them.
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "gui/cxQMainWindow.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbIcmpTabs.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QTreeView>
#include <QtTest>

namespace {
QString hopCell(int pxRow, int pxColumn)
{
    const auto* tree = gApp.mMainWindow->findChild<QTreeView*>("uxTools_Trace_QTreeView");
    return tree->model()->index(pxRow, pxColumn).data().toString();
}
} // namespace

class tst_lab_icmp_user : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("TARGET_V4").isEmpty(), "runs inside the lab (lab.sh exec)");
        QVERIFY(kbTestApp::mxStart());
        const cxChecks_PingSends* engine = gApp.mThreadPingSendsTools->mxEngine();
        QVERIFY(engine->mxIsIpv4Datagram() && engine->mxIsIpv6Datagram());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // Both families report the TTL or hop limit the reply arrived with.
    void pingGetsRepliesWithTtl()
    {
        QVERIFY(kbIcmpTabs::mxPing(
            kbIcmpTabs::mxLabEnv("TARGET_V4") + "," + kbIcmpTabs::mxLabEnv("TARGET_V6"), 3, 2));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(kbIcmpTabs::mxRepliesWithTtl(row, kbIcmpTabs::mxTargetReplyTtl()), 3);
            QCOMPARE(kbIcmpTabs::mxPingCell(row, 4), QString("0"));
            // The average is a measured time; over these links it may round to 0.0.
            bool measured = false;
            QVERIFY2(kbIcmpTabs::mxPingCell(row, 1).toDouble(&measured) >= 0.0 && measured,
                     qPrintable(kbIcmpTabs::mxPingCell(row, 1)));
        }
    }

    void traceShowsEveryHop_data() { kbIcmpTabs::mxAddFamilyRows(); }
    void traceShowsEveryHop()
    {
        QFETCH(QString, family);
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToTarget(family));
        // Router reports come from the error queue, replies from the socket: either way a hop's
        // times run from the probe's send to the arrival, never backwards.
        for (int row = 0; row < 3; ++row)
            QVERIFY2(!hopCell(row, 8).startsWith('-') && hopCell(row, 8).toDouble() >= 0.0,
                     qPrintable(hopCell(row, 8)));
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("UNREACHABLE_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToUnreachable(family));
    }

    // The kernel hands every router report on a datagram socket to that socket's next send as
    // well (the report itself waits on the error queue). Probes without pause keep reports and
    // sends overlapping; none may end the route as a send failure, and a ping beside an
    // unreachable destination must lose nothing.
    void reportsOfEarlierRequestsLeaveLaterSendsAlone()
    {
        for (const QString family : {"V4", "V6"}) {
            QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_" + family), 10, 30, 2, 0));
            QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToTarget(family));
        }
        QVERIFY(kbIcmpTabs::mxPing(kbIcmpTabs::mxLabEnv("UNREACHABLE_V4") + ","
                                       + kbIcmpTabs::mxLabEnv("TARGET_V4") + ","
                                       + kbIcmpTabs::mxLabEnv("UNREACHABLE_V6") + ","
                                       + kbIcmpTabs::mxLabEnv("TARGET_V6"),
                                   20, 2, 0));
        for (const int row : {1, 3}) {
            QCOMPARE(kbIcmpTabs::mxPingCell(row, 0), kbIcmpTabs::mxLabEnv(row == 1 ? "TARGET_V4" : "TARGET_V6"));
            QCOMPARE(kbIcmpTabs::mxPingCell(row, 4), QString("0"));
        }
    }
};

QTEST_MAIN(tst_lab_icmp_user)
#include "tst_lab_icmp_user.moc"
