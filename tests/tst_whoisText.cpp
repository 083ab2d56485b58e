#include "tools/cxWhoisText.h"

#include <QtTest>

class tst_whoisText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void referral_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("server");
        QTest::newRow("root refer block") << "refer:        whois.verisign-grs.com\n\ndomain:       COM\n"
                                             "whois:        whois.verisign-grs.com\nstatus:       ACTIVE\n"
                                          << "whois.verisign-grs.com";
        QTest::newRow("whois upper case, CR LF") << "WHOIS: whois.nic.example\r\nchanged: 2020\r\n"
                                                 << "whois.nic.example";
        QTest::newRow("registrar server of a thin registry")
            << "   Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: whois.registrar.example\r\n"
               "   Registrar URL: http://registrar.example\r\n"
            << "whois.registrar.example";
        QTest::newRow("whois: wins over Whois Server:")
            << "Registrar Whois Server: second.example\nwhois: first.example\n" << "first.example";
        QTest::newRow("value at the end of the text") << "whois: last.example" << "last.example";
        QTest::newRow("value without white space takes the next word")
            << "whois:glued.example more\n" << "more";
        QTest::newRow("label without value") << "whois:\n" << "";
        QTest::newRow("no referral") << "% no such domain\nNo match for \"X\"\n" << "";
        QTest::newRow("empty") << "" << "";
    }
    void referral()
    {
        QFETCH(QString, answer);
        QFETCH(QString, server);
        QCOMPARE(cxWhoisText::mxReferral(answer), server);
    }

    void fieldValue_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isNull");
        const QString arin = "NetRange: 192.0.2.0 - 192.0.2.255\nNetName: TEST-NET-1\n"
                             "OrgName:        Example Org Inc\nCountry:        us\n";
        QTest::newRow("orgname, first word") << arin << "orgname:" << "Example" << false;
        QTest::newRow("netname") << arin << "netname:" << "TEST-NET-1" << false;
        QTest::newRow("country lower case") << arin << "country:" << "us" << false;
        QTest::newRow("status of the root") << "inetnum: 192.0.0.0\nstatus:       ALLOCATED\n"
                                            << "status:" << "ALLOCATED" << false;
        QTest::newRow("absent label is null") << arin << "descr:" << "" << true;
    }
    void fieldValue()
    {
        QFETCH(QString, answer);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(bool, isNull);
        const QString got = cxWhoisText::mxFieldValue(answer, label);
        QCOMPARE(got, value);
        QCOMPARE(got.isNull(), isNull);
    }

    void availability_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("available");
        QTest::newRow("No match") << "No match for \"FREE-NAME.COM\".\r\n" << true;
        QTest::newRow("NO MATCH upper case") << "NO MATCH\n" << true;
        QTest::newRow("not found") << "Domain not found.\n" << true;
        QTest::newRow("is free") << "example.de is free\n" << true;
        QTest::newRow("status: free") << "Status: free\n" << true;
        QTest::newRow("Status: available with a tab") << "Status:\tavailable\n" << true;
        QTest::newRow("no entries found") << "%% NO ENTRIES FOUND\n" << true;
        QTest::newRow("not registered") << "This name is not registered.\n" << true;
        QTest::newRow("registered") << "Domain Name: EXAMPLE.COM\nDomain Status: ok\n" << false;
        QTest::newRow("Status: two blanks available") << "Status:  available\n" << false;
    }
    void availability()
    {
        QFETCH(QString, answer);
        QFETCH(bool, available);
        QCOMPARE(cxWhoisText::mxIsAvailable(answer), available);
    }

    void expirationDate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("date");
        QTest::newRow("registrar date keeps blank and time")
            << "Registrar Registration Expiration Date: 2030-01-01T00:00:00Z\r\nRegistrar: X\r\n"
            << " 2030-01-01T00:00:00Z";
        QTest::newRow("first occurrence wins")
            << "Expiration Date: first\nExpiration Date: second\n" << " first";
        QTest::newRow("upper case label, LF") << "EXPIRATION DATE:2031-02-03\nx" << "2031-02-03";
        QTest::newRow("Expires on") << "Record expires on: 2029-12-31.\n" << " 2029-12-31.";
        QTest::newRow("Expiration Date preferred over Expires on")
            << "Expires on: later\nExpiration Date: sooner\n" << " sooner";
        QTest::newRow("cut at the fifth colon") << "Expiration Date: a:b:c:d:e:f\n" << " a:b:c:d:e";
        QTest::newRow("at the end of the text") << "Expiration Date: 2030" << " 2030";
        QTest::newRow("none") << "Domain Name: EXAMPLE.COM\n" << "";
    }
    void expirationDate()
    {
        QFETCH(QString, answer);
        QFETCH(QString, date);
        QCOMPARE(cxWhoisText::mxExpirationDate(answer), date);
    }

    void answerToHtml_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("html");
        QTest::newRow("line breaks") << "a\r\nb\nc" << "a <BR>b <BR>c";
        QTest::newRow("three breaks make a paragraph") << "a\n\n\nb\r\n\r\n\r\nc" << "a <BR><BR>b <BR><BR>c";
        QTest::newRow("four breaks") << "a\n\n\n\nb" << "a <BR><BR> <BR>b";
        QTest::newRow("markup shows literally")
            << "<b>bold</b> & <script>x</script>" << "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;x&lt;/script&gt;";
        QTest::newRow("links")
            << "see https://a.example/x?y=1&z=2\nftp://f.example"
            << "see <a href=\"https://a.example/x?y=1&amp;z=2\">https://a.example/x?y=1&amp;z=2</a> "
               "<BR><a href=\"ftp://f.example\">ftp://f.example</a>";
        QTest::newRow("a quote cannot leave the link")
            << "http://a.example/\"onclick=\"x"
            << "<a href=\"http://a.example/&quot;onclick=&quot;x\">http://a.example/&quot;onclick=&quot;x</a>";
        QTest::newRow("gopher is no link") << "gopher://g.example" << "gopher://g.example";
    }
    void answerToHtml()
    {
        QFETCH(QString, answer);
        QFETCH(QString, html);
        QCOMPARE(cxWhoisText::mxAnswerToHtml(answer), html);
    }

    void saysDiscontinued_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("discontinued");
        QTest::newRow("service discontinued") << "The WHOIS service for .example has been discontinued.\r\n"
                                                 "Please use RDAP: https://rdap.nic.example/\r\n" << true;
        QTest::newRow("no longer provided, upper case") << "% WHOIS IS NO LONGER PROVIDED FOR THIS TLD\n" << true;
        QTest::newRow("no longer available") << "whois on port 43 is no longer available\n" << true;
        QTest::newRow("a record with such terms") << "Domain Name: EXAMPLE.COM\nRegistrar: X\n"
                                                     ">>> the whois service is no longer provided to bulk users <<<\n" << false;
        QTest::newRow("an ordinary record") << "   Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: whois.x\r\n" << false;
        QTest::newRow("words on different lines") << "whois\nthe old service was discontinued\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void saysDiscontinued()
    {
        QFETCH(QString, answer);
        QFETCH(bool, discontinued);
        QCOMPARE(cxWhoisText::mxSaysDiscontinued(answer), discontinued);
    }
};

QTEST_APPLESS_MAIN(tst_whoisText)
#include "tst_whoisText.moc"
