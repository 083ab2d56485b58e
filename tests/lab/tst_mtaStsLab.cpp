// lab-exec: --trust-test-ca
// The MTA-STS check against the lab's policy domains (lab/dns/sts.test.zone) and policy hosts
// (lab/http-fixture.py --mta-sts): the record asked of the lab's name server, the policy file
// fetched over HTTPS as a sender fetches it, the verdict drawn. Each case is one verdict.
#include "tools/cxMailDns.h"
#include "tools/cxMailDnsChecks.h"
#include "tools/cxMailFindings.h"
#include "tools/cxMtaStsFetch.h"

#include <QtTest>

namespace {
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}

sxDnsQuestion labServer()
{
    sxDnsQuestion tServer;
    tServer.mServerName = lab("KB_LAB_DNS_V4");
    tServer.mServerAddress = lab("KB_LAB_DNS_V4");
    tServer.mTimeoutMs = 3000;
    return tServer;
}

QString stsDomain(const QString& pxCase)
{
    return pxCase + QLatin1Char('.') + lab("KB_LAB_MTA_STS_ZONE");
}
} // namespace

class tst_mtaStsLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (lab("KB_LAB_PREFIX").isEmpty())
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
        QTest::newRow("wrong certificate") << "wrongcert" << tGood << "Problem"
                                           << "the certificate of mta-sts.wrongcert.sts.test is not valid";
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
        cxMailDns tDns(labServer());
        sxMailCheckInput tInput;
        tInput.mRequest.mDomain = stsDomain(domainCase);
        tInput.mMxHosts = hosts;
        const cxMailDnsChecks::sxStep tStep = cxMailDnsChecks::mxMtaSts(tDns, tInput);
        QStringList tLines;
        for (const sxMailFinding& tFinding : tStep.mFindings)
            tLines << tFinding.mTopic + ": " + tFinding.mText;
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tStep.mFindings)), verdict);
        QVERIFY2(tLines.join(" | ").contains(says), qPrintable(tLines.join(" | ")));
    }

    // The details show the policy file as served, its lines without their CR.
    void policyFileIsShown()
    {
        cxMailDns tDns(labServer());
        sxMailCheckInput tInput;
        tInput.mRequest.mDomain = stsDomain("good");
        const cxMailDnsChecks::sxStep tStep = cxMailDnsChecks::mxMtaSts(tDns, tInput);
        QCOMPARE(tStep.mDetails.size(), 1);
        QCOMPARE(tStep.mDetails.first().mLines,
                 QStringList({cxMtaStsFetch::mxUrl(stsDomain("good")), tStep.mDetails.first().mLines.value(1),
                              "version: STSv1", "mode: enforce", "max_age: 604800", "mx: mx-good.mail.test"}));
        QVERIFY2(tStep.mDetails.first().mLines.value(1).startsWith("HTTP 200, text/plain, 71 bytes"),
                 qPrintable(tStep.mDetails.first().mLines.value(1)));
    }

    // A policy host that trickles its answer is cut off at the fetch's time limit.
    void slowPolicyIsCutOff()
    {
        const sxMtaStsFetch tFetch = cxMtaStsFetch::mxFetch(stsDomain("slow"), 1500);
        QVERIFY2(tFetch.mError.contains("no complete answer within 1.5 s"), qPrintable(tFetch.mError));
        QVERIFY(tFetch.mBody.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_mtaStsLab)
#include "tst_mtaStsLab.moc"
