/*
 * Checks the figures worked out from round trips and the text in which ping and traceroute show
 * them. Helper run() feeds times to cxPingStatistics one by one, summary() turns the record into
 * counts, and hop() wraps those for a trace row; the results go through cxPingTranscript for HTML
 * lines and cxTraceHopResult for table cells. Expected strings are compared to the last space and
 * tag, so a change of wording has to be made here too.
 */
#include "gui/cxPingTranscript.h"
#include "gui/cxRoundTripText.h"
#include "gui/cxTraceHopResult.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingStatistics.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {
// pxSent must be at least 1: the index fields hold the zero-based number of the last request, so 3
// sent gives 2, while 0 would wrap the unsigned one.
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

// The counts of a ping run of pxSent requests with replies in pxTimes.
sxPingSummary summary(const QList<double>& pxTimes, int pxSent)
{
    // The number sent is passed on its own, since lost requests leave no round trip behind to be
    // counted.
    return cxPingStatistics::mxSummary(run(pxTimes, pxSent), pxSent);
}

// A traced hop after pxSent probes with replies in pxTimes; the newest as pxLast says.
sxTraceHop hop(const QString& pxResponder, const QList<double>& pxTimes, int pxSent,
               sxTraceHop::eLast pxLast, double pxLastMs)
{
    // mKind keeps its default here; the fault case in hopResults sets it itself.
    sxTraceHop result;
    result.mResponder = pxResponder;
    result.mCounts = summary(pxTimes, pxSent);
    result.mLast = pxLast;
    result.mLastMs = pxLastMs;
    return result;
}

sxPingSample reply(const QString& pxName, double pxMs)
{
    sxPingSample sample;
    sample.mAnswered = true;
    // Samples hold microseconds, and fractions matter: 0.9996 ms becomes 999.6, and cut to 999 it
    // would show as 0.999.
    sample.mRoundTripUs = pxMs * 1000.0;
    sample.mTtl = 62;
    sample.mBytes = 32;
    sample.mSource = "10.0.0.1";
    sample.mSourceName = pxName;
    return sample;
}
}

class tst_icmp_statistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finalValues_data()
    {
        // The five expected texts are average, minimum, maximum, loss in percent and standard
        // deviation.
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("expected");
        // The deviation divides by the number of replies: the squares 100, 100 and 0 over 3 give
        // 66.7, whose root is 8.16. Dividing by one less would give 10.00. The times are out of
        // order, so minimum and maximum cannot be just first and last.
        QTest::newRow("10/20/30") << QList<double>{10.0, 30.0, 20.0} << 3
                                  << QStringList{"20.0", "10.0", "30.0", "0", "8.16"};
        QTest::newRow("3 of 4") << QList<double>{1.0, 1.0, 1.0} << 4
                                << QStringList{"1.0", "1.0", "1.0", "25", "0.00"};
        QTest::newRow("loopback") << QList<double>{0.025, 0.049, 0.037} << 3
                                  << QStringList{"0.037", "0.025", "0.049", "0", "0.01"};
        // With no replies the average is 0.0, minimum and maximum are -1.0 for no value, and the
        // deviation is left empty.
        QTest::newRow("none of 4") << QList<double>{} << 4
                                   << QStringList{"0.0", "-1.0", "-1.0", "100", ""};
        // Halves round up, 2.25 to 2.3, and the loss is rounded to a whole number: 2 of 3 is 66.7,
        // shown as 67.
        QTest::newRow("1 of 3 rounds") << QList<double>{2.25} << 3
                                       << QStringList{"2.3", "2.3", "2.3", "67", "0.00"};
        // Round trips far from zero and close to each other keep their spread.
        QTest::newRow("slow and steady") << QList<double>{3000.1, 3000.2, 3000.3} << 3
                                         << QStringList{"3000.2", "3000.1", "3000.3", "0", "0.08"};
        // The whole of a run of "Rounds:" 0 fits the counters.
        QTest::newRow("longest run") << QList<double>{5.0} << 2147483647
                                     << QStringList{"5.0", "5.0", "5.0", "100", "0.00"};
    }
    // In the longest run the loss reads 100 although one reply came, because the share lost rounds
    // up to it.
    void finalValues()
    {
        QFETCH(QList<double>, times);
        QFETCH(int, sent);
        QTEST(cxPingTranscript::mxFinalValues(summary(times, sent)), "expected");
    }

    // A lost request says why: its ICMP type, or for one that was not sent, the system's cause.
    void lostRequestLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sendError");
        QTest::addColumn<QString>("line");
        // A lost request whose type is still EchoReply had no error reported for it, and so counts
        // as timed out.
        QTest::newRow("timed out") << int(cxIcmpProtocol::EchoReply) << 0 << "Request timed out.<BR>";
        QTest::newRow("unreachable") << int(cxIcmpProtocol::Unreachable) << 0 << "Destination unreachable.<BR>";
        // Error 0 means that no cause is known, which has a general text of its own.
        QTest::newRow("not sent, cause unknown") << int(cxIcmpProtocol::SendFailed) << 0
                                                 << "Destination not valid in its context.<BR>";
        QTest::newRow("local firewall") << int(cxIcmpProtocol::SendFailed) << EPERM
                                        << "Not sent: a firewall on this machine refused the request.<BR>";
        QTest::newRow("no route to the network") << int(cxIcmpProtocol::SendFailed) << ENETUNREACH
                                                 << "Not sent: this machine has no route to the network.<BR>";
        QTest::newRow("no route to the host") << int(cxIcmpProtocol::SendFailed) << EHOSTUNREACH
                                              << "Not sent: this machine has no route to the host.<BR>";
        // Causes without their own wording show the system's message. It is fetched at run time,
        // as it differs between C libraries and locales.
        QTest::newRow("other cause") << int(cxIcmpProtocol::SendFailed) << EMSGSIZE
                                     << "Not sent: " + QString::fromLocal8Bit(std::strerror(EMSGSIZE)) + ".<BR>";
    }
    void lostRequestLines()
    {
        QFETCH(int, type);
        QFETCH(int, sendError);
        QFETCH(QString, line);
        // mAnswered is left at its default; type and send error alone choose the line.
        sxPingSample tLost;
        tLost.mIcmpType = quint8(type);
        tLost.mSendError = sendError;
        QCOMPARE(cxPingTranscript::mxErrorLine(tLost), line);
    }

    // Under 1 ms three decimals, from 1 ms on one, wherever a round trip is shown.
    void roundTripTexts_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("loopback") << 0.042 << "0.042";
        QTest::newRow("under a microsecond") << 0.0004 << "0.000";
        // The number of decimals is chosen before rounding: 0.9996 is under 1 and keeps three,
        // giving 1.000, while exactly 1 gives 1.0.
        QTest::newRow("rounds up to 1 ms") << 0.9996 << "1.000";
        QTest::newRow("1 ms") << 1.0 << "1.0";
        QTest::newRow("WAN") << 12.34 << "12.3";
        // 0 and -1 are below 1 too but take one decimal; three are for values above 0.
        QTest::newRow("nothing counted") << 0.0 << "0.0";
        QTest::newRow("no value") << -1.0 << "-1.0";
    }
    void roundTripTexts()
    {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QCOMPARE(cxRoundTripText::mxMs(ms), text);
        // The sample has no source name, so the address stands alone, without parentheses.
        QCOMPARE(cxPingTranscript::mxReplyLine(reply(QString(), ms)),
                 "Reply from 10.0.0.1: bytes=32 TTL=62 time=" + text + "ms <BR>");
        // Cells 6 to 8 are the last, minimum and maximum time, all equal after a single reply.
        QCOMPARE(cxTraceHopResult::mxCells(hop("10.0.0.1", {ms}, 1, sxTraceHop::eLast_Reply, ms))
                     .mid(6, 3),
                 (QStringList{text, text, text}));
    }

    void statisticsText()
    {
        QCOMPARE(cxPingTranscript::mxStatisticsText("target", summary({10.0, 20.0, 30.0}, 4)),
                 QString("<b><span style='color:#707070;'>Ping statistics for target</span></b>"
                         "<br>4 packets sent, 3 received, 25%  packet loss.<BR>Approximate round"
                         " trip times:<BR>Minimum=10.0ms, Maximum=30.0ms, Average=20.0ms,"
                         " StdDev=8.16ms<BR><BR>"));
        // Without replies the whole block of round trip times is left out, not filled with zeros.
        QCOMPARE(cxPingTranscript::mxStatisticsText("target", summary({}, 4)),
                 QString("<b><span style='color:#707070;'>Ping statistics for target</span></b>"
                         "<br>4 packets sent, 0 received, 100%  packet loss.<BR><BR>"));
    }

    void linesEscapeOutsideText()
    {
        // Host names, resolver messages and reverse names come from outside and end up in HTML, so
        // their angle brackets must arrive escaped.
        QCOMPARE(cxPingTranscript::mxStartLine("a<b>", "10.0.0.1", 32),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging a&lt;b&gt; (10.0.0.1) "
                         " with 32 bytes of data:</B><P>"));
        // When the host was given as its address, the address is not repeated in parentheses.
        QCOMPARE(cxPingTranscript::mxStartLine("10.0.0.1", "10.0.0.1", 32),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging 10.0.0.1 with 32 bytes"
                         " of data:</B><P>"));
        QCOMPARE(cxPingTranscript::mxResolverErrorLine("x<y", "Host <not> found"),
                 QString("<img src=:r/img/info_12.png>&nbsp; <B>Pinging x&lt;y:</B><P>Resolver"
                         " error: Host &lt;not&gt; found<BR>"));
        QCOMPARE(cxPingTranscript::mxReplyLine(reply("r1.lab<", 0.25)),
                 QString("Reply from r1.lab&lt; (10.0.0.1): bytes=32 TTL=62 time=0.250ms <BR>"));
    }

    void hopResults()
    {
        const QList<double> times{4.0, 6.0};
        // The cells are responder, loss, average, an empty one, sent, received, last, minimum,
        // maximum and deviation. 1 of 3 lost is 33%, and 4 and 6 lie 1 from their mean of 5.
        QCOMPARE(cxTraceHopResult::mxCells(hop("10.0.1.1", times, 3, sxTraceHop::eLast_Reply, 6.0)),
                 (QStringList{"10.0.1.1", "33%", "5.0", "", "3", "2", "6.0", "4.0", "6.0",
                              "1.00"}));
        // The last cell follows the newest probe, not the counts: -- after a timeout and -1.0
        // after another kind of answer, with earlier replies still in the other cells.
        QCOMPARE(cxTraceHopResult::mxCells(hop("10.0.1.1", times, 3, sxTraceHop::eLast_TimedOut, 0.0)).at(6),
                 QString("--"));
        QCOMPARE(cxTraceHopResult::mxCells(hop("10.0.1.1", times, 3, sxTraceHop::eLast_Other, 0.0)).at(6),
                 QString("-1.0"));
        // A hop that has not answered at all leaves the time cells blank, so even the -- of a
        // timeout is not shown.
        QCOMPARE(cxTraceHopResult::mxCells(hop(QString(), {}, 2, sxTraceHop::eLast_TimedOut, 0)),
                 (QStringList{"No response from host", "100%", "0.0", "", "2", "0", "", "", "",
                              ""}));
        sxTraceHop fault;
        fault.mKind = sxTraceHop::eFault;
        fault.mText = "x";
        // A fault puts its text in the first cell and still returns ten cells, to match the width
        // of the other rows.
        QCOMPARE(cxTraceHopResult::mxCells(fault),
                 (QStringList{"Error: x", "", "", "", "", "", "", "", "", ""}));
    }
};

// Nothing here creates a widget, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_icmp_statistics)
#include "tst_icmp_statistics.moc"
