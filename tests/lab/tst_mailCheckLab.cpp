// lab-exec: --trust-test-ca
// The Mail Check tab against the lab's mail domains (lab/dns/mail.test.zone) and their SMTP
// servers (lab/smtp-fixture.py), every domain of one run, each a verdict to show: a good
// domain, STARTTLS missing, a certificate for another name, an expired, a self-signed, one of an
// untrusted root and a nearly expired one, port 25 dropped or refused, a flood, null MX, alias
// and address MX, no MX, no address, reverse names missing or leading elsewhere, a domain that
// does not exist; and the SPF, DMARC, TLS-RPT and DKIM verdicts on the lab's spf.test and
// mailpolicy.test zones, and MTA-STS's on sts.test.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxReport.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
} // namespace

class tst_mailCheckLab : public QObject
{
    Q_OBJECT
private:
    Ui::cxQMainWindow* ui = nullptr;

    QPushButton* submit() { return ui->uxTools_MailCheck_SubmitBtn; }
    QStandardItemModel* model() { return qobject_cast<QStandardItemModel*>(ui->uxTools_MailCheck_QTreeView->model()); }
    bool idle() { return submit()->text() == "Check"; }
    int rowOf(const QString& pxDomain)
    {
        for (int tRow = 0; tRow < model()->rowCount(); ++tRow)
            if (model()->item(tRow, 0)->text() == pxDomain)
                return tRow;
        return -1;
    }
    // The page of the row as the pane shows it, as plain lines.
    QStringList pageLines(int pxRow)
    {
        QTextDocument tDocument;
        tDocument.setHtml(model()->item(pxRow, 0)->data(Qt::UserRole).toString());
        return tDocument.toPlainText().split('\n');
    }
    void start(const QStringList& pxDomains)
    {
        ui->uxTools_MailCheck_QLineEdit->setText(pxDomains.join(','));
        submit()->click();
        QVERIFY(!idle());
    }

    struct sxCase
    {
        const char* mTag;
        QString mDomain;
        QString mVerdict;      // the Verdict column
        QStringList mLines;    // lines the page starts with, in page order
    };
    static QList<sxCase> cases()
    {
        QList<sxCase> tCases;
        const QString good = lab("KB_LAB_MAILCHECK_GOOD_MX");
        tCases << sxCase{"good", lab("KB_LAB_MAILCHECK_GOOD"), "OK"
           , QStringList{"MX: OK — by preference: 10 " + good + " (RFC 5321 5.1)",
                           "Addresses: OK — " + good + ": " + lab("KB_LAB_MAILCHECK_GOOD_V4") + ", " + lab("KB_LAB_MAILCHECK_GOOD_V6"),
                           "Reverse DNS: OK — " + lab("KB_LAB_MAILCHECK_GOOD_V4") + " is named " + good + ", which leads back to it",
                           "SMTP: OK — " + good + " " + lab("KB_LAB_MAILCHECK_GOOD_V4") + " greets as " + good + " and answers EHLO as " + good,
                           "STARTTLS: OK — " + good + " " + lab("KB_LAB_MAILCHECK_GOOD_V4") + ": TLS 1.3, ",
                           "Certificate: OK — " + good + " " + lab("KB_LAB_MAILCHECK_GOOD_V4") + ": valid for " + good + ", issued by Kitebox Test CA, ",
                           "DANE: Not checked — no TLSA records for " + good + ": DANE is not in use (RFC 7672 2.2)",
                           "SPF: OK — 1 of 10 DNS lookups (RFC 7208 4.6.4)", "DMARC: OK — p=reject (RFC 7489 6.3)",
                           "MTA-STS: Not checked", "TLS-RPT: Not checked — no record at _smtp._tls." + lab("KB_LAB_MAILCHECK_GOOD")
                               + ", and neither MTA-STS nor DANE is in use",
                           "DKIM: Not checked — no key at the selectors tried (rsa1024, default, ", "Blacklists: Not checked",
                           "Records as read", "SPF of " + lab("KB_LAB_MAILCHECK_GOOD") + ", 1 of 10 DNS lookups",
                           lab("KB_LAB_MAILCHECK_GOOD") + ": v=spf1 mx -all", "  mx — 1 DNS lookup", "  -all"}};
        tCases << sxCase{"preference order", "twomx.mail.test", "Problems"
           , QStringList{"MX: OK — by preference: 10 mx-good.mail.test, 20 mx-plain.mail.test (RFC 5321 5.1)",
                           "STARTTLS: Problem — mx-plain.mail.test 203.0.113.31 does not offer STARTTLS"}};
        tCases << sxCase{"no STARTTLS", "plain.mail.test", "Problems"
           , QStringList{"SMTP: OK", "STARTTLS: Problem — mx-plain.mail.test 203.0.113.31 does not offer STARTTLS: "
                                       "mail to it travels unencrypted (RFC 3207)", "Certificate: Not checked"}};
        tCases << sxCase{"wrong name", "wrongname.mail.test", "Problems"
           , QStringList{"STARTTLS: OK", "Certificate: Problem — mx-wrongname.mail.test 203.0.113.32: the certificate does "
                                           "not name mx-wrongname.mail.test; it names other.mail.test (RFC 6125 6.4)"}};
        tCases << sxCase{"expired", "expired.mail.test", "Problems"
           , QStringList{"Certificate: Problem — mx-expired.mail.test 203.0.113.33: the certificate expired on "}};
        tCases << sxCase{"self-signed", "selfsigned.mail.test", "Problems"
           , QStringList{"Certificate: Problem — mx-selfsigned.mail.test 203.0.113.34: the certificate is self-signed"}};
        tCases << sxCase{"untrusted root", "privateca.mail.test", "Problems"
           , QStringList{"Certificate: Problem — mx-privateca.mail.test 203.0.113.40: the chain ends in Kitebox "
                           "Private Root, a root this system does not trust"}};
        tCases << sxCase{"expires soon", "soon.mail.test", "Warnings"
           , QStringList{"Certificate: Warning — mx-soon.mail.test 203.0.113.39: the certificate expires in "}};
        tCases << sxCase{"port 25 dropped", "blocked.mail.test", "OK"
           , QStringList{"SMTP: Not checked — port 25 could not be reached from here: your network may block "
                           "outgoing port 25", "STARTTLS: Not checked", "Certificate: Not checked"}};
        tCases << sxCase{"refused", "refused.mail.test", "Problems"
           , QStringList{"SMTP: Problem — mx-refused.mail.test 203.0.113.36 refused the connection on port 25",
                           "SPF: Warning — MX 203.0.113.36 may not send for the domain: fail, "}};
        tCases << sxCase{"flood", "flood.mail.test", "Problems"
           , QStringList{"SMTP: Problem — mx-flood.mail.test 203.0.113.38 was cut off: the server sent more than 64 KiB"}};
        tCases << sxCase{"null MX", "nullmx.mail.test", "OK"
           , QStringList{"MX: OK — accepts no mail: a null MX (RFC 7505 3)", "Addresses: Not checked", "SMTP: Not checked"}};
        tCases << sxCase{"null MX beside others", "nullmix.mail.test", "Problems"
           , QStringList{"MX: Problem — a null MX \"0 .\" beside other MX records"}};
        tCases << sxCase{"MX to an alias", "cnamemx.mail.test", "Problems"
           , QStringList{"MX: Problem — mx-alias.mail.test is an alias (CNAME) of mx-good.mail.test"}};
        tCases << sxCase{"MX to an address", "literalmx.mail.test", "Problems"
           , QStringList{"MX: Problem — 203.0.113.30 is an address, not a host name", "SMTP: Not checked"}};
        tCases << sxCase{"no address", "noaddress.mail.test", "Problems"
           , QStringList{"Addresses: Problem — mx-none.mail.test has no address (A or AAAA)"}};
        tCases << sxCase{"implicit MX", "implicit.mail.test", "Warnings"
           , QStringList{"MX: Warning — no MX records: mail goes to the domain's own address, the implicit MX",
                           "Addresses: OK — implicit.mail.test: 203.0.113.30", "Certificate: OK"}};
        tCases << sxCase{"no PTR", "nordns.mail.test", "Problems"
           , QStringList{"Reverse DNS: Warning — 203.0.113.37 has no PTR record"}};
        tCases << sxCase{"PTR elsewhere", "badrdns.mail.test", "Warnings"
           , QStringList{"Reverse DNS: Warning — 203.0.113.81 is named mismatch.kitebox.test, but that name does not "
                           "lead back to it (203.0.113.82)"}};
        tCases << sxCase{"no such domain", "missing.mail.test", "No such name (NXDOMAIN)", QStringList{}};
        // SPF, DMARC, TLS-RPT and DKIM, each verdict; the DKIM selector field reads "rsa1024".
        tCases << sxCase{"SPF over the lookup limit", "eleven.spf.test", "Problems"
           , QStringList{"SPF: Problem — 11 DNS lookups, the limit is 10 (RFC 7208 4.6.4)", "DMARC: Problem — No DMARC record at _dmarc.eleven.spf.test nor at its "
                                            "organisational domain's _dmarc.spf.test (RFC 7489 6.6.3)",
                           "SPF of eleven.spf.test, 11 of 10 DNS lookups", "  a:h11.spf.test — 1 DNS lookup"}};
        tCases << sxCase{"SPF ?all", "queryall.spf.test", "Problems", QStringList{"SPF: Warning — \"?all\" at queryall.spf.test says nothing about other servers (RFC 7208 5.1)"}};
        tCases << sxCase{"SPF +all", "plusall.spf.test", "Problems", QStringList{"SPF: Problem — \"+all\" at plusall.spf.test lets every server on the internet send for it"}};
        tCases << sxCase{"DMARC p=none, TLS-RPT not valid, a 512-bit key", "none.mailpolicy.test", "Problems"
           , QStringList{"DMARC: Warning — p=none: receivers only report",
                           "TLS-RPT: Problem — rua \"ftp://reports.mailpolicy.test\" is neither a mailto: nor an https: address",
                           "DKIM: Problem — default._domainkey.none.mailpolicy.test: RSA key of 512 bits"}};
        tCases << sxCase{"DMARC without policy", "nopolicy.mailpolicy.test", "Problems"
           , QStringList{"DMARC: Problem — The record has no policy (p=)"}};
        tCases << sxCase{"TLS-RPT and DKIM fine", "reject.mailpolicy.test", "Problems"
           , QStringList{"DMARC: OK — p=reject", "TLS-RPT: OK — Reports go to mailto:tlsrpt@reject.mailpolicy.test",
                           "DKIM: OK — default._domainkey.reject.mailpolicy.test: RSA key of 2048 bits"}};
        tCases << sxCase{"TLS-RPT missing beside MTA-STS", "stsonly.mailpolicy.test", "Problems"
           , QStringList{"TLS-RPT: Warning — No TLS-RPT record at _smtp._tls.stsonly.mailpolicy.test"}};
        // MTA-STS: a policy that covers the MX, one that does not, a record without a policy.
        const QString sts = lab("KB_LAB_MTA_STS_ZONE");
        tCases << sxCase{"MTA-STS policy", "good." + sts, "Problems"
           , QStringList{"MTA-STS: OK — mode enforce, max_age 604800 s (7 days), id 2027010201: the policy covers "
                           "mx-good.mail.test (RFC 8461 4.1)", "TLS-RPT: Warning",
                           "MTA-STS policy of good." + sts, "https://mta-sts.good." + sts + "/.well-known/mta-sts.txt",
                           "HTTP 200, text/plain, 71 bytes", "version: STSv1", "mode: enforce"}};
        tCases << sxCase{"MTA-STS, an MX not covered", "uncovered." + sts, "Problems"
           , QStringList{"MTA-STS: Problem — the MX mx-plain.mail.test matches none of the policy's mx patterns "
                           "(mx-good.mail.test, mx-other.mail.test): senders refuse to deliver to it (RFC 8461 4.1)"}};
        tCases << sxCase{"MTA-STS record without policy", "nopolicy." + sts, "Problems"
           , QStringList{"MTA-STS: Problem — _mta-sts.nopolicy." + sts + " announces a policy, but https://mta-sts.nopolicy."
                           + sts + "/.well-known/mta-sts.txt brings none: the server answered HTTP 404"}};
        // DANE on the signed dane.test: DANE-EE vouching for a self-signed certificate, DANE-TA
        // for the test CA, a record that matches nothing, a PKIX one, none.
        tCases << sxCase{"DANE-EE for a self-signed certificate", "ee.dane.test", "Problems"
           , QStringList{"Certificate: OK — mx-ee.dane.test 203.0.113.34: valid for mx-ee.dane.test by DANE, issued by "
                           "mx-selfsigned.mail.test, which the system does not trust but a validated TLSA record vouches for",
                           "DANE: OK — mx-ee.dane.test 203.0.113.34: TLSA 3 1 1 "}};
        tCases << sxCase{"DANE-TA", "ta.dane.test", "Problems"
           , QStringList{"Certificate: OK — mx-ta.dane.test 203.0.113.30: valid for mx-ta.dane.test, issued by Kitebox Test CA",
                           "DANE: OK — mx-ta.dane.test 203.0.113.30: TLSA 2 0 1 "}};
        tCases << sxCase{"DANE mismatch", "mismatch.dane.test", "Problems"
           , QStringList{"DANE: Problem — mx-mismatch.dane.test 203.0.113.30: none of its TLSA records (3 1 1 0000"}};
        tCases << sxCase{"DANE with a PKIX usage", "pkix.dane.test", "Problems"
           , QStringList{"DANE: Warning — mx-pkix.dane.test 203.0.113.30: TLSA 1 1 1 "}};
        tCases << sxCase{"no TLSA", "none.dane.test", "Problems"
           , QStringList{"DANE: Not checked — no TLSA records for mx-none.dane.test: DANE is not in use (RFC 7672 2.2)"}};
        tCases << sxCase{"a named DKIM selector", "mailpolicy.test", "Problems"
           , QStringList{"DKIM: Warning — rsa1024._domainkey.mailpolicy.test: RSA key of 1024 bits"}};
        return tCases;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // DANE validates from the lab's trust anchors, named in conf.dat while the program is
        // not running.
        ui = kbTestApp::mxStartInLab();
        if (!ui)
            return;
        QVERIFY(kbTestApp::mxQuit());
        QSettings tConf(gApp.mDataDirectory + QStringLiteral("/conf.dat"), QSettings::IniFormat);
        tConf.setValue(QStringLiteral("DnsLookup/TrustAnchorFile"), lab("KB_LAB_DNSSEC_ANCHORS"));
        tConf.sync();
        ui = kbTestApp::mxStartInLab();
        QVERIFY(ui);
        QFile::remove(lab("KB_LAB_MAILCHECK_SMTP_LOG"));
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }


    // One run for all domains, so that the dropped port's 10 s are waited once.
    void runEveryDomain()
    {
        QStringList tDomains;
        for (const sxCase& tCase : cases())
            tDomains << tCase.mDomain;
        ui->uxTools_MailCheck_DkimSelectors_QLineEdit->setText(" rsa1024 ,");
        start(tDomains);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 40000);
        QCOMPARE(model()->rowCount(), tDomains.size());
    }

    void everyVerdict_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QStringList>("lines");
        for (const sxCase& tCase : cases())
            QTest::newRow(tCase.mTag) << tCase.mDomain << tCase.mVerdict << tCase.mLines;
    }
    void everyVerdict()
    {
        QFETCH(QString, domain);
        QFETCH(QString, verdict);
        QFETCH(QStringList, lines);
        const int tRow = rowOf(domain);
        QVERIFY2(tRow >= 0, qPrintable(domain));
        QCOMPARE(model()->item(tRow, 1)->text(), verdict);
        const QStringList tPage = pageLines(tRow);
        int tAt = 0;
        for (const QString& tExpected : lines) {
            while (tAt < tPage.size() && !tPage.at(tAt).startsWith(tExpected))
                ++tAt;
            QVERIFY2(tAt < tPage.size(), qPrintable(tExpected + "\n--- not found in order in ---\n" + tPage.join('\n')));
        }
    }

    // The CSV report has a column per check with its verdict, after the tree's own.
    void reportHasAColumnPerCheck()
    {
        const QStringList tCsv = cxReport::mxCsv(cxReport::mxTableFromModel(model(), false, -1, false), ',').split('\n');
        QCOMPARE(tCsv.value(0), QString("Domain,Verdict,Findings,MX,Addresses,Reverse DNS,SMTP,STARTTLS,Certificate,"
                                        "DANE,SPF,DMARC,MTA-STS,TLS-RPT,DKIM,Blacklists"));
        QVERIFY2(tCsv.contains("plain.mail.test,Problems,1,OK,OK,OK,OK,Problem,Not checked,Not checked,OK,"
                               "OK,Not checked,Not checked,Not checked,Not checked"),
                 qPrintable(tCsv.join('\n')));
    }

    // With a sender IP, each row gets check_host()'s result for MAIL FROM local-part@domain from it
    // (RFC 7208 2.6, 4 to 7); a fail's explanation is shown.
    void runWithASender()
    {
        ui->uxTools_MailCheck_SenderIp_QLineEdit->setText("198.51.100.50");
        ui->uxTools_MailCheck_MailFrom_QLineEdit->setText("strong-bad");
        ui->uxTools_MailCheck_Helo_QLineEdit->setText("client.example");
        QStringList tDomains;
        for (const char* tName : {"pass", "macro", "helo", "include", "queryall", "exp", "none", "two", "temp"})
            tDomains << QString(tName) + ".spf.test";
        start(tDomains);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QCOMPARE(model()->rowCount(), tDomains.size());
    }
    void senderResults_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("start"); // of the line
        QTest::addColumn<QString>("end");
        QTest::newRow("pass: ip4") << "pass.spf.test" << "SPF result: pass — 198.51.100.50 matched \"ip4:198.51.100.0/25\" of pass.spf.test" << "";
        QTest::newRow("pass: %{l} and %{i} in exists") << "macro.spf.test"
            << "SPF result: pass — 198.51.100.50 matched \"exists:%{ir}.%{l1r+-}._spf.%{d}\" of macro.spf.test" << "";
        QTest::newRow("pass: %{h} and %{v} in exists") << "helo.spf.test"
            << "SPF result: pass — 198.51.100.50 matched \"exists:%{h}.%{v}._helo.%{d}\" of helo.spf.test" << "";
        QTest::newRow("softfail after an include") << "include.spf.test" << "SPF result: softfail — 198.51.100.50 matched \"~all\"" << "";
        QTest::newRow("neutral") << "queryall.spf.test" << "SPF result: neutral — 198.51.100.50 matched \"?all\"" << "";
        QTest::newRow("fail, with its explanation") << "exp.spf.test" << "SPF result: fail — 198.51.100.50 matched \"-all\" of exp.spf.test"
            << "; the domain explains: 198.51.100.50 is not one of exp.spf.test's designated mail servers.";
        QTest::newRow("none") << "none.spf.test" << "SPF result: none — none.spf.test has no SPF record (RFC 7208 4.5)" << "";
        QTest::newRow("permerror") << "two.spf.test" << "SPF result: permerror — two.spf.test has 2 SPF records, one is allowed (RFC 7208 4.5)" << "";
        QTest::newRow("temperror") << "temp.spf.test" << "SPF result: temperror — a:outside.invalid: outside.invalid A not answered: Refused by the server (REFUSED)" << "";
    }
    void senderResults()
    {
        QFETCH(QString, domain);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const int tRow = rowOf(domain);
        QVERIFY2(tRow >= 0, qPrintable(domain));
        const QStringList tPage = pageLines(tRow);
        const QStringList tResults = tPage.filter(QRegularExpression("^SPF result: "));
        QVERIFY2(tResults.size() == 1 && tResults.first().startsWith(start) && tResults.first().endsWith(end),
                 qPrintable(start + "\n--- not in ---\n" + tPage.join('\n')));
    }

    // A sender IP that is no address is said at once, and nothing starts.
    void senderIpMustBeAnAddress()
    {
        const int tRows = model()->rowCount();
        ui->uxTools_MailCheck_SenderIp_QLineEdit->setText("198.51.100.500");
        ui->uxTools_MailCheck_QLineEdit->setText("pass.spf.test");
        submit()->click();
        QVERIFY(idle());
        QCOMPARE(model()->rowCount(), tRows);
        ui->uxTools_MailCheck_SenderIp_QLineEdit->clear();
    }

    // Kitebox never offers mail: the servers heard EHLO, STARTTLS and QUIT only.
    void noMailWasOffered()
    {
        QFile tLog(lab("KB_LAB_MAILCHECK_SMTP_LOG"));
        QVERIFY(tLog.open(QIODevice::ReadOnly));
        const QStringList tLines = QString::fromUtf8(tLog.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!tLines.isEmpty());
        for (const QString& tLine : tLines) {
            const QString tVerb = tLine.section('\t', 2).section(' ', 0, 0);
            QVERIFY2(tVerb == "EHLO" || tVerb == "STARTTLS" || tVerb == "QUIT", qPrintable(tLine));
        }
    }

    // Cancel ends the run at once, while a server is still waited for.
    void cancelEndsTheRun()
    {
        start({"blocked.mail.test"});
        submit()->click();
        QVERIFY(idle());
        QCOMPARE(model()->item(0, 1)->text(), QString());
    }
};

QTEST_MAIN(tst_mailCheckLab)
#include "tst_mailCheckLab.moc"
