#include "lookups/cxHostLookupPool.h"
#include "app/cxMonitoringRecords.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxIcmpProtocol.h"
#include "kbEngineRecorder.h"
#include "kbFakeIcmpTransport.h"

#include <QtTest>

#include <netdb.h>

#include <memory>

// The ping and trace steps of the engine over a stand-in transport: each row names a route and
// what the run must report. No socket is opened and no name leaves the process, so this runs as
// any user; the real kernel paths are the lab's tests.
class tst_engineTables : public QObject
{
    Q_OBJECT
    kbFakeIcmpTransport* mTransport = nullptr; // owned by mEngine
    std::unique_ptr<kbEngineRecorder> mRecorder;
    std::unique_ptr<cxChecks_PingSends> mEngine;

    // Names resolve to nothing: the resolver's answer, without asking one.
    static sxResolverAnswer noSuchName(const sxResolverQuery&)
    {
        sxResolverAnswer answer;
        answer.mGaiError = EAI_NONAME;
        answer.mGaiErrorText = "Name or service not known";
        return answer;
    }

    void makeEngine(const QStringList& pxRouters, kbFakeIcmpTransport::eEnd pxEnd, bool pxFailSends,
                    bool pxHoldAnswers)
    {
        mRecorder = std::make_unique<kbEngineRecorder>();
        sxEngineLinks links;
        links.mReportReceiver = mRecorder.get();
        links.mBaseIdentifier = 0x1200;
        links.mLookups = new cxHostLookupPool(nullptr, 1);
        links.mLookups->mxSetResolver(&noSuchName);
        links.mMakeTransport = [&](asio::io_context&) -> std::unique_ptr<cxIcmpTransport> {
            auto transport = std::make_unique<kbFakeIcmpTransport>();
            transport->mRouters = pxRouters;
            transport->mEnd = pxEnd;
            transport->mFailSends = pxFailSends;
            transport->mHoldAnswers = pxHoldAnswers;
            mTransport = transport.get();
            return transport;
        };
        mEngine = std::make_unique<cxChecks_PingSends>(false, std::move(links));
        mRecorder->mxAttach(mEngine.get());
    }

    // The first column of each hop's latest result, in hop order.
    QStringList reportedHops() const
    {
        QStringList texts;
        for (const kbEngineRecorder::sxCall& call : mRecorder->mxCalls("mxTraceResults_ToGui")) {
            const int hop = call.mArgs[1].toInt();
            while (texts.size() <= hop)
                texts << QString();
            texts[hop] = call.mArgs[2].toStringList().value(0);
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The types of the engine's queued calls, as start-up registers them.
        qRegisterMetaType<cxCheckItemStruct*>("cxCheckItemStruct*");
        qRegisterMetaType<sxPingStruct*>("sxPingStruct*");
        qRegisterMetaType<cxMicroTime>("cxMicroTime");
        qRegisterMetaType<QHostInfo>("QHostInfo");
        qRegisterMetaType<QList<double>>("QList<double>");
    }
    void cleanup()
    {
        mEngine.reset();
        mRecorder.reset();
        mTransport = nullptr;
    }

    void traceRoutes_data()
    {
        using namespace cxIcmpProtocol;
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("routers");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("failSends");
        QTest::addColumn<int>("maxHops");
        QTest::addColumn<QStringList>("hopTexts");
        QTest::addColumn<int>("finalHop");  // -1: the trace ends without a final hop
        QTest::addColumn<int>("finalType");
        QTest::addColumn<QString>("infoText"); // an info row the trace must show, if any

        const QStringList two{"192.0.2.1", "192.0.2.2"};
        QTest::newRow("three answering hops")
            << "198.51.100.7" << two << int(kbFakeIcmpTransport::eEnd_Answers) << false << 30
            << QStringList{"192.0.2.1", "192.0.2.2", "198.51.100.7"} << 3 << int(FinalReached)
            << QString();
        QTest::newRow("max hops 2")
            << "198.51.100.7" << QStringList{"192.0.2.1", "192.0.2.2", "192.0.2.3"}
            << int(kbFakeIcmpTransport::eEnd_Answers) << false << 2
            << QStringList{"192.0.2.1", "192.0.2.2"} << 2 << int(FinalHopLimit) << QString();
        QTest::newRow("silent hop")
            << "198.51.100.7" << QStringList{"192.0.2.1", ""}
            << int(kbFakeIcmpTransport::eEnd_Answers) << false << 30
            << QStringList{"192.0.2.1", "No response from host", "198.51.100.7"} << 3
            << int(FinalReached) << QString();
        QTest::newRow("unreachable")
            << "198.51.100.7" << two << int(kbFakeIcmpTransport::eEnd_Unreachable) << false << 30
            << QStringList{"192.0.2.1", "192.0.2.2",
                           "Destination host unreachable\nreported by 192.0.2.2"}
            << 3 << int(FinalUnreachable) << QString();
        QTest::newRow("send failure")
            << "198.51.100.7" << two << int(kbFakeIcmpTransport::eEnd_Answers) << true << 30
            << QStringList{"Destination specified is not valid."} << 1 << int(FinalSendFailed)
            << QString();
        QTest::newRow("unresolvable name")
            << "nowhere.test" << two << int(kbFakeIcmpTransport::eEnd_Answers) << false << 30
            << QStringList{} << -1 << 0
            << "The DNS Name 'nowhere.test' could not be resolved to an IP address.";
    }
    void traceRoutes()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, routers);
        QFETCH(int, end);
        QFETCH(bool, failSends);
        QFETCH(int, maxHops);
        QFETCH(QStringList, hopTexts);
        QFETCH(int, finalHop);
        QFETCH(int, finalType);
        QFETCH(QString, infoText);
        makeEngine(routers, kbFakeIcmpTransport::eEnd(end), failSends, false);

        // A silent hop times out after 50 ms of the engine's own clock.
        mRecorder->mxTrace(host, 1, maxHops, 50, 10);
        if (finalHop < 0) {
            QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxCalls("mxTraceAppendInfoRow").isEmpty()
                                         && mRecorder->mxCalls("mxTraceAppendInfoRow")
                                                .last().mArgs[2].toString() == infoText,
                                     10000);
            QVERIFY(mTransport->mSent.isEmpty());
            QVERIFY(mRecorder->mxCalls("mxTraceMarkFinalHop").isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(mRecorder->mxCalls("mxTraceComplete").size(), 1, 10000);
        QCOMPARE(reportedHops(), hopTexts);
        const kbEngineRecorder::sxCall mark = mRecorder->mxCalls("mxTraceMarkFinalHop").last();
        QCOMPARE(mark.mArgs, (QVariantList{finalHop, finalType}));
        // Hop n goes out with TTL n + 1, and each hop once (one round).
        QCOMPARE(mTransport->mSent.size(), hopTexts.size());
        for (int hop = 0; hop < mTransport->mSent.size(); ++hop)
            QCOMPARE(mTransport->mSent.at(hop).mTtl, hop + 1);
    }

    void pingRuns_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("failSends");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("line");  // the transcript line of every round
        QTest::addColumn<QString>("loss");  // the loss among the final values

        QTest::newRow("answered") << "198.51.100.7" << int(kbFakeIcmpTransport::eEnd_Answers)
                                  << false << 3 << "Reply from 198.51.100.7: bytes=32 TTL=64" << "0";
        QTest::newRow("unreachable") << "198.51.100.7"
                                     << int(kbFakeIcmpTransport::eEnd_Unreachable) << false << 2
                                     << "Destination unreachable.<BR>" << "100";
        QTest::newRow("send failure") << "198.51.100.7" << int(kbFakeIcmpTransport::eEnd_Answers)
                                      << true << 2 << "Destination not valid in its context.<BR>"
                                      << "100";
        QTest::newRow("silent") << "198.51.100.7" << int(kbFakeIcmpTransport::eEnd_Silent) << false
                                << 2 << "Request timed out.<BR>" << "100";
        QTest::newRow("unresolvable name")
            << "nowhere.test" << int(kbFakeIcmpTransport::eEnd_Answers) << false << 2
            << "Resolver error: Host not found" << "?";
    }
    void pingRuns()
    {
        QFETCH(QString, host);
        QFETCH(int, end);
        QFETCH(bool, failSends);
        QFETCH(int, rounds);
        QFETCH(QString, line);
        QFETCH(QString, loss);
        makeEngine({"192.0.2.1"}, kbFakeIcmpTransport::eEnd(end), failSends, false);

        mRecorder->mxPing(host, rounds, 32, 50, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal(host).isEmpty(), 10000);
        QCOMPARE(mRecorder->mxPingFinal(host).value(3), loss);
        const QStringList texts = mRecorder->mxPingTexts(host);
        const bool resolved = loss != "?";
        QVERIFY2(texts.filter(line).size() == (resolved ? rounds : 1), qPrintable(texts.join("\n")));
        QCOMPARE(mTransport->mSent.size(), resolved ? rounds : 0);
        for (const kbFakeIcmpTransport::sxSent& sent : mTransport->mSent)
            QCOMPARE(sent.mTtl, -1);
    }

    // An answer that comes after its request has timed out is no reply any more.
    void lateReplyIsDropped()
    {
        makeEngine({}, kbFakeIcmpTransport::eEnd_Answers, false, true);
        mRecorder->mxPing("198.51.100.7", 1, 32, 50, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("198.51.100.7").isEmpty(), 10000);
        QCOMPARE(mTransport->mHeld.size(), 1);
        mTransport->mxReleaseHeld();
        // The released answer's queued call runs before this one.
        bool delivered = false;
        QMetaObject::invokeMethod(this, [&] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);
        const QStringList texts = mRecorder->mxPingTexts("198.51.100.7");
        QCOMPARE(texts.filter("Reply from").size(), 0);
        QCOMPARE(texts.filter("Request timed out.").size(), 1);
        QCOMPARE(mRecorder->mxPingFinal("198.51.100.7").value(3), QString("100"));
    }

    // A cancelled run ends after its current request and still sends its final values: the
    // cancel comes while the first request's answer is held back.
    void cancelledRunEnds()
    {
        makeEngine({}, kbFakeIcmpTransport::eEnd_Answers, false, true);
        mRecorder->mxPing("198.51.100.7", 1000000, 32, 2000, 20);
        QTRY_VERIFY_WITH_TIMEOUT(mTransport->mHeld.size() == 1 && mRecorder->mxPingId("198.51.100.7") != 0,
                                 10000);
        mRecorder->mxCancelPing(mRecorder->mxPingId("198.51.100.7"));
        bool cancelled = false; // queued after the cancel, so run after it
        QMetaObject::invokeMethod(this, [&] { cancelled = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(cancelled);
        mTransport->mxReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("198.51.100.7").isEmpty(), 10000);
        const QStringList texts = mRecorder->mxPingTexts("198.51.100.7");
        QCOMPARE(texts.filter("Reply from").size(), 1);
        QCOMPARE(mTransport->mSent.size(), 1);
        QVERIFY2(texts.last().contains("1 packets sent, 1 received"), qPrintable(texts.last()));
    }
};

QTEST_GUILESS_MAIN(tst_engineTables)
#include "tst_engineTables.moc"
