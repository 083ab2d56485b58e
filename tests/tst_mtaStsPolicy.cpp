// The pure parts of the MTA-STS check: the TXT record and the policy file read by their
// grammar (LF lines as valid as CRLF), the mx patterns matched by one label, and the verdicts
// the check draws from a record, a fetch and the MX hosts.
#include "tools/cxMailFindings.h"
#include "tools/cxMtaStsJudge.h"
#include "tools/cxMtaStsPolicy.h"

#include <QtTest>

namespace {
// A valid policy with CRLF line ends, one exact and one wildcard mx pattern, and a max_age of
// seven days (7 * 86400 = 604800). Rows below derive variants by replacing "enforce", "604800" or
// the line ends in a copy, so each of these values must stay spelled as it is here, or the
// replacement silently does nothing.
const QByteArray kGood = "version: STSv1\r\nmode: enforce\r\nmx: mx1.example.net\r\nmx: *.example.org\r\nmax_age: 604800\r\n";

// Builds the result of a fetch that worked: status 200 with the given body and media type. mError
// is left alone, so a test of a failed fetch has to set it afterwards.
sxMtaStsFetch fetched(const QByteArray& pxBody, const QString& pxType = QStringLiteral("text/plain"))
{
    sxMtaStsFetch tFetch;
    tFetch.mUrl = QStringLiteral("https://mta-sts.example.net/.well-known/mta-sts.txt");
    tFetch.mStatus = 200;
    tFetch.mContentType = pxType;
    tFetch.mBody = pxBody;
    return tFetch;
}
} // namespace

// Table-driven tests: Qt Test runs each slot once per row of the _data slot with the same name.
// The first three pairs test the readers of cxMtaStsPolicy one at a time, while the last sends
// record, fetch and hosts through cxMtaStsJudge and looks at the overall verdict. Texts are
// compared by a fragment, so a message may be reworded as long as the expected words remain.
class tst_mtaStsPolicy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsAreRead_data()
    {
        // The two expectations are independent: a text can be recognised as an MTA-STS record and
        // still be faulty. A text that is not recognised has a fault too, one that names the
        // expected "v=STSv1".
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sts");    // an MTA-STS record at all
        QTest::addColumn<QString>("fault"); // a word of the fault; empty: valid
        QTest::newRow("valid") << "v=STSv1; id=20160831085700Z;" << true << "";
        QTest::newRow("no final separator, blanks") << "v=STSv1 ;\tid=abc" << true << "";
        QTest::newRow("an extension") << "v=STSv1; id=1; ext.x-y=value!" << true << "";
        QTest::newRow("no id") << "v=STSv1;" << true << "no id";
        QTest::newRow("version alone") << "v=STSv1" << true << "no id";
        // 33 characters is one more than the longest id allowed.
        QTest::newRow("id too long") << "v=STSv1; id=" + QString(33, 'a') << true << "1 to 32";
        QTest::newRow("id with a dash") << "v=STSv1; id=2016-08-31" << true << "1 to 32";
        // The doubled semicolon leaves an empty field between the version and the id, which is a
        // fault. The single semicolon at the end of the first row is not.
        QTest::newRow("an empty field") << "v=STSv1;; id=1" << true << "name=value";
        // Comparing only the beginning with "v=STSv1" would wrongly take this for a record, so the
        // version has to end where its field ends.
        QTest::newRow("version glued to more") << "v=STSv10; id=1" << false << "v=STSv1";
        QTest::newRow("blanks around =") << "v = STSv1; id=1" << false << "v=STSv1";
        QTest::newRow("an SPF record") << "v=spf1 -all" << false << "v=STSv1";
    }
    void recordsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, sts);
        QFETCH(QString, fault);
        QCOMPARE(cxMtaStsPolicy::mxIsStsRecord(text), sts);
        const QString tFault = cxMtaStsPolicy::mxRecordFault(text);
        // An empty expectation needs its own branch because contains("") is true for every string,
        // so a valid row would pass whatever fault was reported.
        QVERIFY2(fault.isEmpty() ? tFault.isEmpty() : tFault.contains(fault), qPrintable(tFault));
    }

    void policiesAreRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("maxAge");
        QTest::addColumn<QStringList>("mx");
        QTest::addColumn<QString>("fault"); // a word of the first fault; empty: valid
        // Both patterns of kGood in the order of the file; the comparison of lists depends on that
        // order.
        const QStringList tMx{"mx1.example.net", "*.example.org"};
        QTest::newRow("CRLF") << kGood << "enforce" << qint64(604800) << tMx << "";
        // The replacement works in place, so it is made on a copy of the constant.
        QTest::newRow("LF lines are valid") << QByteArray(kGood).replace("\r\n", "\n") << "enforce" << qint64(604800) << tMx << "";
        QTest::newRow("no final line end, blanks after values")
            << QByteArray("version: STSv1 \nmode:testing\t\nmax_age:86400\nmx: a.example") << "testing" << qint64(86400)
            << QStringList{"a.example"} << "";
        // The first mode, "testing", wins over the later "enforce", and the unknown foo_bar is no
        // fault. The mx field is the exception to the rule on repeats: in kGood both of its lines
        // are kept.
        QTest::newRow("extensions ignored, first of a repeated field counts")
            << QByteArray("version: STSv1\nmode: testing\nmode: enforce\nfoo_bar: any value\nmax_age: 1\nmx: a.example\n")
            << "testing" << qint64(1) << QStringList{"a.example"} << "";
        QTest::newRow("mode none needs no mx") << QByteArray("version: STSv1\nmode: none\nmax_age: 0\n") << "none"
                                               << qint64(0) << QStringList{} << "";
        // Unlike mode none in the row before, enforce has to name at least one mx pattern.
        QTest::newRow("mode enforce without mx") << QByteArray("version: STSv1\nmode: enforce\nmax_age: 60\n") << "enforce"
                                                 << qint64(60) << QStringList{} << "no mx pattern";
        QTest::newRow("no version") << QByteArray("mode: enforce\nmax_age: 60\nmx: a.example\n") << "enforce"
                                    << qint64(60) << QStringList{"a.example"} << "no version";
        QTest::newRow("another version") << QByteArray("version: STSv2\nmode: enforce\nmax_age: 60\nmx: a.example\n")
                                         << "enforce" << qint64(60) << QStringList{"a.example"} << "not \"STSv1\"";
        // "Version" counts as an unknown field and is passed over, so the fault is a missing
        // version, not a wrong one.
        QTest::newRow("field names are case-sensitive")
            << QByteArray("Version: STSv1\nmode: enforce\nmax_age: 60\nmx: a.example\n") << "enforce" << qint64(60)
            << QStringList{"a.example"} << "no version";
        // The value is kept as written even though it is faulty, which lets the caller show what
        // the policy said.
        QTest::newRow("unknown mode") << QByteArray("version: STSv1\nmode: Enforce\nmax_age: 60\nmx: a.example\n")
                                      << "Enforce" << qint64(60) << QStringList{"a.example"} << "none of enforce";
        // One second above 31557600, which is 365.25 days of 86400 seconds. The number is still
        // readable, so it is kept beside the fault.
        QTest::newRow("max_age over a year") << QByteArray("version: STSv1\nmode: enforce\nmax_age: 31557601\nmx: a.example\n")
                                             << "enforce" << qint64(31557601) << QStringList{"a.example"} << "more than a year";
        // The value would fit into a qint64, but it has too many digits for the grammar. It is
        // therefore not read at all and maxAge stays at -1, the mark of no value.
        QTest::newRow("max_age of 11 digits") << QByteArray("version: STSv1\nmode: enforce\nmax_age: 99999999999\nmx: a.example\n")
                                              << "enforce" << qint64(-1) << QStringList{"a.example"} << "not a number";
        // The -1 expected here is again the mark of no value, not a reading of the "-5" in the
        // text.
        QTest::newRow("max_age negative") << QByteArray("version: STSv1\nmode: enforce\nmax_age: -5\nmx: a.example\n")
                                          << "enforce" << qint64(-1) << QStringList{"a.example"} << "not a number";
        // A star is only valid as the whole first label. The faulty pattern stays in the list all
        // the same.
        QTest::newRow("wildcard inside a pattern")
            << QByteArray("version: STSv1\nmode: enforce\nmax_age: 60\nmx: mx.*.example\n") << "enforce" << qint64(60)
            << QStringList{"mx.*.example"} << "mx pattern";
        // A bad line is reported by its number, counted from 1, and reading goes on: max_age and
        // mx are still found. The mode is lost with its line, but the line fault has to come first
        // in the list.
        QTest::newRow("a line without colon") << QByteArray("version: STSv1\nmode enforce\nmax_age: 60\nmx: a.example\n")
                                              << "" << qint64(60) << QStringList{"a.example"} << "line 2";
        QTest::newRow("a bare CR inside a value")
            << QByteArray("version: STSv1\rmode: enforce\nmax_age: 60\nmx: a.example\n") << "" << qint64(60)
            << QStringList{"a.example"} << "line 1";
        QTest::newRow("an HTML page") << QByteArray("<html><body>Not found</body></html>") << "" << qint64(-1)
                                      << QStringList{} << "line 1";
        QTest::newRow("empty") << QByteArray() << "" << qint64(-1) << QStringList{} << "no version";
    }
    void policiesAreRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, mode);
        QFETCH(qint64, maxAge);
        QFETCH(QStringList, mx);
        QFETCH(QString, fault);
        const sxMtaStsPolicy tPolicy = cxMtaStsPolicy::mxRead(body);
        // The values are compared in faulty rows too, which pins down that reading continues after
        // a fault.
        QCOMPARE(tPolicy.mMode, mode);
        QCOMPARE(tPolicy.mMaxAge, maxAge);
        QCOMPARE(tPolicy.mMx, mx);
        // Only the first fault is compared, so the order in which mxRead reports them matters,
        // while further faults may follow. The list is tested for being empty before first(),
        // which must not be called on an empty list.
        if (fault.isEmpty())
            QVERIFY2(tPolicy.mFaults.isEmpty(), qPrintable(tPolicy.mFaults.join(" | ")));
        else
            QVERIFY2(!tPolicy.mFaults.isEmpty() && tPolicy.mFaults.first().contains(fault),
                     qPrintable(tPolicy.mFaults.join(" | ")));
    }

    void patternsMatchOneLabel_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("covers");
        QTest::newRow("same name") << "mx1.example.net" << "mx1.example.net" << true;
        // Case and a final dot are ignored on both sides, since DNS names are equal without regard
        // to either.
        QTest::newRow("case and final dots") << "MX1.Example.NET." << "mx1.example.net." << true;
        QTest::newRow("another name") << "mx1.example.net" << "mx2.example.net" << false;
        QTest::newRow("wildcard, one label") << "*.example.net" << "mx1.example.net" << true;
        QTest::newRow("wildcard, two labels") << "*.example.net" << "a.mx1.example.net" << false;
        QTest::newRow("wildcard, the parent itself") << "*.example.net" << "example.net" << false;
        // "mx1.anexample.net" ends in "example.net", so the comparison has to include the dot
        // before the parent name.
        QTest::newRow("wildcard, a longer parent label") << "*.example.net" << "mx1.anexample.net" << false;
        // Without its final dot the pattern is as empty as the host. Two empty names are equal but
        // must not count as a match.
        QTest::newRow("no empty host") << "." << "" << false;
    }
    void patternsMatchOneLabel()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, host);
        QFETCH(bool, covers);
        QCOMPARE(cxMtaStsPolicy::mxCovers(pattern, host), covers);
    }

    // Each verdict of the check, from the record, the fetch and the MX hosts alone.
    void verdicts_data()
    {
        // The inputs come in the order of the check: the TXT lookup, the fetch, then the MX hosts.
        // "verdict" is the overall result, "says" a fragment that has to appear in one of the
        // findings.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("dnsFailure");
        QTest::addColumn<QString>("fetchError");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("says");
        // The SPF record comes first, so the judge has to pick the MTA-STS record out of the
        // domain's other TXT records and must not count them.
        const QStringList tRecord{"v=spf1 -all", "v=STSv1; id=2027"};
        // The first host is matched by the exact pattern of kGood, the second only by its
        // wildcard.
        const QStringList tHosts{"mx1.example.net", "mx9.example.org"};
        QTest::newRow("covered") << tRecord << "" << "" << kGood << "text/plain" << tHosts << "OK"
                                 << "covers mx1.example.net, mx9.example.org";
        QTest::newRow("testing mode") << tRecord << "" << "" << QByteArray(kGood).replace("enforce", "testing")
                                      << "text/plain" << tHosts << "OK" << "deliver anyway";
        // The wildcard stands for one label, and "a.b" is two. A single uncovered host makes the
        // verdict a Problem, although mx1 is covered.
        QTest::newRow("an MX not covered") << tRecord << "" << "" << kGood << "text/plain"
                                           << QStringList{"mx1.example.net", "a.b.example.org"} << "Problem"
                                           << "a.b.example.org matches none";
        QTest::newRow("no record") << QStringList{"v=spf1 -all"} << "" << "" << QByteArray() << "" << tHosts
                                   << "Not checked" << "publishes no policy";
        // The list of texts is empty here as well, but a failed lookup proves nothing about the
        // record, so the finding has to name the failure instead of saying that no policy is
        // published.
        QTest::newRow("TXT unreadable") << QStringList{} << "SERVFAIL" << "" << QByteArray() << "" << tHosts
                                        << "Not checked" << "SERVFAIL";
        // Each record is valid by itself and the policy is good; their number alone makes the
        // Problem.
        QTest::newRow("two records") << QStringList{"v=STSv1; id=1", "v=STSv1; id=2"} << "" << "" << kGood
                                     << "text/plain" << tHosts << "Problem" << "2 MTA-STS records";
        QTest::newRow("record without id") << QStringList{"v=STSv1;"} << "" << "" << kGood << "text/plain" << tHosts
                                           << "Problem" << "no id";
        // The fetch still carries status 200 from fetched(), so the error text alone has to mark
        // it as failed.
        QTest::newRow("record without policy") << tRecord << "" << "the server answered HTTP 404" << QByteArray()
                                               << "" << tHosts << "Problem" << "brings none";
        QTest::newRow("another media type") << tRecord << "" << "" << kGood << "text/html" << tHosts << "Warning"
                                            << "text/html";
        // 300 seconds is valid by the grammar but below the 86400 of a day, hence a Warning and no
        // Problem.
        QTest::newRow("short max_age") << tRecord << "" << "" << QByteArray(kGood).replace("604800", "300")
                                       << "text/plain" << tHosts << "Warning" << "less than a day";
        QTest::newRow("mode none") << tRecord << "" << "" << QByteArray("version: STSv1\nmode: none\nmax_age: 86400\n")
                                   << "text/plain" << tHosts << "Warning" << "protects nothing";
        QTest::newRow("a broken policy") << tRecord << "" << "" << QByteArray("version: STSv1\nmax_age: 86400\n")
                                         << "text/plain" << tHosts << "Problem" << "no mode";
    }
    void verdicts()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, dnsFailure);
        QFETCH(QString, fetchError);
        QFETCH(QByteArray, body);
        QFETCH(QString, type);
        QFETCH(QStringList, hosts);
        QFETCH(QString, verdict);
        QFETCH(QString, says);
        sxMtaStsFetch tFetch = fetched(body, type);
        // Has to be set before the judge runs, as fetched() only describes a fetch that succeeded.
        tFetch.mError = fetchError;
        const sxMailFindings tFindings = cxMtaStsJudge::mxJudge(QStringLiteral("example.net."), texts, dnsFailure, tFetch, hosts);
        QStringList tTexts;
        for (const sxMailFinding& tFinding : tFindings) {
            // A failing QCOMPARE returns from the slot, so one finding under another topic ends
            // the row here.
            QCOMPARE(tFinding.mTopic, QStringLiteral("MTA-STS"));
            tTexts << tFinding.mText;
        }
        // The overall verdict is drawn from all findings together, so one that is worse than
        // expected shows up even if the expected text is there.
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tFindings)), verdict);
        QVERIFY2(tTexts.join(" | ").contains(says), qPrintable(tTexts.join(" | ")));
    }
};

// No widgets or fonts are needed, so the tests run without a GUI application. The moc file is
// included after the class because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(tst_mtaStsPolicy)
#include "tst_mtaStsPolicy.moc"
