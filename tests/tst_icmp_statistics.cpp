#include "icmp/cxPingStatistics.h"
#include "icmp/cxPingTranscript.h"
#include "icmp/cxTraceHopResult.h"

#include <QtTest>

namespace {
sxPingStruct run(const QList<double>& pxTimes, int pxSent)
{
    sxPingStruct record;
    record.mHost = "target";
    record.mLastRequestIndex = pxSent - 1;
    record.mRequestIndex = quint32(pxSent - 1);
    for (double t : pxTimes)
        cxPingStatistics::mxAddRoundTrip(record, t);
    return record;
}
}

class tst_icmp_statistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finalValues_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("10/20/30") << QList<double>{10.0, 30.0, 20.0} << 3
                                  << QStringList{"20.0", "10.0", "30.0", "0", "8.16"};
        QTest::newRow("3 of 4") << QList<double>{1.0, 1.0, 1.0} << 4
                                << QStringList{"1.0", "1.0", "1.0", "25", "0.00"};
        QTest::newRow("none of 4") << QList<double>{} << 4
                                   << QStringList{"0.0", "-1.0", "-1.0", "100", ""};
        QTest::newRow("1 of 3 rounds") << QList<double>{2.25} << 3
                                       << QStringList{"2.3", "2.3", "2.3", "67", "0.00"};
        // The whole of a run of "Rounds:" 0 fits the counters.
        QTest::newRow("longest run") << QList<double>{5.0} << 2147483647
                                     << QStringList{"5.0", "5.0", "5.0", "100", "0.00"};
    }
    void finalValues()
    {
        QFETCH(QList<double>, times);
        QFETCH(int, sent);
        QTEST(cxPingTranscript::mxFinalValues(run(times, sent)), "expected");
    }

    void statisticsText()
    {
        QCOMPARE(cxPingTranscript::mxStatisticsText(run({10.0, 20.0, 30.0}, 4)),
                 QString("<b><span style='color:#707070;'>Ping statistics for target</span></b>"
                         "<br>4 packets sent, 3 received, 25%  packet loss.<BR>Approximate round"
                         " trip times:<BR>Minimum=10.0ms, Maximum=30.0ms, Average=20.0ms,"
                         " StdDev=8.16ms<BR><BR>"));
        QCOMPARE(cxPingTranscript::mxStatisticsText(run({}, 4)),
                 QString("<b><span style='color:#707070;'>Ping statistics for target</span></b>"
                         "<br>4 packets sent, 0 received, 100%  packet loss.<BR><BR>"));
    }

    void linesEscapeOutsideText()
    {
        sxPingStruct record;
        record.mHost = "a<b>";
        record.mBytes = 32;
        QCOMPARE(cxPingTranscript::mxStartLine(record, "10.0.0.1"),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging a&lt;b&gt; (10.0.0.1) "
                         " with 32 bytes of data:</B><P>"));
        record.mHost = "10.0.0.1";
        QCOMPARE(cxPingTranscript::mxStartLine(record, "10.0.0.1"),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging 10.0.0.1 with 32 bytes"
                         " of data:</B><P>"));
        QCOMPARE(cxPingTranscript::mxResolverErrorLine("x<y", "Host <not> found"),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging x&lt;y:</B><P>Resolver"
                         " error: Host &lt;not&gt; found<BR>"));
        record.mResolvedName = "r1.lab<";
        QCOMPARE(cxPingTranscript::mxReplyLine(record, "10.0.0.1", 32, 62, 0.25),
                 QString("Reply from r1.lab&lt; (10.0.0.1): bytes=32 TTL=62 time=0.3ms <BR>"));
    }

    void hopResults()
    {
        sxPingStruct hop = run({4.0, 6.0}, 3);
        QCOMPARE(cxTraceHopResult::mxStatistics(hop, "10.0.1.1", true, 11, 6.0),
                 (QStringList{"10.0.1.1", "33%", "5.0", "", "3", "2", "6.0", "4.0", "6.0",
                              "1.00"}));
        QCOMPARE(cxTraceHopResult::mxStatistics(hop, "10.0.1.1", false, 11, 0.0).at(6),
                 QString("--"));
        QCOMPARE(cxTraceHopResult::mxStatistics(hop, "10.0.1.1", true, 12, 0.0).at(6),
                 QString("-1.0"));
        const sxPingStruct silent = run({}, 2);
        QCOMPARE(cxTraceHopResult::mxStatistics(silent, "No response from host", false, 11, 0),
                 (QStringList{"No response from host", "100%", "0.0", "", "2", "0", "", "", "",
                              ""}));
        QCOMPARE(cxTraceHopResult::mxMessage("x"),
                 (QStringList{"x", "", "", "", "", "", "", "", "", ""}));
    }
};

QTEST_GUILESS_MAIN(tst_icmp_statistics)
#include "tst_icmp_statistics.moc"
