// DNS Lookup through a chosen server: the lab's name servers asked directly, the header lines
// and records on the page, DNSSEC verdicts from the lab's trust anchors named in conf.dat, the
// time-out of a silent server, markup escaped, DNS over TLS and HTTPS with the trust file
// named in conf.dat, and the choice remembered.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

// Prefixes the fact with KB_LAB_, so lab("DNS_A") reads KB_LAB_DNS_A. An unset variable comes back
// as an empty string, not an error, and then turns up as a gap in the expected text.
QString lab(const char* pxFact)
{
    return qEnvironmentVariable(QByteArray("KB_LAB_") + pxFact);
}

// The lookup list as items, which the tests need for the icon and the stored page as well as the
// text. The cast gives null if the view ever gets a model of another class, such as a sorting
// proxy.
QStandardItemModel* rows(Ui::cxQMainWindow* pxForm)
{
    return qobject_cast<QStandardItemModel*>(pxForm->uxTools_DnsLookup_QTreeView->model());
}

} // namespace

// The slots share one running program and one form, and Qt Test runs them in the order they are
// declared. A lookup therefore sets every field it depends on, and remembered(), which restarts
// the program, comes last.
class tst_dnsServerLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Starts the program twice: the first run tells where its data directory is, the second one
    // reads the conf.dat that was changed in between.
    void initTestCase()
    {
        // The trust anchors are named in conf.dat while the program is not running.
        ui = kbTestApp::mxStartInLab();
        if (!ui)
            return;
        // Kept in a member because remembered() opens the same file again after another quit.
        mConfFile = gApp.mDataDirectory + QStringLiteral("/conf.dat");
        QVERIFY(kbTestApp::mxQuit());
        QSettings conf(mConfFile, QSettings::IniFormat);
        conf.setValue(kAnchorKey, lab("DNSSEC_ANCHORS"));
        conf.setValue(kTlsTrustKey, lab("TEST_CA"));
        // conf lives until the end of this function, so without sync() the two values might not
        // yet be in the file when the next line starts the program.
        conf.sync();
        ui = kbTestApp::mxStartInLab();
        QVERIFY(ui);
    }
    void cleanupTestCase()
    {
        // The window is missing when the set-up returned early or a restart failed; there is
        // nothing to quit then.
        if (gApp.mMainWindow)
            QVERIFY(kbTestApp::mxQuit());
    }

    // "result" is the exact text of the row's second column, "lines" are fragments the page must
    // contain, and "problem" tells whether the row carries an icon.
    void page_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("problem");
        const QString first = lab("DNS_V4");
        // The server appears twice, first as entered and then in brackets as the address asked.
        // The first fragment stops after "Time: " because the measured figure differs from run to
        // run.
        QTest::newRow("IPv4 server")
            << first << lab("DNS_A_NAME") << "A" << false << lab("DNS_A")
            << QStringList{"<P><B>Record type: A </B><BR>Server: " + first + " (" + first + ")<BR>Status: NOERROR<BR>"
                           "Flags: qr aa rd<BR>EDNS: version 0, UDP size 1232<BR>Time: ",
                           "<PRE>" + lab("DNS_A_NAME") + ". 3600 IN A " + lab("DNS_A") + "</PRE>"}
            << false;
        // The entered text keeps its brackets and port, while the address behind it shows neither
        // for port 53. A name that does not exist is an ordinary answer, so no icon is expected.
        QTest::newRow("IPv6 server with port, NXDOMAIN")
            << "[" + lab("DNS_V6") + "]:53" << lab("DNS_NXDOMAIN") << "A" << false << "No records"
            << QStringList{"Server: [" + lab("DNS_V6") + "]:53 (" + lab("DNS_V6") + ")<BR>Status: NXDOMAIN<BR>",
                           "<DIV>No records found.</DIV>"}
            << false;
        QTest::newRow("markup escaped")
            << first << lab("DNS_MARKUP") << "TXT" << false
            << "\"<b>bold</b> & <script>alert(1)</script>\""
            << QStringList{"IN TXT &quot;&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;alert(1)&lt;/script&gt;&quot;"} << false;
        // The fragment runs from the verdict straight into <PRE>, so a reason added after "Secure"
        // would fail the row.
        QTest::newRow("secure") << first << lab("DNSSEC_SECURE") << "A" << true << lab("DNS_A")
                                << QStringList{"<BR>DNSSEC: Secure<PRE>"} << false;
        // A failed validation replaces the address in the result column, and the page names the
        // zone and the day its signature ran out.
        QTest::newRow("bogus")
            << first << lab("DNSSEC_BOGUS") << "A" << true << "Problem: DNSSEC Bogus"
            << QStringList{"<BR>DNSSEC: Bogus \u2014 the RRSIG over " + lab("DNSSEC_BOGUS_ZONE") + ". DNSKEY expired on "
                           + lab("DNSSEC_EXPIRED_ON") + "<PRE>"}
            << true;
        // The part after # is the name the certificate has to carry, as the wrong-name row below
        // shows. No port is entered, so the page must show the default, 853.
        const QString tls = "tls://" + lab("DNS_TLS_V4") + "#" + lab("DNS_TLS_NAME");
        QTest::newRow("over TLS")
            << tls << lab("DNS_A_NAME") << "A" << false << lab("DNS_A")
            << QStringList{"Server: " + tls + " (" + lab("DNS_TLS_V4") + "#853)<BR>Status: NOERROR<BR>Flags: qr rd ra<BR>"
                           "EDNS: version 0, UDP size 1232<BR>Time: ",
                           " ms (over TLS)<PRE>" + lab("DNS_A_NAME") + ". "}
            << false;
        // The names found in the certificate stand between the two fragments and are left open.
        // The result is "Error", not a "Problem: ..." text, so the row has no icon.
        QTest::newRow("over TLS, wrong name")
            << "tls://" + lab("DNS_TLS_V4") + "#wrong.lab.test" << lab("DNS_A_NAME") << "A" << false << "Error"
            << QStringList{"<BR>Error: The certificate of " + lab("DNS_TLS_V4") + "#853 was refused: the certificate names ",
                           ", not wrong.lab.test"}
            << false;
        // Validation is on here, yet a name without a chain of trust is only Insecure: the address
        // is still the result and no icon appears. The port shown is the HTTPS default, 443.
        const QString https = "https://" + lab("DNS_TLS_V4") + "/dns-query";
        QTest::newRow("over HTTPS")
            << https << lab("DNS_A_NAME") << "A" << true << lab("DNS_A")
            << QStringList{"Server: " + https + " (" + lab("DNS_TLS_V4") + "#443)<BR>Status: NOERROR<BR>Flags: qr rd ra<BR>"
                           "EDNS: version 0, UDP size 1232<BR>Time: ",
                           " ms (over HTTPS)<BR>DNSSEC: Insecure \u2014 no chain of trust from the trust anchor<PRE>"
                               + lab("DNS_A_NAME") + ". "}
            << false;
        // The program gives up after 5000 ms, well inside the 30000 ms that page() waits for a
        // result.
        QTest::newRow("silent server")
            << lab("DNS_SILENT_V4") << lab("DNS_A_NAME") << "A" << true << "Error"
            << QStringList{"Server: " + lab("DNS_SILENT_V4") + " (" + lab("DNS_SILENT_V4") + ")<BR>Error: No answer from "
                           + lab("DNS_SILENT_V4") + " within 5000 ms"}
            << false;
        // Every authoritative server: the zone's NS set from the system's resolver, each server
        // asked without recursion, the second server's newer serial told apart.
        const QString all = QStringLiteral("All authoritative servers");
        // Takes the names of two lab facts, not their values, and joins them as the page does:
        // name, then address in brackets.
        const auto server = [](const char* pxName, const char* pxAddress) {
            return lab(pxName) + " (" + lab(pxAddress) + ")";
        };
        // Two servers with an IPv4 and an IPv6 address each make four entries. Both addresses of
        // the second server are reported as newer, each measured against the first server's IPv4
        // address. The flags lack rd because the question is sent without recursion.
        QTest::newRow("all authoritative, serials differ")
            << all << lab("DNS_SERIAL_ZONE") << "NS" << false << "Problem: servers differ"
            << QStringList{"Zone: " + lab("DNS_SERIAL_ZONE") + ".<BR>Authoritative servers: "
                               + server("DNS_NS1_NAME", "DNS_V4") + ", " + server("DNS_NS1_NAME", "DNS_V6") + ", "
                               + server("DNS_SECOND_NAME", "DNS_SECOND_V4") + ", "
                               + server("DNS_SECOND_NAME", "DNS_SECOND_V6") + "<BR>",
                           "Servers differ: SOA serial " + lab("DNS_SECOND_SERIAL") + " at "
                               + server("DNS_SECOND_NAME", "DNS_SECOND_V4") + " is newer than " + lab("DNS_SERIAL")
                               + " at " + server("DNS_NS1_NAME", "DNS_V4") + "; SOA serial "
                               + lab("DNS_SECOND_SERIAL") + " at " + server("DNS_SECOND_NAME", "DNS_SECOND_V6")
                               + " is newer than " + lab("DNS_SERIAL") + " at " + server("DNS_NS1_NAME", "DNS_V4")
                               + "</P>",
                           "Server: " + server("DNS_SECOND_NAME", "DNS_SECOND_V6") + "<BR>Status: NOERROR<BR>Flags: qr aa<BR>",
                           lab("DNS_SERIAL_ZONE") + ". 3600 IN NS " + lab("DNS_SECOND_NAME") + ".</PRE>"}
            << true;
        // The first fragment includes the closing </P> right after the server list, which leaves
        // no room for a "Servers differ" sentence.
        QTest::newRow("all authoritative, agreeing")
            << all << lab("DNS_A_NAME") << "A" << false << lab("DNS_A")
            << QStringList{"Zone: " + lab("DNS_ZONE") + ".<BR>Authoritative servers: " + server("DNS_NS1_NAME", "DNS_V4")
                               + ", " + server("DNS_NS1_NAME", "DNS_V6") + ", " + server("DNS_NS2_NAME", "DNS_V4") + "</P>",
                           "Server: " + server("DNS_NS2_NAME", "DNS_V4") + "<BR>Status: NOERROR<BR>Flags: qr aa<BR>"}
            << false;
    }
    // Runs one lookup through the form as a user would and checks the row and its page. All four
    // inputs are set for each data row, since the form still holds those of the row before.
    void page()
    {
        QFETCH(QString, server);
        QFETCH(QString, host);
        QFETCH(QString, type);
        QFETCH(bool, validate);
        QFETCH(QString, result);
        QFETCH(QStringList, lines);
        QFETCH(bool, problem);
        ui->uxTools_DnsLookup_RecordsCombo->setCurrentText(type);
        ui->uxTools_DnsLookup_Server_QComboBox->setCurrentText(server);
        ui->uxTools_DnsLookup_Validate_QCheckBox->setChecked(validate);
        ui->uxTools_DnsLookup_QLineEdit->setText(host);
        ui->uxTools_DnsLookup_SubmitBtn->click();
        // The lookup just submitted is taken to be the top row. Its first column exists at once,
        // while the second stays empty until the answer or error is in.
        QStandardItem* row = rows(ui)->item(0);
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(!rows(ui)->item(0, 1)->text().isEmpty(), 30000);
        // The HTML page is stored in the first column's item under Qt::UserRole; the tree itself
        // shows only the short texts.
        const QString page = row->data(Qt::UserRole).toString();
        QCOMPARE(rows(ui)->item(0, 1)->text(), result);
        QCOMPARE(!row->icon().isNull(), problem); // a Problem row keeps a warning icon
        // Holds in both directions: a page may speak of differing servers only if the result
        // column does, so the agreeing and single-server rows are covered too. The capital S
        // matters, as contains() is case-sensitive.
        QCOMPARE(page.contains("Servers differ"), result.contains("servers differ"));
        // The fragments are looked up one by one, so their order on the page is not checked. A
        // failure prints the fragment together with the whole page.
        for (const QString& line : lines)
            QVERIFY2(page.contains(line), qPrintable(line + "\nnot in\n" + page));
        QVERIFY2(!page.contains("<script>"), qPrintable(page));
    }

    // The newer types of the type list, each in its RFC's presentation form, through a chosen
    // server and through the system's name servers.
    void newTypes_data()
    {
        // "record" is the beginning of the first record on the page, not necessarily all of it;
        // the SOA row stops before the serial.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("record");
        const QString first = lab("DNS_V4");
        const QString zone = lab("DNS_ZONE") + ".";
        QTest::newRow("SOA") << first << zone << "SOA"
                             << zone + " 3600 IN SOA ns1." + zone + " hostmaster." + zone + " "; // the serial moves
        QTest::newRow("CAA") << first << zone << "CAA" << zone + " 3600 IN CAA 0 issue \"ca.kitebox.test\"";
        QTest::newRow("DS") << first << "secure." + zone << "DS"
                            << "secure." + zone + " 3600 IN DS 12345 13 2 "
                               "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
        // The key is split over two literals only for line length. The compiler joins them, and
        // the page must show it without a break.
        QTest::newRow("DNSKEY") << first << zone << "DNSKEY"
                                << zone + " 3600 IN DNSKEY 257 3 13 AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gIS"
                                          "IjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==";
        QTest::newRow("TLSA") << first << "_443._tcp.www." + zone << "TLSA"
                              << "_443._tcp.www." + zone + " 3600 IN TLSA 3 1 1 "
                                 "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f";
        QTest::newRow("HTTPS") << first << "www." + zone << "HTTPS"
                               << "www." + zone + " 3600 IN HTTPS 1 . alpn=h2,h3 port=8443";
        QTest::newRow("SVCB") << first << "_dns." + zone << "SVCB" << "_dns." + zone + " 3600 IN SVCB 1 ns1." + zone + " alpn=dot port=853";
        QTest::newRow("NAPTR") << first << zone << "NAPTR"
                               << zone + " 3600 IN NAPTR 100 10 \"S\" \"SIP+D2U\" \"\" _sip._udp." + zone;
        // Same question and same expected text as the CAA row above, so both ways of asking must
        // print the record alike.
        QTest::newRow("system resolver") << "System resolver" << zone << "CAA" << zone + " 3600 IN CAA 0 issue \"ca.kitebox.test\"";
    }
    void newTypes()
    {
        QFETCH(QString, server);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, record);
        ui->uxTools_DnsLookup_RecordsCombo->setCurrentText(type);
        // A combo box that is not editable ignores a text missing from its list without any error.
        // This check stops the row before it looks up whichever type was selected earlier.
        QCOMPARE(ui->uxTools_DnsLookup_RecordsCombo->currentText(), type);
        ui->uxTools_DnsLookup_Server_QComboBox->setCurrentText(server);
        // The box may still be ticked from a row of page(), and a verdict is not part of what is
        // checked here.
        ui->uxTools_DnsLookup_Validate_QCheckBox->setChecked(false);
        ui->uxTools_DnsLookup_QLineEdit->setText(name);
        ui->uxTools_DnsLookup_SubmitBtn->click();
        QStandardItem* row = rows(ui)->item(0);
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(!rows(ui)->item(0, 1)->text().isEmpty(), 30000);
        const QString page = row->data(Qt::UserRole).toString();
        // The page holds escaped text, so the expected record is escaped as well: issue
        // "ca.kitebox.test" is searched for as issue &quot;ca.kitebox.test&quot;. The leading
        // <PRE> ties the match to the start of the records.
        QVERIFY2(page.contains("<PRE>" + record.toHtmlEscaped()), qPrintable(record + "\nnot in\n" + page));
    }

    // The server and the Validate choice come back with the next start; the trust anchors'
    // file stays named.
    void remembered()
    {
        // Both choices differ from what the last row of newTypes() leaves, System resolver and no
        // validation. No lookup is submitted, so the choice must be saved from the form itself.
        ui->uxTools_DnsLookup_Server_QComboBox->setCurrentText("[" + lab("DNS_V6") + "]:53");
        ui->uxTools_DnsLookup_Validate_QCheckBox->setChecked(true);
        QVERIFY(kbTestApp::mxQuit());
        // Read from the file after the program has quit: saving its own settings must not drop or
        // change the two keys written in initTestCase().
        QCOMPARE(QSettings(mConfFile, QSettings::IniFormat).value(kAnchorKey).toString(), lab("DNSSEC_ANCHORS"));
        QCOMPARE(QSettings(mConfFile, QSettings::IniFormat).value(kTlsTrustKey).toString(), lab("TEST_CA"));
        // The form pointer belongs to one run of the program, so it is fetched anew before the
        // fields are read.
        ui = kbTestApp::mxStartInLab();
        QVERIFY(ui);
        QCOMPARE(ui->uxTools_DnsLookup_Server_QComboBox->currentText(), "[" + lab("DNS_V6") + "]:53");
        QVERIFY(ui->uxTools_DnsLookup_Validate_QCheckBox->isChecked());
    }

private:
    // In the INI file the part before the slash becomes the section, so both keys stand under
    // [DnsLookup].
    const QString kAnchorKey = QStringLiteral("DnsLookup/TrustAnchorFile");
    const QString kTlsTrustKey = QStringLiteral("DnsLookup/TlsTrustFile");
    // Null until the first start, and replaced with every restart.
    Ui::cxQMainWindow* ui = nullptr;
    QString mConfFile;
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_dnsServerLab)
#include "tst_dnsServerLab.moc"
