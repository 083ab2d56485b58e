/*
 * Feeds written whois answers to the code that reads them and compares the results, from the next
 * server to ask and the holder of an address block to the HTML shown for an answer. Each test is a
 * pair: a _data slot that fills a table, and a slot that Qt Test calls once for each row. The
 * tests share no state, so rows can be added or moved freely. Column names and types must agree
 * within a pair.
 */
#include "gui/cxWhoisPage.h"
#include "tools/cxEppStatus.h"
#include "tools/cxWhoisText.h"

#include <QtTest>

class tst_whoisText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A referral is a host with a port. Where the answer gives no port, 43 is expected, the
    // standard whois port; where no host is expected, the port in the row is not compared.
    void referral_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::newRow("root refer block") << "refer:        whois.verisign-grs.com\n\ndomain:       COM\n"
                                             "whois:        whois.verisign-grs.com\nstatus:       ACTIVE\n"
                                          << "whois.verisign-grs.com" << 43;
        QTest::newRow("whois upper case, CR LF") << "WHOIS: whois.nic.example\r\nchanged: 2020\r\n"
                                                 << "whois.nic.example" << 43;
        QTest::newRow("registrar server of a thin registry")
            << "   Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: whois.registrar.example\r\n"
               "   Registrar URL: http://registrar.example\r\n"
            << "whois.registrar.example" << 43;
        // The label decides, not the position: "whois:" is on the second line and still goes
        // first.
        QTest::newRow("whois: wins over Whois Server:")
            << "Registrar Whois Server: second.example\nwhois: first.example\n" << "first.example" << 43;
        QTest::newRow("value at the end of the text") << "whois: last.example" << "last.example" << 43;
        // A host ends at the first blank, so "more" is left out, and no blank is needed after the
        // colon.
        QTest::newRow("value without white space") << "whois:glued.example more\n" << "glued.example" << 43;
        QTest::newRow("label without value") << "whois:\n" << "" << 43;
        QTest::newRow("no referral") << "% no such domain\nNo match for \"X\"\n" << "" << 43;
        QTest::newRow("empty") << "" << "" << 43;
        // The regional registries' own forms.
        QTest::newRow("ARIN whois URL")
            << "NetRange:       192.0.2.0 - 192.0.2.255\r\nOrgName:        RIPE Network Coordination Centre\r\n"
               "ReferralServer:  whois://whois.ripe.net\r\nResourceLink:  https://apps.db.ripe.net/search/query.html\r\n"
            << "whois.ripe.net" << 43;
        QTest::newRow("ARIN rwhois URL with port")
            << "OrgName: Example Cable\nReferralServer:  rwhois://rwhois.example.net:4321\n"
            << "rwhois.example.net" << 4321;
        // The brackets mark where the address ends, since it has colons of its own; they are
        // removed, and 4343 after them is the port.
        QTest::newRow("IPv6 address in brackets with port") << "whois: [2001:db8::43]:4343\n"
                                                            << "2001:db8::43" << 4343;
        QTest::newRow("whois URL with port and slash") << "ReferralServer: whois://whois.example.net:4343/\n"
                                                       << "whois.example.net" << 4343;
        // The scheme https rules the value out, so there is no host at all rather than
        // rdap.example.net with port 43.
        QTest::newRow("web address is no whois server") << "ReferralServer: https://rdap.example.net/ip\n"
                                                        << "" << 43;
        // 99999 is above 65535, the highest port. The whole referral is dropped; the host is not
        // kept with port 43.
        QTest::newRow("bad port") << "ReferralServer: rwhois://rwhois.example.net:99999\n" << "" << 43;
        QTest::newRow("whois: inside a URL is no label")
            << "Comment: see whois://whois.example.net for details\n" << "" << 43;
    }
    void referral()
    {
        QFETCH(QString, answer);
        QFETCH(QString, server);
        QFETCH(int, port);
        const sxWhoisReferral referral = cxWhoisText::mxReferral(answer);
        QCOMPARE(referral.mHost, server);
        // Without a host the port means nothing. The cast gives both sides of QCOMPARE the same
        // type, int.
        if (!server.isEmpty())
            QCOMPARE(int(referral.mPort), port);
    }

    // The holder of an address block as the registries write it, whole and trimmed.
    void user_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("user");
        QTest::newRow("ARIN OrgName") << "NetName: TEST-NET-1\r\nOrgName:        Example Org LLC  \r\nCountry: US\r\n"
                                      << "Example Org LLC";
        // The holder comes from org-name, neither from the netname above it nor from the OrgName
        // of the second answer, which names the registry itself.
        QTest::newRow("RIPE org-name before the older ARIN answer")
            << "inetnum: 192.0.2.0 - 192.0.2.255\nnetname: EXAMPLE-NET\norg-name:       Example Europe B.V.\n"
               "==============================================NetName: RIPE-CIDR\nOrgName: RIPE Network Coordination Centre\n"
            << "Example Europe B.V.";
        QTest::newRow("LACNIC owner") << "inetnum:     200.0.2.0/24\nowner:       Exemplo Telecom S.A.\nownerid: X\n"
                                      << "Exemplo Telecom S.A.";
        // Without a holder label, netname is taken before descr; descr serves when it is alone, as
        // in the next row.
        QTest::newRow("netname without holder") << "netname:        KB-LAB-UPSTREAM\ndescr:  Upstream link\n"
                                                << "KB-LAB-UPSTREAM";
        QTest::newRow("descr alone") << "inetnum: 192.0.2.0\ndescr:   Example Research Network\n"
                                     << "Example Research Network";
        QTest::newRow("label inside a word is no label") << "subnetname: X\nremarks: orgname: Y\n" << "";
        QTest::newRow("none") << "No match found for 192.0.2.1.\n" << "";
    }
    void user()
    {
        QFETCH(QString, answer);
        QFETCH(QString, user);
        QCOMPARE(cxWhoisText::mxUser(answer), user);
    }

    void fieldValue_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isNull");
        const QString arin = "NetRange: 192.0.2.0 - 192.0.2.255\nNetName: TEST-NET-1\n"
                             "OrgName:        Example Org Inc\nCountry:        us\n";
        // The label is given in small letters and matches "Country:", but the value comes back as
        // written: us, not US.
        QTest::newRow("country lower case") << arin << "country:" << "us" << false;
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
        // QCOMPARE treats a null QString and an empty one as equal, so a missing label has to be
        // checked with isNull().
        QCOMPARE(got.isNull(), isNull);
    }

    void lineValue_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("status of the root") << "inetnum: 192.0.0.0\nstatus:       ALLOCATED\n"
                                            << "status:" << "ALLOCATED" << false;
        QTest::newRow("whole value of several words") << "status:   ASSIGNED PA\r\n" << "status:" << "ASSIGNED PA" << false;
        QTest::newRow("indented, any letter case") << "  STATUS: x\n" << "status:" << "x" << false;
        // The label is there with nothing after it: empty but not null, which tells it from a
        // label that is absent.
        QTest::newRow("empty value") << "status:\r\n" << "status:" << "" << false;
        // Blanks before the label are allowed, as in the indented row, but not another word such
        // as Domain.
        QTest::newRow("not at a line start") << "Domain status: ok\n" << "status:" << "" << true;
    }
    void lineValue()
    {
        QFETCH(QString, answer);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(bool, isNull);
        const QString got = cxWhoisText::mxLineValue(answer, label);
        QCOMPARE(got, value);
        QCOMPARE(got.isNull(), isNull);
    }

    void availability_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("available");
        QTest::newRow("No match") << "No match for \"FREE-NAME.COM\".\r\n" << true;
        QTest::newRow("NO MATCH upper case") << "NO MATCH\n" << true;
        QTest::newRow("NOT FOUND as the whole answer") << "NOT FOUND\r\n" << true;
        QTest::newRow("NOT FOUND with the database footer")
            << "NOT FOUND\r\n>>> Last update of WHOIS database: 2026-01-01T00:00:00Z <<<\r\n" << true;
        QTest::newRow("%% NOT FOUND") << "%%\n%% NOT FOUND\n%%\n" << true;
        QTest::newRow("No Data Found") << "No Data Found\r\nURL of the ICANN Whois Inaccuracy Complaint Form\r\n" << true;
        QTest::newRow("status: free") << "Domain: example.de\nStatus: free\n" << true;
        // One tab counts like one blank after the colon; two blanks, in a row further down, do not
        // match.
        QTest::newRow("Status: available with a tab") << "Status:\tavailable\n" << true;
        QTest::newRow("no entries found") << "%% NO ENTRIES FOUND\n" << true;
        QTest::newRow("No entries found for the selected source")
            << "No entries found for the selected source(s).\n" << true;
        QTest::newRow("The queried object does not exist")
            << "The queried object does not exist: Domain name\r\n" << true;
        QTest::newRow("registered") << "Domain Name: EXAMPLE.COM\nDomain Status: ok\n" << false;
        QTest::newRow("Status: two blanks available") << "Status:  available\n" << false;
        // A taken domain's text may say these words elsewhere.
        QTest::newRow("taken, not found in a field")
            << "Domain Name: EXAMPLE.COM\r\nRegistrar Abuse Contact Phone: not found\r\n" << false;
        // The words of a free name inside a sentence, in an answer that holds a record, leave the
        // name taken.
        QTest::newRow("taken, not found in the terms")
            << "Domain Name: EXAMPLE.COM\n% If the object is not found, ask the registrar.\n" << false;
        QTest::newRow("taken, is free in the terms") << "Domain Name: EXAMPLE.COM\nThis service is free of charge.\n" << false;
        QTest::newRow("taken, no match in a sentence")
            << "Domain Name: EXAMPLE.COM\nNotice: results with no match are not shown.\n" << false;
    }
    void availability()
    {
        QFETCH(QString, answer);
        QFETCH(bool, available);
        QCOMPARE(cxWhoisText::mxIsAvailable(answer), available);
    }

    // The EPP states that change what a user should do, from whois status lines and RDAP values.
    void eppStatus_data()
    {
        QTest::addColumn<QString>("answer");  // whois answer, or RDAP values one per line
        QTest::addColumn<bool>("rdap");
        QTest::addColumn<QString>("notable");
        // The link after the code is no part of it. Of the two codes clientHold is the one to
        // show; clientTransferProhibited is not notable.
        QTest::newRow("ICANN, with the code's link")
            << "Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited\r\n"
               "Domain Status: clientHold https://icann.org/epp#clientHold\r\n" << false << "clientHold";
        // This and the next two rows fix the rank: redemptionPeriod, pendingDelete, serverHold,
        // clientHold. The losing state is written first each time, so taking the first one found
        // would fail.
        QTest::newRow("redemption beside pendingDelete") << "Domain Status: pendingDelete\nDomain Status: redemptionPeriod\n"
                                                         << false << "redemptionPeriod";
        QTest::newRow("pendingDelete over a hold") << "Domain Status: serverHold\nDomain Status: pendingDelete\n"
                                                   << false << "pendingDelete";
        QTest::newRow("serverHold over clientHold") << "Status: clientHold\nStatus: serverHold\n" << false << "serverHold";
        QTest::newRow("ccTLD status line, upper case") << "status:       PENDINGDELETE\n" << false << "pendingDelete";
        QTest::newRow("several on one line") << "status: ok, serverHold\n" << false << "serverHold";
        QTest::newRow("nothing to do") << "Domain Status: ok https://icann.org/epp#ok\n" << false << "";
        // clientHold in running text is ignored, as the line is no status line.
        QTest::newRow("only in the terms") << "NOTICE: a domain on clientHold does not resolve.\n" << false << "";
        // RDAP writes the states as separate words; "client hold" and clientHold count as the same
        // state.
        QTest::newRow("RDAP names") << "active\nclient hold\n" << true << "clientHold";
        QTest::newRow("RDAP redemption") << "redemption period\npending delete\n" << true << "redemptionPeriod";
        QTest::newRow("RDAP nothing to do") << "active\nclient transfer prohibited\n" << true << "";
    }
    void eppStatus()
    {
        QFETCH(QString, answer);
        QFETCH(bool, rdap);
        QFETCH(QString, notable);
        // RDAP values are already a list, so they skip mxWhoisCodes(); the empty piece after the
        // last line break is dropped. Both ways end in the same ranking.
        const QStringList codes = rdap ? answer.split('\n', Qt::SkipEmptyParts) : cxEppStatus::mxWhoisCodes(answer);
        QCOMPARE(cxEppStatus::mxNotable(codes), notable);
    }

    void answerToHtml_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("html");
        QTest::newRow("line breaks") << "a\r\nb\nc" << "a <BR>b <BR>c";
        QTest::newRow("three breaks make a paragraph") << "a\n\n\nb\r\n\r\n\r\nc" << "a <BR><BR>b <BR><BR>c";
        // The first three breaks form one group of two BR tags, and the fourth then adds a blank
        // and a tag of its own.
        QTest::newRow("four breaks") << "a\n\n\n\nb" << "a <BR><BR> <BR>b";
        QTest::newRow("markup shows literally")
            << "<b>bold</b> & <script>x</script>" << "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;x&lt;/script&gt;";
        // The ampersand is escaped in the address as well as in the shown text, and a line break
        // ends a link.
        QTest::newRow("links")
            << "see https://a.example/x?y=1&z=2\nftp://f.example"
            << "see <a href=\"https://a.example/x?y=1&amp;z=2\">https://a.example/x?y=1&amp;z=2</a> "
               "<BR><a href=\"ftp://f.example\">ftp://f.example</a>";
        // The quotes are escaped inside href, so the attribute does not end there and onclick
        // stays part of the address.
        QTest::newRow("a quote cannot leave the link")
            << "http://a.example/\"onclick=\"x"
            << "<a href=\"http://a.example/&quot;onclick=&quot;x\">http://a.example/&quot;onclick=&quot;x</a>";
        QTest::newRow("gopher is no link") << "gopher://g.example" << "gopher://g.example";
    }
    void answerToHtml()
    {
        QFETCH(QString, answer);
        QFETCH(QString, html);
        QCOMPARE(cxWhoisPage::mxAnswerToHtml(answer), html);
    }

    void saysDiscontinued_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("discontinued");
        QTest::newRow("service discontinued") << "The WHOIS service for .example has been discontinued.\r\n"
                                                 "Please use RDAP: https://rdap.nic.example/\r\n" << true;
        QTest::newRow("no longer provided, upper case") << "% WHOIS IS NO LONGER PROVIDED FOR THIS TLD\n" << true;
        QTest::newRow("no longer available") << "whois on port 43 is no longer available\n" << true;
        // The phrase alone would count, yet the answer also holds a record and so is no notice
        // that the service has ended.
        QTest::newRow("a record with such terms") << "Domain Name: EXAMPLE.COM\nRegistrar: X\n"
                                                     ">>> the whois service is no longer provided to bulk users <<<\n" << false;
        QTest::newRow("an ordinary record") << "   Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: whois.x\r\n" << false;
        // The service and its end must be named on the same line; here whois is on the first and
        // discontinued on the second.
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

// No application object is created, so mxAnswerToHtml(), though it belongs to a page of the gui
// directory, must keep working without one.
QTEST_APPLESS_MAIN(tst_whoisText)
#include "tst_whoisText.moc"
