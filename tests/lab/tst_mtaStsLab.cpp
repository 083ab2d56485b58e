// lab-exec: --trust-test-ca
// The MTA-STS check against the lab's policy domains (lab/dns/sts.test.zone) and policy hosts
// (lab/http-fixture.py --mta-sts): the record asked of the lab's name server, the policy file
// fetched over HTTPS as a sender fetches it, the verdict drawn. Each case is one verdict.
#include "tools/cxMailDns.h"
#include "tools/cxMailFindings.h"
#include "tools/cxMailQuestions.h"
#include "tools/cxMtaStsFetch.h"
#include "tools/cxMtaStsJudge.h"

#include <QNetworkAccessManager>
#include <QtTest>

class tst_mtaStsLab : public QObject
{
    Q_OBJECT
private:
    QNetworkAccessManager mManager;

    // The texts of the TXT records at pxName, each record's strings joined.
    QStringList txtTexts(const QString& pxName)
    {
        cxMailQuestions tQuestions(nullptr);
        tQuestions.mxNewRun(qEnvironmentVariable("KB_LAB_DNS_V4"), QString());
        QStringList tTexts;
        bool tDone = false;
        tQuestions.mxAsk(this, pxName, QStringLiteral("TXT"), false,
                         [&](const sxDnsServerAnswer& pxAnswer, const sxDnssecVerdict&) {
                             for (const QString& tData : cxMailQuestions::mxRdataOf(pxAnswer, QStringLiteral("TXT")))
                                 tTexts << cxMailDns::mxTxtText(tData);
                             tDone = true;
                         });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(tDone, 6000); }();
        return tTexts;
    }

    sxMtaStsFetch fetch(const QString& pxDomain, int pxLimitMs)
    {
        auto* tFetch = new cxMtaStsFetch(nullptr, &mManager, pxLimitMs);
        sxMtaStsFetch tResult;
        bool tDone = false;
        connect(tFetch, &cxMtaStsFetch::mxSig_Done, this, [&](const sxMtaStsFetch& pxFetch) {
            tResult = pxFetch;
            tDone = true;
        });
        tFetch->mxFetch(pxDomain);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(tDone, pxLimitMs + 5000); }();
        return tResult;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("KB_LAB_PREFIX").isEmpty())
            QSKIP("not inside the lab (lab/lab.sh exec)");
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("domainCase");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("says");
        const QStringList tGood{"mx-good.mail.test"};
        QTest::newRow("CRLF lines") << "good" << tGood << "OK" << "mode enforce, max_age 604800 s (7 days), id 2027010201";
        QTest::newRow("LF lines") << "lf" << tGood << "OK" << "id 2027010202: the policy covers mx-good.mail.test";
        QTest::newRow("wildcard of one label") << "wildcard" << tGood << "OK" << "mode testing";
        QTest::newRow("wildcard of two labels") << "deepwild" << tGood << "Problem"
                                                << "mx-good.mail.test matches none of the policy's mx patterns (*.test)";
        QTest::newRow("an MX not covered") << "uncovered" << QStringList{"mx-good.mail.test", "mx-plain.mail.test"}
                                           << "Problem" << "the MX mx-plain.mail.test matches none";
        QTest::newRow("redirect") << "redirect" << tGood << "Problem"
                                  << "redirects (HTTP 302 to https://mta-sts.good.sts.test/.well-known/mta-sts.txt)";
        QTest::newRow("wrong certificate") << "wrongcert" << tGood << "Problem" << "the certificate of mta-sts.wrongcert.sts.test is not valid";
        QTest::newRow("no policy") << "nopolicy" << tGood << "Problem" << "HTTP 404";
        QTest::newRow("too large") << "big" << tGood << "Problem" << "larger than 64 KiB";
        QTest::newRow("mode none") << "none-mode" << tGood << "Warning" << "protects nothing";
        QTest::newRow("two records") << "two" << tGood << "Problem" << "2 MTA-STS records";
        QTest::newRow("no record") << "absent" << tGood << "Not checked" << "publishes no policy";
    }
    void verdicts()
    {
        QFETCH(QString, domainCase);
        QFETCH(QStringList, hosts);
        QFETCH(QString, verdict);
        QFETCH(QString, says);
        const QString tDomain = domainCase + QLatin1Char('.') + qEnvironmentVariable("KB_LAB_MTA_STS_ZONE");
        const QStringList tTexts = txtTexts(QStringLiteral("_mta-sts.") + tDomain);
        sxMtaStsFetch tFetch;
        if (!cxMtaStsJudge::mxStsRecords(tTexts).isEmpty())
            tFetch = fetch(tDomain, cxMtaStsFetch::kLimitMs);
        const sxMailFindings tFindings = cxMtaStsJudge::mxJudge(tDomain, tTexts, QString(), tFetch, hosts);
        QStringList tLines;
        for (const sxMailFinding& tFinding : tFindings)
            tLines << tFinding.mText;
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tFindings)), verdict);
        QVERIFY2(tLines.join(" | ").contains(says), qPrintable(tLines.join(" | ")));
    }

    // A policy host that trickles its answer is cut off at the fetch's time limit.
    void slowPolicyIsCutOff()
    {
        const sxMtaStsFetch tFetch = fetch("slow." + qEnvironmentVariable("KB_LAB_MTA_STS_ZONE"), 1500);
        QVERIFY2(tFetch.mError.contains("no complete answer within 1.5 s"), qPrintable(tFetch.mError));
        QVERIFY(tFetch.mBody.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_mtaStsLab)
#include "tst_mtaStsLab.moc"
