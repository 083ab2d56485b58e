#include "app/cxThread_Checks_PingSends_Tools.h"
#include "dialogs/cxStatusPopup.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxEngineEventDispatcher.h"
#include "kbEngineRecorder.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <asio/post.hpp>

#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

// The tools engine of the running program, pinging and tracing over loopback inside the test's
// own network namespace. Replies reach both engines' raw sockets; the monitoring engine hands the
// tools engine's replies over.
class tst_icmp_engine : public QObject
{
    Q_OBJECT
    kbEngineRecorder* mRecorder = nullptr;
    const bool mUnprivileged = qEnvironmentVariableIsSet("KB_ICMP_UNPRIVILEGED") || geteuid() != 0;

    static int count(const QStringList& pxTexts, const QString& pxPattern)
    {
        return pxTexts.filter(QRegularExpression(pxPattern)).size();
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
    void init()
    {
        if (mUnprivileged && QTest::currentTestFunction() != QLatin1String("withoutRawSockets"))
            KB_SKIP_OR_FAIL("needs raw ICMP sockets (root); the unprivileged case runs on its own");
        mRecorder->mCalls.clear();
    }

    void pingCountsEachReplyOnce_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ttl");
        QTest::newRow("ipv4") << "127.0.0.1" << "64";
        QTest::newRow("ipv6") << "::1" << "64"; // the hop limit, read beside the reply
    }
    void pingCountsEachReplyOnce()
    {
        QFETCH(QString, host);
        QFETCH(QString, ttl);
        mRecorder->mxPing(host, 4, 56);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal(host).isEmpty(), 20000);
        kbTestApp::mxDrainToolsEngine();
        const QStringList texts = mRecorder->mxPingTexts(host);
        QCOMPARE(texts.first(), "<img src=:r/img/info_12.png>&nbsp; <B>Pinging " + host
                                    + " with 56 bytes of data:</B><P>");
        // Our own requests to a local address come back to the raw socket first; they must
        // not end the request, and the second copy of each reply must not count again.
        QCOMPARE(count(texts, "^Reply from " + QRegularExpression::escape(host)
                                  + ": bytes=56 TTL=" + ttl + " time=(0\\.\\d{3}|[1-9]\\d*\\.\\d)ms <BR>$"),
                 4);
        QCOMPARE(texts.size(), 6);
        QVERIFY2(texts.last().contains("4 packets sent, 4 received, 0%  packet loss.<BR>"
                                       "Approximate round trip times:"),
                 qPrintable(texts.last()));
        QCOMPARE(mRecorder->mxPingFinal(host).at(3), QString("0"));
    }

    void concurrentRunsKeepTheirOwnReplies()
    {
        mRecorder->mxPing("127.0.0.1", 3);
        mRecorder->mxPing("127.0.0.2", 3);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty()
                                     && !mRecorder->mxPingFinal("127.0.0.2").isEmpty(),
                                 20000);
        QVERIFY(mRecorder->mxPingId("127.0.0.1") != mRecorder->mxPingId("127.0.0.2"));
        QCOMPARE(count(mRecorder->mxPingTexts("127.0.0.1"), "^Reply from 127.0.0.1:"), 3);
        QCOMPARE(count(mRecorder->mxPingTexts("127.0.0.2"), "^Reply from 127.0.0.2:"), 3);
    }

    // The reverse name in every reply line; an address without one (the lookup gives the
    // address back) is shown alone, as without Reverse DNS.
    void reverseNameInEveryReplyLine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named") << "127.0.0.1" << "localhost (127.0.0.1)";
        QTest::newRow("no name") << "127.0.0.2" << "127.0.0.2";
    }
    void reverseNameInEveryReplyLine()
    {
        QFETCH(QString, host);
        QFETCH(QString, shown);
        mRecorder->mxPing(host, 2, 32, 2000, 100, true);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal(host).isEmpty(), 20000);
        const QStringList texts = mRecorder->mxPingTexts(host);
        QCOMPARE(count(texts, "^Reply from " + QRegularExpression::escape(shown)
                                  + ": bytes=32 TTL=64"),
                 2);
    }

    void cancelEndsAfterTheRequestInFlight()
    {
        mRecorder->mxPing("127.0.0.1", 2147483647, 32, 2000, 200);
        QTRY_VERIFY_WITH_TIMEOUT(count(mRecorder->mxPingTexts("127.0.0.1"), "^Reply") >= 1, 20000);
        const int repliesBefore = count(mRecorder->mxPingTexts("127.0.0.1"), "^Reply");
        mRecorder->mxCancelPing(mRecorder->mxPingId("127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty(), 20000);
        kbTestApp::mxDrainToolsEngine();
        // Every request sent has its reply counted, the one in flight at the cancel too, and the
        // endless run has ended (which request is the last, tst_engineTables shows with an answer
        // held back).
        const QStringList texts = mRecorder->mxPingTexts("127.0.0.1");
        const int replies = count(texts, "^Reply");
        QVERIFY2(replies >= repliesBefore, qPrintable(texts.join('\n')));
        QVERIFY2(texts.last().contains(QString("%1 packets sent, %1 received").arg(replies)),
                 qPrintable(texts.last()));
        QCOMPARE(texts.size(), replies + 2); // nothing after the final values
    }

    void unresolvableNameGivesOneCall()
    {
        mRecorder->mxPing("nosuch.invalid", 4);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("nosuch.invalid").isEmpty(), 20000);
        kbTestApp::mxDrainToolsEngine();
        const auto calls = mRecorder->mxCalls("mxPingResults_ToGui");
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls[0].mArgs[4].toBool());
        QVERIFY2(calls[0].mArgs[2].toString().startsWith(
                     "<img src=:r/img/info_12.png>&nbsp; <B>Pinging nosuch.invalid:</B><P>"
                     "Resolver error: "),
                 qPrintable(calls[0].mArgs[2].toString()));
        QCOMPARE(calls[0].mArgs[3].toStringList(), (QStringList{"?", "?", "?", "?", "?"}));
    }

    // Handlers on the engine's thread that throw, a Qt event and an I/O handler, end only
    // themselves: the sockets stay open, the ping and trace queued behind them are answered.
    void engineOutlivesThrowingHandlers()
    {
        QMetaObject::invokeMethod(
            gApp.mThreadPingSendsTools->mxEngine(),
            [] {
                asio::post(*cxEngineEventDispatcher::mxIoServiceOfThisThread(),
                           [] { throw std::runtime_error("thrown by an I/O handler"); });
                throw std::runtime_error("thrown by a Qt event");
            },
            Qt::QueuedConnection);
        mRecorder->mxPing("127.0.0.1", 2);
        mRecorder->mxTrace("127.0.0.1", 1, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty()
                                     && !mRecorder->mxCalls("mxTraceComplete").isEmpty(),
                                 20000);
        QCOMPARE(count(mRecorder->mxPingTexts("127.0.0.1"), "^Reply from 127\\.0\\.0\\.1:"), 2);
        QCOMPARE(mRecorder->mxCalls("mxTraceMarkFinalHop").last().mArgs, (QVariantList{1, 0}));
    }

    void traceOfOneHop()
    {
        mRecorder->mxTrace("127.0.0.1", 3, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxCalls("mxTraceComplete").isEmpty(), 20000);
        kbTestApp::mxDrainToolsEngine();
        const quint16 traceId = quint16(mRecorder->mxCalls("mxTraceUpdateTraceId")[0].mArgs[0].toUInt());
        const auto results = mRecorder->mxCalls("mxTraceResults_ToGui");
        QCOMPARE(results.size(), 3);
        for (const auto& result : results) {
            QCOMPARE(result.mArgs[0].toUInt(), uint(traceId));
            QCOMPARE(result.mArgs[1].toUInt(), 0u);
            QCOMPARE(result.mArgs[2].toStringList().first(), QString("127.0.0.1"));
        }
        const QStringList hop = results.last().mArgs[2].toStringList();
        QCOMPARE(hop.at(1), QString("0%"));
        QCOMPARE(hop.mid(4, 2), (QStringList{"3", "3"}));
        // Average, minimum and maximum in ms, with three decimals under 1 ms and one from there
        // on; the average lies between the two.
        const QRegularExpression ms("^(0\\.\\d{3}|[1-9]\\d*\\.\\d)$");
        for (int field : {2, 7, 8})
            QVERIFY2(ms.match(hop.at(field)).hasMatch(), qPrintable(hop.join('|')));
        QVERIFY2(hop.at(7).toDouble() <= hop.at(2).toDouble()
                     && hop.at(2).toDouble() <= hop.at(8).toDouble(),
                 qPrintable(hop.join('|')));
        QCOMPARE(mRecorder->mxCalls("mxTraceMarkFinalHop").size(), 3);
        QCOMPARE(mRecorder->mxCalls("mxTraceMarkFinalHop").last().mArgs,
                 (QVariantList{1, 0}));
        QCOMPARE(mRecorder->mxCalls("mxTraceComplete").size(), 1);
        QCOMPARE(mRecorder->mxCalls("mxTraceComplete")[0].mArgs, (QVariantList{traceId, 1}));
    }

    void cancelledTraceStaysQuiet()
    {
        mRecorder->mxTrace("127.0.0.1", 2147483647, 30, 2000, 100);
        QTRY_VERIFY_WITH_TIMEOUT(mRecorder->mxCalls("mxTraceResults_ToGui").size() >= 2, 20000);
        mRecorder->mxCancelTrace(
            quint16(mRecorder->mxCalls("mxTraceUpdateTraceId")[0].mArgs[0].toUInt()));
        kbTestApp::mxDrainToolsEngine();
        const int before = mRecorder->mxCalls("mxTraceResults_ToGui").size();
        // A ping of three rounds on the same engine outlasts several of the trace's intervals.
        mRecorder->mxPing("127.0.0.1", 3);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty(), 20000);
        QCOMPARE(mRecorder->mxCalls("mxTraceResults_ToGui").size(), before);
        QVERIFY(mRecorder->mxCalls("mxTraceComplete").isEmpty());
    }

    void traceOfAnUnresolvableName()
    {
        mRecorder->mxTrace("nosuch.invalid", 3, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxCalls("mxTraceAppendInfoRow").isEmpty(), 20000);
        kbTestApp::mxDrainToolsEngine();
        QCOMPARE(mRecorder->mCalls.size(), 2);
        QCOMPARE(mRecorder->mCalls[0].mMethod, QString("mxTraceUpdateTraceId"));
        QCOMPARE(mRecorder->mCalls[1].mArgs.mid(1),
                 (QVariantList{0, "The DNS Name 'nosuch.invalid' could not be resolved to an IP"
                                  " address."}));
    }

    // Without the right to open ICMP sockets every request ends by its time-out and a trace
    // walks up to its hop limit. As root the case runs again in a child without privileges.
    void withoutRawSockets()
    {
        if (!mUnprivileged) {
            // A home the child's user can write: its quit saves the form history there.
            QTemporaryDir home;
            const passwd* nobody = getpwnam("nobody");
            QVERIFY(home.isValid() && nobody);
            QVERIFY(chown(qPrintable(home.path()), nobody->pw_uid, nobody->pw_gid) == 0);
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("KB_ICMP_UNPRIVILEGED", "1");
            env.insert("HOME", home.path());
            env.insert("XDG_DATA_HOME", home.path() + "/data");
            env.insert("XDG_CONFIG_HOME", home.path() + "/config");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                    "--inh-caps=-all", QCoreApplication::applicationFilePath(),
                                    "withoutRawSockets"});
            QVERIFY(child.waitForFinished(120000));
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        QVERIFY(!gApp.mThreadPingSendsTools->mxEngine()->mxIsIpv4Available());
        mRecorder->mxPing("127.0.0.1", 2, 32, 300, 100);
        mRecorder->mxTrace("127.0.0.1", 1, 2, 300, 100);
        QTRY_VERIFY_WITH_TIMEOUT(!mRecorder->mxPingFinal("127.0.0.1").isEmpty()
                                     && !mRecorder->mxCalls("mxTraceComplete").isEmpty(),
                                 20000);
        QCOMPARE(count(mRecorder->mxPingTexts("127.0.0.1"), "^Request timed out\\.<BR>$"), 2);
        QCOMPARE(mRecorder->mxPingFinal("127.0.0.1"),
                 (QStringList{"0.0", "-1.0", "-1.0", "100", ""}));
        const auto results = mRecorder->mxCalls("mxTraceResults_ToGui");
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].mArgs[2].toStringList(),
                 (QStringList{"No response from host", "100%", "0.0", "", "1", "0", "", "", "", ""}));
        QCOMPARE(mRecorder->mxCalls("mxTraceMarkFinalHop").last().mArgs, (QVariantList{2, 1}));
        QCOMPARE(mRecorder->mxCalls("mxTraceComplete").last().mArgs.at(1).toInt(), 2);

        // The tabs say once why their requests time out.
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_Ping_QLineEdit->setText("127.0.0.9");
        ui->uxTools_Ping_SubmitBtn->click();
        ui->uxTools_Trace_HostQLineEdit->setText("127.0.0.9");
        ui->uxTools_Trace_SubmitBtn->click();
        QCOMPARE(cxStatusPopup::mxStack().size(), 1);
        QVERIFY(cxStatusPopup::mxStack().first()->windowTitle().contains(
            "ICMP is not permitted for this user"));
    }
};

QTEST_MAIN(tst_icmp_engine)
#include "tst_icmp_engine.moc"
