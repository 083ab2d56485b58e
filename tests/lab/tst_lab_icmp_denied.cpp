// lab-exec: --user nobody --ping-group closed
// The Ping and Traceroute+ tabs for an ordinary user without capabilities where the ping group
// range is closed: no ICMP socket of either kind opens, every request ends by its time-out, and
// the window says once why.
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "dialogs/cxStatusPopup.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbIcmpTabs.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QtTest>

class tst_lab_icmp_denied : public QObject
{
    Q_OBJECT

    static void verifyOneNotice()
    {
        QCOMPARE(cxStatusPopup::mxStack().size(), 1);
        QVERIFY(cxStatusPopup::mxStack().first()->isVisible());
        QVERIFY(cxStatusPopup::mxStack().first()->windowTitle().contains(
            "ICMP is not permitted for this user"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("TARGET_V4").isEmpty(), "runs inside the lab (lab.sh exec)");
        QVERIFY(kbTestApp::mxStart());
        const cxChecks_PingSends* engine = gApp.mThreadPingSendsTools->mxEngine();
        QVERIFY(!engine->mxIsIpv4Available() && !engine->mxIsIpv6Available());
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void pingTimesOut()
    {
        QVERIFY(kbIcmpTabs::mxPing(
            kbIcmpTabs::mxLabEnv("TARGET_V4") + "," + kbIcmpTabs::mxLabEnv("TARGET_V6"), 2, 0.5));
        for (int row = 0; row < 2; ++row) {
            const QString transcript = kbIcmpTabs::mxPingTranscript(row);
            QCOMPARE(transcript.count("Request timed out.<BR>"), 2);
            QVERIFY2(transcript.contains("2 packets sent, 0 received, 100%  packet loss."),
                     qPrintable(transcript));
            QCOMPARE(kbIcmpTabs::mxPingCell(row, 4), QString("100"));
        }
        verifyOneNotice();
    }

    // No hop answers, so the trace walks up to its hop limit.
    void traceWalksToTheHopLimit_data() { kbIcmpTabs::mxAddFamilyRows(); }
    void traceWalksToTheHopLimit()
    {
        QFETCH(QString, family);
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_" + family), 1, 3, 0.5));
        QCOMPARE(kbIcmpTabs::mxHopRows(),
                 (QStringList{"1. No response from host", "2. No response from host",
                              "3. No response from host", "--  Hop count limit reached."}));
        verifyOneNotice();
    }

    // Closed by the user, the notice is gone and later runs do not bring it back.
    void noticeComesOnce()
    {
        cxStatusPopup::mxStack().first()->close();
        QTRY_VERIFY(cxStatusPopup::mxStack().isEmpty());
        QVERIFY(kbIcmpTabs::mxPing(kbIcmpTabs::mxLabEnv("TARGET_V4"), 1, 0.5));
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_V6"), 1, 1, 0.5));
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
    }
};

QTEST_MAIN(tst_lab_icmp_denied)
#include "tst_lab_icmp_denied.moc"
