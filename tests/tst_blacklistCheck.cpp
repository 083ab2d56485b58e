// The DNS blacklist check where no name server can be reached (the test runs with loopback
// only): every query fails, so every zone ends offline after its retry.
#include "lookups/cxHostLookupPool.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"

#include <QPointer>
#include <QtTest>

namespace {
// One signal of the check with its own copy of the report, so a test can still read it after the
// check object is gone.
struct sxReport
{
    QString kind; // "progress", "finished" or the error of a failed check
    sxBlacklistCheckReport report;
    // "zone entry outcome reason" of every result, in the report's order
    QStringList results() const
    {
        QStringList lines;
        // The outcome is the index into the literal: 0 gives L, 1 gives N and 2 gives O. The
        // letters therefore follow the order of the enumerators, and a zone without an answer has
        // to read O.
        for (const sxBlacklistZoneResult& result : report.results)
            lines.append(result.zone + ' ' + result.entry + ' ' + "LNO"[result.outcome] + ' ' + result.reason);
        return lines;
    }
};

// Records every report of one check.
class cxReports : public QObject
{
public:
    // Construct it before mxStart() or mxCancel(), since some tests read a report right after
    // those calls return. With this object as the context of the connections, a check that
    // outlives the recorder no longer writes to its list.
    explicit cxReports(cxToolCheckBase_DnsBlackList* pxCheck)
    {
        connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Progress, this,
                [this](const sxBlacklistCheckReport& r) { mReports.append({"progress", r}); });
        connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Finished, this,
                [this](const sxBlacklistCheckReport& r) { mReports.append({"finished", r}); });
        // The error text becomes the kind, so one comparison shows both that the check failed and
        // with which message.
        connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Failed, this,
                [this](const sxBlacklistCheckReport& r, const QString& e) { mReports.append({e, r}); });
    }
    QList<sxReport> mReports;
};
} // namespace

class tst_blacklistCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A queued signal can carry a QHostInfo only once the type is registered; Qt Test runs this
    // before the first test.
    void initTestCase() { qRegisterMetaType<QHostInfo>(); }

    // The prefix is the reversed address with a closing dot, so a zone name can follow directly:
    // 4.3.2.1. and zone.test give 4.3.2.1.zone.test.
    void queryPrefix_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("IPv4") << "1.2.3.4" << "4.3.2.1.";
        QTest::newRow("IPv4 test address") << "127.0.0.2" << "2.0.0.127.";
        // The octets are reversed, not the characters: 100 stays 100 and does not become 001.
        QTest::newRow("IPv4 extremes") << "255.0.10.100" << "100.10.0.255.";
        QTest::newRow("IPv6 nibbles, zeros kept, lower case")
            << "2001:DB8::AB:1"
            << "1.0.0.0.b.a.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.";
        QTest::newRow("IPv6 loopback") << "::1"
                                       << "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.";
    }
    void queryPrefix()
    {
        QFETCH(QString, address);
        QFETCH(QString, prefix);
        QCOMPARE(cxToolCheckBase_DnsBlackList::mxQueryPrefix(QHostAddress(address)), prefix);
    }

    void noZonesIsAnError()
    {
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, nullptr, "192.0.2.1", {}, 10000, 1, 0, true);
        cxReports reports(check);
        QPointer<cxToolCheckBase_DnsBlackList> alive(check);
        check->mxStart();
        // Compared without waiting: the failure has to be reported before mxStart() returns.
        QCOMPARE(reports.mReports.size(), 1);
        QCOMPARE(reports.mReports.at(0).kind, QString("Error: No Black List server hosts provided."));
        QCOMPARE(reports.mReports.at(0).report.host, QString("192.0.2.1"));
        QVERIFY(reports.mReports.at(0).report.addresses.isEmpty());
        // The object may outlive mxStart(), so this wait runs the event loop until the check has
        // deleted itself; the test does not delete it.
        QTRY_VERIFY(!alive);
    }

    void unresolvableHostIsAnError()
    {
        // A host name needs the pool for its lookup, while the tests with an address pass null.
        // Names under .invalid are reserved and do not resolve.
        cxHostLookupPool pool(nullptr, 2);
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, &pool, "no-such-host.invalid",
                                                       {"zone.test"}, 10000, 1, 0, true);
        // With progress reports switched on, the single report below also shows that none came
        // before the failure.
        check->mDetailedReporting = true;
        cxReports reports(check);
        check->mxStart();
        QTRY_COMPARE_WITH_TIMEOUT(reports.mReports.size(), 1, 30000);
        QCOMPARE(reports.mReports.at(0).kind,
                 QString("Error: Host 'no-such-host.invalid' could not be resolved."));
        QCOMPARE(reports.mReports.at(0).report.host, QString("no-such-host.invalid"));
        QVERIFY(reports.mReports.at(0).report.addresses.isEmpty());
    }

    // Every failing zone is retried once and then counted offline; progress keeps the order of
    // decision, the final lists are sorted, and the address host is never resolved.
    void unreachableZonesEndOffline()
    {
        // The zones are given in descending order, so that the order of decision (b, a) and the
        // sorted order (a, b) can be told apart.
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, nullptr, "192.0.2.7",
                                                       {"b.zone.test", "a.zone.test"}, 10000, 1, 0, true);
        check->mDetailedReporting = true;
        cxReports reports(check);
        QPointer<cxToolCheckBase_DnsBlackList> alive(check);
        check->mxStart();
        // Waiting for the end of the object, not for the third report, lets a surplus report
        // arrive and fail the count below.
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 90000);
        QCOMPARE(reports.mReports.size(), 3);
        QCOMPARE(reports.mReports.at(0).kind, QString("progress"));
        // Progress reports are cumulative: the first holds one zone, the second holds that zone
        // and the next.
        QCOMPARE(reports.mReports.at(0).results(), QStringList{"b.zone.test 192.0.2.7 O no answer"});
        QCOMPARE(reports.mReports.at(1).results(),
                 (QStringList{"b.zone.test 192.0.2.7 O no answer", "a.zone.test 192.0.2.7 O no answer"}));
        const sxReport& final = reports.mReports.at(2);
        QCOMPARE(final.kind, QString("finished"));
        QCOMPARE(final.results(), (QStringList{"a.zone.test 192.0.2.7 O no answer", "b.zone.test 192.0.2.7 O no answer"}));
        for (const sxBlacklistZoneResult& result : final.report.results) {
            QCOMPARE(int(result.cause), int(sxBlacklistZoneResult::eCause_NoAnswer));
            QVERIFY(result.answerA.isEmpty() && result.answerTxt.isEmpty());
        }
        QCOMPARE(final.report.host, QString("192.0.2.7"));
        // An address given as the host is not repeated here; it stands in the host field and as
        // the entry of the results.
        QVERIFY(final.report.addresses.isEmpty());
    }

    // Cancel ends the check at once with what is decided; the next zone, already queued, and
    // later answers report nothing more.
    void cancelReportsOnceWithTheDecidedZones()
    {
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, nullptr, "192.0.2.8",
                                                       {"one.zone.test", "two.zone.test", "three.zone.test"},
                                                       10000, 1, 0, true);
        check->mDetailedReporting = true;
        cxReports reports(check);
        // Connected after the recorder, because slots run in the order of connection. The other
        // way round, a final report sent from within mxCancel() would be recorded before the
        // progress that led to it.
        connect(check, &cxToolCheckBase_DnsBlackList::mxSig_Progress, check, [check] { check->mxCancel(); });
        QPointer<cxToolCheckBase_DnsBlackList> alive(check);
        check->mxStart();
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 30000); // gone, with its lookups: it can report no more
        // One progress and one final report. The two undecided zones are missing from the final
        // one; they are not counted as offline.
        QCOMPARE(reports.mReports.size(), 2);
        QCOMPARE(reports.mReports.last().kind, QString("finished"));
        QCOMPARE(reports.mReports.last().results(), QStringList{"one.zone.test 192.0.2.8 O no answer"});
    }

    // Without detailed reporting only the final report comes, its lists in the order decided.
    void plainReportingSendsOnlyTheFinal()
    {
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, nullptr, "192.0.2.6",
                                                       {"b.zone.test", "a.zone.test"}, 10000, 1, 0, true);
        // mDetailedReporting keeps its default here, and with it b stays before a in the final
        // report.
        cxReports reports(check);
        QPointer<cxToolCheckBase_DnsBlackList> alive(check);
        check->mxStart();
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 90000);
        QCOMPARE(reports.mReports.size(), 1);
        QCOMPARE(reports.mReports.at(0).kind, QString("finished"));
        QCOMPARE(reports.mReports.at(0).results(),
                 (QStringList{"b.zone.test 192.0.2.6 O no answer", "a.zone.test 192.0.2.6 O no answer"}));
    }

    void cancelBeforeStartReportsEmptyFinal()
    {
        auto* check = new cxToolCheckBase_DnsBlackList(nullptr, nullptr, "192.0.2.9", {"zone.test"},
                                                       10000, 1, 0, true);
        check->mDetailedReporting = true;
        cxReports reports(check);
        // No event loop runs between these calls and the comparison, so exactly one of the two has
        // to send the report. The later start must neither query the zone nor report again.
        check->mxCancel();
        check->mxStart();
        QCOMPARE(reports.mReports.size(), 1);
        QCOMPARE(reports.mReports.at(0).kind, QString("finished"));
        QVERIFY(reports.mReports.at(0).report.results.isEmpty());
    }
};

// The lookups and the QTRY waits need an event loop, which a QCoreApplication gives without a
// display.
QTEST_GUILESS_MAIN(tst_blacklistCheck)
#include "tst_blacklistCheck.moc"
