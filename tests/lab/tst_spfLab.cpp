// SPF against the lab's spf.test zone: check_host() for given senders, case by case as RFC 7208
// decides them, and the record's checks (lookup and void counts, all, ptr, the MX addresses).
#include "tools/cxMailDns.h"
#include "tools/cxSpfEvaluator.h"

#include <QtTest>

namespace {

// Names are passed without the KB_LAB_ prefix, so lab("SPF_ZONE") reads KB_LAB_SPF_ZONE. A
// variable that is not set gives an empty string, which initTestCase() relies on to detect a run
// outside the lab.
QString lab(const char* pxName)
{
    return qEnvironmentVariable((QByteArray("KB_LAB_") + pxName).constData());
}

// The address stands in for the name as well, so failure texts and the connection point at the
// same server. The 3000 ms limit keeps a silent server from holding up a row for long.
sxDnsQuestion labServer()
{
    sxDnsQuestion server;
    server.mServerName = lab("DNS_V4");
    server.mServerAddress = lab("DNS_V4");
    server.mTimeoutMs = 3000;
    return server;
}

// Turns a short label into a full name: with the zone spf.test, "mx10" becomes "mx10.spf.test".
// The expected texts in the tables spell out spf.test, so another zone name would need them
// changed too.
QString spf(const QString& pxName)
{
    return pxName + QLatin1Char('.') + lab("SPF_ZONE");
}

// Renders findings one per line as "Level text", without a trailing newline. checkRecord() passes
// a single finding to get just its line, and the whole list for the failure message.
QString levels(const sxMailFindings& pxFindings)
{
    QStringList out;
    for (const sxMailFinding& finding : pxFindings) {
        // mLevel is used as the index, so the order here must follow the values of the enum, 0 for
        // Ok up to 3 for Problem. A new level needs an entry, or the read goes past the end.
        static const char* const names[] = {"Ok", "Info", "Warning", "Problem"};
        // Both values go into one arg() call, which replaces in a single pass, so a "%1" or "%2"
        // inside a finding's text stays as it is.
        out << QStringLiteral("%1 %2").arg(QLatin1String(names[finding.mLevel]), finding.mText);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Two table-driven tests cover the two entry points of cxSpfEvaluator: mxCheckHost() decides for
// one sender, mxCheckRecord() judges the record itself and counts its lookups. The remaining tests
// look at the explanation of a fail, the layout of the tree and the reuse of answers. They all ask
// the lab's DNS server, so the expected values hold only together with the records in its zone.
class tst_spfLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() makes Qt Test skip the whole class, so no test asks a server
        // whose address is empty.
        if (lab("PREFIX").isEmpty())
            QSKIP("runs inside the lab (lab/lab.sh exec STATE client ...)");
    }

    void checkHost_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("reason"); // a part of the reason
        // Compared exactly, also for rows that end early in an error.
        QTest::addColumn<int>("lookups");
        QTest::newRow("ip4 in the network") << "pass" << "198.51.100.7" << "" << "pass" << "ip4:198.51.100.0/25" << 0;
        QTest::newRow("ip4 outside: -all") << "pass" << "198.51.100.200" << "" << "fail" << "\"-all\"" << 0;
        QTest::newRow("ip6 in the network") << "pass" << "2001:db8:aaaa::99" << "" << "pass" << "ip6:" << 0;
        QTest::newRow("IPv4-mapped counts as IPv4") << "pass" << "::ffff:198.51.100.7" << "" << "pass" << "ip4:" << 0;
        QTest::newRow("strings joined without blanks") << "multi" << "198.51.100.7" << "" << "pass" << "ip4:198.51.100.7" << 0;
        QTest::newRow("two records: permerror") << "two" << "198.51.100.1" << "" << "permerror" << "2 SPF records" << 0;
        QTest::newRow("no record: none") << "none" << "198.51.100.1" << "" << "none" << "no SPF record" << 0;
        QTest::newRow("no such name: none") << "missing" << "198.51.100.1" << "" << "none" << "no SPF record" << 0;
        // 300 does not fit in an octet, so the bad term is reported before any lookup is made.
        QTest::newRow("syntax: permerror") << "syntax" << "198.51.100.1" << "" << "permerror" << "198.51.100.300" << 0;
        QTest::newRow("a, IPv4") << "a" << "198.51.100.10" << "" << "pass" << "\"a\"" << 1;
        QTest::newRow("a, IPv6") << "a" << "2001:db8:aaaa::10" << "" << "pass" << "\"a\"" << 1;
        QTest::newRow("a, other address") << "a" << "198.51.100.11" << "" << "fail" << "-all" << 1;
        // The "a" rows show a.spf.test at 198.51.100.10. With /24 only the first three octets
        // count, so .77 matches too.
        QTest::newRow("a with a prefix length") << "cidr" << "198.51.100.77" << "" << "pass" << "a:a.spf.test/24" << 1;
        QTest::newRow("mx, first host") << "mx" << "198.51.100.20" << "" << "pass" << "mail.mx.spf.test" << 1;
        QTest::newRow("mx, IPv6 host") << "mx" << "2001:db8:aaaa::21" << "" << "pass" << "backup.mx.spf.test" << 1;
        // Finding the addresses of the ten hosts does not add to the count: the mx term costs one
        // lookup, even when the match is the host h10.
        QTest::newRow("ten MX hosts: one lookup") << "mx10" << "198.51.100.10" << "" << "pass" << "h10.spf.test" << 1;
        QTest::newRow("eleven MX hosts: permerror") << "mx11" << "198.51.100.1" << "" << "permerror" << "11 MX hosts" << 1;
        QTest::newRow("include passes") << "include" << "198.51.100.30" << "" << "pass" << "passes at target.spf.test" << 1;
        // The included record's fail only means that the include term does not match. Evaluation
        // goes on in the outer record and ends at its ~all.
        QTest::newRow("include's fail is no match") << "include" << "198.51.100.31" << "" << "softfail" << "~all" << 1;
        // The reason cites the section of RFC 7208 that decides the case: 5.2 for include here,
        // 6.1 for redirect below.
        QTest::newRow("include without record: permerror") << "include-none" << "198.51.100.1" << "" << "permerror" << "5.2" << 1;
        QTest::newRow("redirect") << "redirect" << "198.51.100.7" << "" << "pass" << "ip4:" << 1;
        QTest::newRow("redirect to no record: permerror") << "redirect-none" << "198.51.100.7" << "" << "permerror" << "6.1" << 1;
        // The lookup that breaks the limit is counted as well, hence 11 and not 10. Nothing but
        // this limit ends the loop in mxCheckHost().
        QTest::newRow("include loop ends at the limit") << "loop1" << "198.51.100.1" << "" << "permerror" << "more than 10 DNS lookups" << 11;
        QTest::newRow("ten lookups are allowed") << "ten" << "198.51.100.40" << "" << "pass" << "ip4:198.51.100.40" << 10;
        QTest::newRow("eleven are a permerror") << "eleven" << "198.51.100.40" << "" << "permerror" << "more than 10 DNS lookups, at \"a:h11.spf.test\"" << 11;
        // A void lookup is one that finds no records. Such lookups also count as ordinary ones, so
        // the rows expect 2 and 3.
        QTest::newRow("two void lookups are allowed") << "voids2" << "198.51.100.40" << "" << "pass" << "ip4:" << 2;
        QTest::newRow("a third is a permerror") << "voids3" << "198.51.100.40" << "" << "permerror" << "more than 2 void lookups" << 3;
        QTest::newRow("macros: RFC 7208 7.4") << "macro" << "198.51.100.50" << "strong-bad" << "pass" << "50.100.51.198.strong._spf.macro.spf.test exists" << 1;
        QTest::newRow("macros: another local part") << "macro" << "198.51.100.50" << "weak" << "fail" << "-all" << 1;
        QTest::newRow("DNS refused: temperror") << "temp" << "198.51.100.1" << "" << "temperror" << "outside.invalid" << 1;
        QTest::newRow("ptr, validated name") << "ptr" << "203.0.113.25" << "" << "pass" << "mx1.kitebox.test" << 1;
        QTest::newRow("ptr, no name") << "ptr" << "203.0.113.99" << "" << "fail" << "-all" << 1;
        QTest::newRow("+all") << "plusall" << "192.0.2.200" << "" << "pass" << "+all" << 0;
    }
    void checkHost()
    {
        QFETCH(QString, domain);
        QFETCH(QString, ip);
        QFETCH(QString, local);
        QFETCH(QString, result);
        QFETCH(QString, reason);
        QFETCH(int, lookups);
        // A new object for each row, so a row does not lean on answers an earlier row fetched.
        cxMailDns dns(labServer());
        sxSpfSender sender;
        sender.mIp = QHostAddress(ip);
        sender.mLocalPart = local;
        sender.mDomain = spf(domain);
        sender.mHelo = QStringLiteral("client.example");
        const sxSpfVerdict verdict = cxSpfEvaluator(dns).mxCheckHost(sender);
        // Result, reason and tree together, so that a failed row shows how the verdict came about.
        const QString seen = sxSpfVerdict::mxResultName(verdict.mResult) + QStringLiteral(" — ") + verdict.mReason
                             + QLatin1Char('\n') + verdict.mTree.join(QLatin1Char('\n'));
        QVERIFY2(sxSpfVerdict::mxResultName(verdict.mResult) == result, qPrintable(seen));
        // Only a part has to match: an empty reason in the table would accept anything.
        QVERIFY2(verdict.mReason.contains(reason), qPrintable(seen));
        QVERIFY2(verdict.mLookups == lookups, qPrintable(QStringLiteral("%1 lookups\n").arg(verdict.mLookups) + seen));
    }

    // exp= of a failing record: fetched, expanded with the sender's macros; not for a pass.
    void explanationOfAFail()
    {
        cxMailDns dns(labServer());
        sxSpfSender sender;
        sender.mIp = QHostAddress(QStringLiteral("198.51.100.99"));
        sender.mDomain = spf(QStringLiteral("exp"));
        const sxSpfVerdict verdict = cxSpfEvaluator(dns).mxCheckHost(sender);
        QCOMPARE(sxSpfVerdict::mxResultName(verdict.mResult), QStringLiteral("fail"));
        QCOMPARE(verdict.mExplanation,
                 QStringLiteral("198.51.100.99 is not one of %1's designated mail servers.").arg(sender.mDomain));
    }

    // An empty mx list leaves out the check of MX addresses, so those rows expect no finding about
    // them.
    void checkRecord_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("mx");
        QTest::addColumn<int>("lookups");
        QTest::addColumn<QStringList>("findings"); // each "Level part-of-text", in order of the findings
        QTest::newRow("8 of 10: ip4, ip6, all, exp and MX hosts count none")
            << "count8" << QStringList() << 8 << QStringList{"Ok 8 of 10 DNS lookups (RFC 7208 4.6.4)"};
        QTest::newRow("over the limit")
            << "eleven" << QStringList() << 11 << QStringList{"Problem 11 DNS lookups, the limit is 10 (RFC 7208 4.6.4)"};
        // The same record costs mxCheckHost() 11 lookups. Here the count stays at 2, because the
        // loop is reported as a finding instead of being followed to the limit.
        QTest::newRow("a loop of includes")
            << "loop1" << QStringList() << 2 << QStringList{"Problem permerror: ", "Ok 2 of 10", "Problem loop1.spf.test includes itself"};
        QTest::newRow("two void lookups")
            << "voids2" << QStringList() << 2 << QStringList{"Ok 2 of 10"};
        // Where mxCheckHost() ends in a permerror, the record check counts on and gives a warning.
        QTest::newRow("three void lookups")
            << "voids3" << QStringList() << 3 << QStringList{"Ok 3 of 10", "Warning 3 void lookups, the limit is 2"};
        QTest::newRow("eleven MX hosts")
            << "mx11" << QStringList() << 1 << QStringList{"Ok 1 of 10", "Problem \"mx\" at mx11.spf.test names 11 MX hosts, the limit is 10"};
        QTest::newRow("+all") << "plusall" << QStringList() << 0 << QStringList{"Ok 0 of 10", "Problem \"+all\""};
        QTest::newRow("?all") << "queryall" << QStringList() << 0 << QStringList{"Ok 0 of 10", "Warning \"?all\""};
        QTest::newRow("ptr") << "ptr" << QStringList() << 1 << QStringList{"Ok 1 of 10", "Warning \"ptr:kitebox.test\""};
        // No "of 10" finding is expected: with two records there is none to count.
        QTest::newRow("two records") << "two" << QStringList() << 0 << QStringList{"Problem permerror: two.spf.test has 2 SPF records"};
        QTest::newRow("no record") << "none" << QStringList() << 0 << QStringList{"Warning No SPF record"};
        QTest::newRow("MX addresses: one may not send")
            << "mx" << QStringList{"198.51.100.20", "2001:db8:aaaa::21", "198.51.100.22"} << 1
            << QStringList{"Ok 1 of 10", "Warning MX 198.51.100.22 may not send for the domain: fail"};
        QTest::newRow("MX addresses: every one may send")
            << "mx" << QStringList{"198.51.100.20", "2001:db8:aaaa::21"} << 1
            << QStringList{"Ok 1 of 10", "Ok Every MX address may send"};
    }
    void checkRecord()
    {
        QFETCH(QString, domain);
        QFETCH(QStringList, mx);
        QFETCH(int, lookups);
        QFETCH(QStringList, findings);
        cxMailDns dns(labServer());
        QVector<QHostAddress> addresses;
        for (const QString& address : mx)
            addresses << QHostAddress(address);
        const sxSpfVerdict verdict = cxSpfEvaluator(dns).mxCheckRecord(spf(domain), addresses);
        const QString seen = levels(verdict.mFindings) + QLatin1Char('\n') + verdict.mTree.join(QLatin1Char('\n'));
        QVERIFY2(verdict.mLookups == lookups, qPrintable(QStringLiteral("%1 lookups\n").arg(verdict.mLookups) + seen));
        // The sizes must agree before the loop, as at(i) needs a valid index. This also catches a
        // finding the table does not expect.
        QVERIFY2(verdict.mFindings.size() == findings.size(), qPrintable(seen));
        // Compared by position and by the start of the line, so a row may leave off the end of a
        // long text but not its level.
        for (int i = 0; i < findings.size(); ++i)
            QVERIFY2(levels({verdict.mFindings.at(i)}).startsWith(findings.at(i)), qPrintable(seen));
    }

    // The tree names each term with the lookups it took, includes indented below theirs.
    void treeCountsPerTerm()
    {
        cxMailDns dns(labServer());
        const sxSpfVerdict verdict = cxSpfEvaluator(dns).mxCheckRecord(spf(QStringLiteral("count8")), {});
        const QString tree = verdict.mTree.join(QLatin1Char('\n'));
        // The line breaks on both sides pin the whole line: two blanks of indent for a term of the
        // top record, and nothing after the count.
        QVERIFY2(tree.contains(QStringLiteral("\n  mx:mx10.spf.test — 1 DNS lookup\n")), qPrintable(tree));
        QVERIFY2(tree.contains(QStringLiteral("\n  include:nested.spf.test — 4 DNS lookups\n    nested.spf.test: v=spf1")), qPrintable(tree));
        // The line ends right after the term, so a term without lookups shows no count.
        QVERIFY2(tree.contains(QStringLiteral("\n  ip4:198.51.100.0/24\n")), qPrintable(tree));
    }

    // Each question is asked once per run, however many checks ask it.
    void questionsAskedOnce()
    {
        // Both checks must share this object, since it holds the answers and the counter.
        cxMailDns dns(labServer());
        cxSpfEvaluator evaluator(dns);
        evaluator.mxCheckRecord(spf(QStringLiteral("nested")), {});
        const int first = dns.mxQuestionsAsked();
        evaluator.mxCheckRecord(spf(QStringLiteral("nested")), {});
        QCOMPARE(dns.mxQuestionsAsked(), first);
        // Cancelling comes last because later questions fail at once. The unchanged counter shows
        // that the one for h9 was not sent.
        dns.mxCancel();
        QCOMPARE(dns.mxAsk(spf(QStringLiteral("h9")), QStringLiteral("A")).mStatus, sxMailDnsReply::eStatus_Failure);
        QCOMPARE(dns.mxQuestionsAsked(), first);
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_spfLab)
#include "tst_spfLab.moc"
