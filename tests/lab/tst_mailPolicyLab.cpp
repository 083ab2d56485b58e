// DMARC, TLS-RPT and DKIM against the lab's mailpolicy.test and reports.test zones: where the
// record is looked for, what each case's findings say, in order.
#include "tools/cxDkimKeyCheck.h"
#include "tools/cxDmarcRecord.h"
#include "tools/cxMailDns.h"
#include "tools/cxTlsRptRecord.h"

#include <QtTest>

namespace {

QString lab(const char* pxName)
{
    return qEnvironmentVariable((QByteArray("KB_LAB_") + pxName).constData());
}

sxDnsQuestion labServer()
{
    sxDnsQuestion server;
    server.mServerName = lab("DNS_V4");
    server.mServerAddress = lab("DNS_V4");
    server.mTimeoutMs = 3000;
    return server;
}

QString policy(const QString& pxName)
{
    return pxName.isEmpty() ? lab("MAIL_POLICY_ZONE") : pxName + QLatin1Char('.') + lab("MAIL_POLICY_ZONE");
}

QStringList lines(const sxMailFindings& pxFindings)
{
    static const char* const names[] = {"Ok", "Info", "Warning", "Problem"};
    QStringList out;
    for (const sxMailFinding& finding : pxFindings)
        out << QStringLiteral("%1 %2: %3").arg(QLatin1String(names[finding.mLevel]), finding.mTopic, finding.mText);
    return out;
}

// Each expected line starts the finding at its place; no finding more, none less.
void compareFindings(const sxMailFindings& pxFindings, const QStringList& pxExpected)
{
    const QStringList seen = lines(pxFindings);
    const QString all = seen.join(QLatin1Char('\n'));
    QVERIFY2(seen.size() == pxExpected.size(), qPrintable(all));
    for (int i = 0; i < seen.size(); ++i)
        QVERIFY2(seen.at(i).startsWith(pxExpected.at(i)), qPrintable(QStringLiteral("line %1:\n").arg(i) + all));
}

} // namespace

class tst_mailPolicyLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (lab("PREFIX").isEmpty())
            QSKIP("runs inside the lab (lab/lab.sh exec STATE client ...)");
    }

    void dmarc_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("reject, trailing semicolon") << policy("reject")
            << QStringList{"Info DMARC: Record: v=DMARC1; p=reject;", "Ok DMARC: p=reject (RFC 7489 6.3)"};
        QTest::newRow("p=none, pct=50, unknown tag ignored") << policy("none")
            << QStringList{"Info DMARC: Record:", "Warning DMARC: p=none: receivers only report",
                           "Warning DMARC: pct=50: the policy applies to 50 % of failing mail only (RFC 7489 6.6.4)"};
        QTest::newRow("subdomain: the organisational domain's record, sp") << policy("sub.reject")
            << QStringList{"Info DMARC: The record of the organisational domain " + policy("") + " applies (RFC 7489 6.6.3)",
                           "Info DMARC: Record: v=DMARC1; p=quarantine; sp=reject", "Ok DMARC: sp=reject (RFC 7489 6.3)"};
        QTest::newRow("organisational domain itself: p") << policy("")
            << QStringList{"Info DMARC: Record:", "Ok DMARC: p=quarantine (RFC 7489 6.3)"};
        QTest::newRow("two records") << policy("two")
            << QStringList{"Problem DMARC: 2 DMARC records at _dmarc." + policy("two") + ": receivers use none of them (RFC 7489 6.6.3)"};
        QTest::newRow("no policy") << policy("nopolicy")
            << QStringList{"Info DMARC: Record:", "Problem DMARC: The record has no policy (p=)"};
        QTest::newRow("external destinations") << policy("external")
            << QStringList{"Info DMARC: Record:", "Ok DMARC: p=reject",
                           "Ok DMARC: rua destination agreed.reports.test takes reports for " + policy("external") + " (RFC 7489 7.1)",
                           "Problem DMARC: rua sends reports to silent.reports.test, which has not agreed: no record at "
                               + policy("external") + "._report._dmarc.silent.reports.test (RFC 7489 7.1)"};
        QTest::newRow("missing") << lab("MAIL_DOMAIN")
            << QStringList{"Problem DMARC: No DMARC record at _dmarc." + lab("MAIL_DOMAIN") + " (RFC 7489 6.6.3)"};
    }
    void dmarc()
    {
        QFETCH(QString, domain);
        QFETCH(QStringList, findings);
        cxMailDns dns(labServer());
        compareFindings(cxDmarcRecord::mxCheck(dns, domain), findings);
    }

    void tlsRpt_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("policyInUse");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("mailto and https") << policy("reject") << true
            << QStringList{"Info TLS-RPT: Record: v=TLSRPTv1;", "Ok TLS-RPT: Reports go to mailto:tlsrpt@"};
        QTest::newRow("no such scheme") << policy("none") << true
            << QStringList{"Info TLS-RPT: Record:", "Problem TLS-RPT: rua \"ftp://reports.mailpolicy.test\" is neither"};
        QTest::newRow("two records") << policy("two") << false
            << QStringList{"Problem TLS-RPT: 2 TLS-RPT records"};
        QTest::newRow("missing beside MTA-STS or DANE") << policy("external") << true
            << QStringList{"Warning TLS-RPT: No TLS-RPT record at _smtp._tls." + policy("external")};
        QTest::newRow("missing, nothing in use") << policy("external") << false
            << QStringList{"Info TLS-RPT: no record at _smtp._tls." + policy("external") + ", and neither MTA-STS nor DANE"};
    }
    void tlsRpt()
    {
        QFETCH(QString, domain);
        QFETCH(bool, policyInUse);
        QFETCH(QStringList, findings);
        cxMailDns dns(labServer());
        compareFindings(cxTlsRptRecord::mxCheck(dns, domain, policyInUse), findings);
    }

    void dkim_data()
    {
        QTest::addColumn<QStringList>("selectors");
        QTest::addColumn<QStringList>("findings");
        const QString at = QStringLiteral("._domainkey.") + policy("");
        QTest::newRow("RSA 2048 in two strings") << QStringList{"rsa2048"} << QStringList{"Ok DKIM: rsa2048" + at + ": RSA key of 2048 bits"};
        QTest::newRow("RSA 1024, no k=") << QStringList{"rsa1024"} << QStringList{"Warning DKIM: rsa1024" + at + ": RSA key of 1024 bits"};
        QTest::newRow("RSA 512") << QStringList{"RSA512"} << QStringList{"Problem DKIM: rsa512" + at + ": RSA key of 512 bits"};
        QTest::newRow("Ed25519") << QStringList{"ed"} << QStringList{"Ok DKIM: ed" + at + ": Ed25519 key (RFC 8463)"};
        QTest::newRow("revoked") << QStringList{"revoked"} << QStringList{"Info DKIM: revoked" + at + ": the key is revoked"};
        QTest::newRow("not a key") << QStringList{"garbage"} << QStringList{"Problem DKIM: garbage" + at + ": p= holds no RSA public key"};
        QTest::newRow("unknown key type") << QStringList{"dsa"} << QStringList{"Problem DKIM: dsa" + at + ": unknown key type k=dsa"};
        QTest::newRow("two named, one missing") << QStringList{"ed", "gone"}
            << QStringList{"Ok DKIM: ed" + at, "Info DKIM: No key at gone" + at};
        // Selectors cannot be listed: finding none is no fault of the domain's.
        QTest::newRow("none found") << QStringList{"gone"}
            << QStringList{"Info DKIM: no key at the selectors tried (gone, default, dkim,"};
    }
    void dkim()
    {
        QFETCH(QStringList, selectors);
        QFETCH(QStringList, findings);
        cxMailDns dns(labServer());
        compareFindings(cxDkimKeyCheck::mxCheck(dns, policy(""), selectors), findings);
    }
};

QTEST_GUILESS_MAIN(tst_mailPolicyLab)
#include "tst_mailPolicyLab.moc"
