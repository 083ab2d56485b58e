// The Blacklist Lookup tab against the lab's name server: a zone that lists the test entries,
// a parked zone answering a non-127 address, a zone without entries, one that never answers,
// and a mail domain with two mail servers.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "tools/cxDnsQueryGate.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QtTest>

namespace {
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
} // namespace

class tst_blacklistLab : public QObject
{
    Q_OBJECT
private:
    Ui::cxQMainWindow* ui = nullptr;

    QStandardItemModel* mxModel() { return qobject_cast<QStandardItemModel*>(ui->uxTools_Blacklist_QTreeView->model()); }
    bool mxIdle() { return ui->uxTools_Blacklist_SubmitBtn->text() == "Lookup"; }
    void mxStart(const QStringList& pxHosts, const QStringList& pxZones, bool pxMailServers, int pxMode = 0)
    {
        ui->uxTools_Blacklist_QLineEdit->setText(pxHosts.join(','));
        ui->uxTools_BlackList_Servers->setText(pxZones.join(','));
        ui->uxTools_Blacklist_CheckMailservers->setChecked(pxMailServers);
        ui->uxTools_Blacklist_Mode->setCurrentIndex(pxMode);
        ui->uxTools_Blacklist_SubmitBtn->click();
        QVERIFY(!mxIdle());
    }
    QStandardItem* mxRow(const QString& pxHost)
    {
        for (int row = 0; row < mxModel()->rowCount(); ++row)
            if (mxModel()->item(row, 0)->data(Qt::UserRole + 1).toString() == pxHost)
                return mxModel()->item(row, 0);
        return nullptr;
    }
    // The row's counts, after checking that the page shows as many results of each status.
    QStringList mxCounts(QStandardItem* pxFirst)
    {
        QStringList counts;
        const QString page = pxFirst->data(Qt::UserRole).toString();
        const char* statuses[] = {"Listed</td>", "Offline</td>", "OK</td>"};
        for (int column = 1; column <= 3; ++column) {
            counts.append(mxModel()->item(pxFirst->row(), column)->text());
            if (counts.last() != "?" && QString::number(page.count(statuses[column - 1])) != counts.last())
                counts.last() += " but the page shows " + QString::number(page.count(statuses[column - 1]));
        }
        return counts;
    }

private Q_SLOTS:
    void initTestCase() { ui = kbTestApp::mxStartInLab(); }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // Listed with its reason, parked zone offline, empty zone OK, silent zone offline after
    // its two time-outs; for an address, a name (IP mode) and an IPv6 address, side by side.
    void directMode()
    {
        const QString listing = lab("KB_LAB_DNSBL_LISTED");
        const QString wildcard = lab("KB_LAB_DNSBL_WILDCARD");
        const QString clean = lab("KB_LAB_DNSBL_CLEAN");
        const QString silent = lab("KB_LAB_DNSBL_SILENT");
        // The second mail server has an IPv4 address only, and no entry in the listing zone.
        const QString name = lab("KB_LAB_MX2");
        const QString v6 = "2001:db8:3::25";
        mxStart({"127.0.0.2", name, v6}, {listing, wildcard, clean, silent}, false, 0);
        // Two time-outs of 10 s for the silent zone, well under a minute for all.
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);

        const QList<QStringList> expected{{"127.0.0.2", "127.0.0.2 ", "1"},
                                          {name, name + " (" + lab("KB_LAB_MX2_V4") + ") ", "0"},
                                          {v6, v6 + " ", "1"}};
        for (const QStringList& host : expected) {
            QStandardItem* first = mxRow(host.at(0));
            QVERIFY(first);
            QCOMPARE(first->text(), host.at(1));
            const bool listed = host.at(2) == "1";
            QCOMPARE(mxCounts(first), (listed ? QStringList{"1", "2", "1"} : QStringList{"0", "2", "2"}));
            const QString page = first->data(Qt::UserRole).toString();
            // A zone without entries lacks the test entry: its verdict stands, the reason says so.
            const QString testPoint = host.at(0) == v6 ? "::FFFF:7F00:2" : "127.0.0.2";
            QVERIFY2(page.contains("<tr> <td>" + clean + "</td> <td><img src=:r/img/ok_12.png> OK</td> <td>RFC 5782 test point "
                                   + testPoint + " is not listed </td> <td>no A record </td> <td>N/A</td> </tr>"),
                     qPrintable(page));
            QVERIFY2(page.contains("<tr> <td>" + wildcard + "</td> <td><img src=:r/img/q_12.png> Offline</td>"), qPrintable(page));
            QVERIFY2(page.contains("<tr> <td>" + silent + "</td> <td><img src=:r/img/q_12.png> Offline</td>"), qPrintable(page));
            QCOMPARE(first->data(Qt::UserRole + 3).toString(), QString("<p>--<br>Finished."));
            if (!listed)
                continue;
            const QString reason = lab("KB_LAB_DNSBL_LISTED_REASON").toHtmlEscaped();
            const QString linked = QString(reason).replace(
                "https://dnsbl.test/lookup", "<a href=\"https://dnsbl.test/lookup\">https://dnsbl.test/lookup</a>");
            QVERIFY2(page.contains("<tr> <td>" + listing + "</td> <td><img src=:r/img/x_12.png> Listed</td> <td>" + linked +
                                   " </td> <td>A 127.0.0.2 <br>TXT " + linked + " </td> <td>N/A</td> </tr>"),
                     qPrintable(page));
            QVERIFY2(!page.contains(lab("KB_LAB_DNSBL_LISTED_TTL")), qPrintable(page));
            // Rows in the order listed, offline, not listed.
            QVERIFY(page.indexOf("Listed</td>") < page.indexOf("Offline</td>"));
            QVERIFY(page.lastIndexOf("Offline</td>") < page.indexOf("OK</td>"));
        }
    }

    // A dual-stack name is checked by both its addresses, IPv4 first: the IPv4 listing counts
    // and the reason names the address. A zone that lists its test point 127.0.0.1 lists every
    // address: offline with that reason, never listed.
    void dualStackAndRetiredZone()
    {
        const QString listing = lab("KB_LAB_DNSBL_LISTED");
        const QString clean = lab("KB_LAB_DNSBL_CLEAN");
        const QString everything = lab("KB_LAB_DNSBL_EVERYTHING");
        const QString name = lab("KB_LAB_DUAL_MX");
        const QString v4 = lab("KB_LAB_DUAL_MX_V4");
        const QString v6 = lab("KB_LAB_DUAL_MX_V6");
        mxStart({name, "127.0.0.2"}, {listing, clean, everything}, false, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);

        QStandardItem* first = mxRow(name);
        QCOMPARE(first->text(), name + " (" + v4 + ", " + v6 + ") ");
        // One result per zone and address: the IPv4 address listed, the IPv6 one not.
        QCOMPARE(mxCounts(first), (QStringList{"1", "2", "3"}));
        const QString page = first->data(Qt::UserRole).toString();
        const QString reason = lab("KB_LAB_DNSBL_LISTED_REASON").toHtmlEscaped().replace(
            "https://dnsbl.test/lookup", "<a href=\"https://dnsbl.test/lookup\">https://dnsbl.test/lookup</a>");
        QVERIFY2(page.contains("<tr> <td>" + listing + "</td> <td><img src=:r/img/x_12.png> Listed</td> <td>" + v4 + ": "
                               + reason + " </td> <td>A 127.0.0.2 <br>TXT " + reason + " </td>"),
                 qPrintable(page));
        const QString retired = "<tr> <td>" + everything + "</td> <td><img src=:r/img/q_12.png> Offline</td> <td>%1lists every "
                                "address (RFC 5782 test point %2 is listed) </td> <td>A 127.0.0.2 <br>TXT "
                                "Listed: this list has been retired </td> <td>N/A</td> </tr>";
        QVERIFY2(page.contains(retired.arg(v4 + ": ", "127.0.0.1")) && page.contains(retired.arg(v6 + ": ", "::FFFF:7F00:1")), qPrintable(page));
        QVERIFY2(page.contains("Result of DNS Blacklist Lookup for " + name + " (" + v4 + ", " + v6 + ")</B>"), qPrintable(page));

        // The test entry itself: listed by the working list, not by the retired one.
        QCOMPARE(mxCounts(mxRow("127.0.0.2")), (QStringList{"1", "1", "1"}));
        QVERIFY2(mxRow("127.0.0.2")->data(Qt::UserRole).toString().contains(retired.arg("", "127.0.0.1")),
                 qPrintable(mxRow("127.0.0.2")->data(Qt::UserRole).toString()));
    }

    // Zones that answer as their operators document: a refusal of the resolver, a rate limit, a
    // malformed query (their codes in the user's codes file, as the large lists document them),
    // 127.0.0.1 and a rewriting resolver. None reads Listed for an address or a name they do not
    // list, each names its cause; an address the working zone lists still reads Listed. In
    // Hostname mode the domain lists' test points count: a zone that lists INVALID lists every
    // name, the working zone lists TEST.
    void operatorsCodesAreNoListing()
    {
        const QString refusing = lab("KB_LAB_DNSBL_REFUSING");
        const QString rateLimited = lab("KB_LAB_DNSBL_RATELIMITED");
        const QString malformed = lab("KB_LAB_DNSBL_MALFORMED");
        QFile codes(QDir(gApp.mDataDirectory).filePath("dnsblcodes.dat"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write(QString(refusing + ";127.255.255.254;refused;this zone does not answer queries through public resolvers\n"
                            + rateLimited + ";127.255.255.255;rate-limited;too many queries from your resolver\n"
                            + malformed + ";127.255.255.252;malformed;typing error in the zone name\n")
                        .toUtf8());
        codes.close();

        const QString listing = lab("KB_LAB_DNSBL_LISTED");
        const QString loopback = lab("KB_LAB_DNSBL_LOOPBACK");
        const QString wildcard = lab("KB_LAB_DNSBL_WILDCARD");
        const QString unlisted = lab("KB_LAB_MX2_V4");
        const QString listed = lab("KB_LAB_MX1_V4");
        mxStart({unlisted, listed}, {refusing, rateLimited, malformed, loopback, wildcard, listing}, false, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);

        const QList<QPair<QString, QString>> causes{
            {refusing, "refused: this zone does not answer queries through public resolvers (asked through the system "
                       "resolver); use your own resolver"},
            {rateLimited, "rate limited: too many queries from your resolver"},
            {malformed, "malformed query: typing error in the zone name"},
            {loopback, "refused: the zone answered 127.0.0.1, which is no listing (RFC 5782 keeps it for the test point); "
                       "zones answer so when they refuse your resolver"},
            {wildcard, "your resolver rewrites answers: 198.51.100.99 is no blacklist answer (a blacklist answers 127.x "
                       "or \"no such name\"); use another resolver"}};
        for (const QString& host : {unlisted, listed}) {
            QStandardItem* first = mxRow(host);
            QCOMPARE(mxCounts(first), (host == listed ? QStringList{"1", "5", "0"} : QStringList{"0", "5", "1"}));
            const QString page = first->data(Qt::UserRole).toString();
            for (const auto& cause : causes)
                QVERIFY2(page.contains("<tr> <td>" + cause.first + "</td> <td><img src=:r/img/q_12.png> Offline</td> <td>"
                                       + cause.second.toHtmlEscaped() + " </td>"),
                         qPrintable(cause.first + ": " + page));
        }
        // Every zone's raw answer is on the page, listed or not; the run's title warns once of
        // the rewriting resolver.
        const QString page = mxRow(unlisted)->data(Qt::UserRole).toString();
        QVERIFY2(page.contains("<td>A 127.255.255.254 <br>TXT Error: open resolver; see <a href=\"https://dnsbl.test/public\">"
                               "https://dnsbl.test/public</a> </td>"),
                 qPrintable(page));
        QVERIFY2(page.contains("<td>A 198.51.100.99 </td>"), qPrintable(page));
        QCOMPARE(page.count("<b>Warning:</b> your resolver rewrites answers"), 1);
        QVERIFY2(page.indexOf("<b>Warning:</b>") < page.indexOf("<TABLE"), qPrintable(page));
        QVERIFY(QFile::remove(codes.fileName()));

        const QString name = lab("KB_LAB_MAIL_DOMAIN");
        const QString everything = lab("KB_LAB_DNSBL_EVERYTHING");
        mxStart({name}, {refusing, loopback, everything, listing}, false, 1);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QCOMPARE(mxCounts(mxRow(name)), (QStringList{"0", "3", "1"}));
        const QString names = mxRow(name)->data(Qt::UserRole).toString();
        QVERIFY2(names.contains("<tr> <td>" + everything + "</td> <td><img src=:r/img/q_12.png> Offline</td> <td>lists every "
                                "name (RFC 5782 test point INVALID is listed) </td>"),
                 qPrintable(names));
        // Without the codes file the refusal code reads as a listing would, but the zone's test
        // point INVALID answers it too: the zone is offline all the same.
        QVERIFY2(names.contains("<tr> <td>" + refusing + "</td> <td><img src=:r/img/q_12.png> Offline</td> <td>lists every "
                                "name (RFC 5782 test point INVALID is listed) </td>"),
                 qPrintable(names));
        QVERIFY2(names.contains("<tr> <td>" + listing + "</td> <td><img src=:r/img/ok_12.png> OK</td> <td></td> <td>no A record </td>"),
                 qPrintable(names));
    }

    // A resolver named by address is the one asked: the second name server, which serves no
    // blacklist zone, refuses every query; the lab's name server answers as the system's does,
    // its TXT text read back into the same text, and a refusal of the zone names it.
    void namedResolver()
    {
        const QString listing = lab("KB_LAB_DNSBL_LISTED");
        const QString refusing = lab("KB_LAB_DNSBL_REFUSING");
        const QString entry = lab("KB_LAB_DNSBL_MARKUP_V4");
        const QString listed = lab("KB_LAB_MX1_V4");
        QComboBox* resolver = ui->uxTools_Blacklist_Resolver_QComboBox;
        resolver->setCurrentText(lab("KB_LAB_DNS_SECOND_V4"));
        mxStart({listed}, {listing}, false, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QCOMPARE(mxCounts(mxRow(listed)), (QStringList{"0", "1", "0"}));
        QVERIFY2(mxRow(listed)->data(Qt::UserRole).toString().contains(
                     "Offline</td> <td>no answer: the resolver refused the query (REFUSED) </td>"),
                 qPrintable(mxRow(listed)->data(Qt::UserRole).toString()));

        QFile codes(QDir(gApp.mDataDirectory).filePath("dnsblcodes.dat"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write(QString(refusing + ";127.255.255.254;refused;this zone does not answer queries through public resolvers\n")
                        .toUtf8());
        codes.close();
        const QString named = lab("KB_LAB_DNS_V4") + ":53";
        resolver->setCurrentText(named);
        mxStart({listed, entry}, {listing, refusing}, false, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QVERIFY(QFile::remove(codes.fileName()));
        QCOMPARE(mxCounts(mxRow(listed)), (QStringList{"1", "1", "0"}));
        QCOMPARE(mxCounts(mxRow(entry)), (QStringList{"1", "1", "0"}));
        const QString page = mxRow(entry)->data(Qt::UserRole).toString();
        const QString text = "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;alert(1)&lt;/script&gt; bell and joined";
        QVERIFY2(page.contains("Listed</td> <td>" + text + " </td> <td>A 127.0.0.2 <br>TXT " + text + " </td>"),
                 qPrintable(page));
        QVERIFY2(page.contains("<tr> <td>" + refusing + "</td> <td><img src=:r/img/q_12.png> Offline</td> <td>refused: this "
                               "zone does not answer queries through public resolvers (asked through " + named
                               + "); use your own resolver </td>"),
                 qPrintable(page));
        resolver->setCurrentIndex(0);
        QCOMPARE(resolver->currentText(), QString("System resolver"));
    }

    // A range's checks all start at once: the resolver gets as many queries as it takes and the
    // rest wait their turn (one host a second would take over a minute for 64); exactly the
    // listed addresses read Listed.
    void rangeAsksAtOnce()
    {
        cxDnsQueryGate& gate = cxDnsQueryGate::mxShared();
        QTRY_COMPARE_WITH_TIMEOUT(gate.mxRunningCount() + gate.mxWaitingCount(), 0, 30000);
        const QString block = lab("KB_LAB_MX1_V4").section('.', 0, 2);
        mxStart({block + ".1-64"}, {lab("KB_LAB_DNSBL_LISTED")}, false, 0);
        QCOMPARE(mxModel()->rowCount(), 64);
        QCOMPARE(gate.mxRunningCount(), int(cxDnsQueryGate::kSlots));
        // One query per host, and the zone's two test points.
        QCOMPARE(gate.mxRunningCount() + gate.mxWaitingCount(), 64 + 2);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QStringList listed;
        for (int row = 0; row < mxModel()->rowCount(); ++row)
            if (mxModel()->item(row, 1)->text() == "1")
                listed << mxModel()->item(row, 0)->data(Qt::UserRole + 1).toString();
        QCOMPARE(listed, (QStringList{lab("KB_LAB_MX1_V4"), lab("KB_LAB_DUAL_MX_V4")}));
    }

    // A listing's TXT text is the zone's, shown as text: its markup escaped, its control
    // characters blanked, its strings joined without blanks.
    void txtReasonIsText()
    {
        const QString entry = lab("KB_LAB_DNSBL_MARKUP_V4");
        mxStart({entry}, {lab("KB_LAB_DNSBL_LISTED")}, false, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QCOMPARE(mxCounts(mxRow(entry)), (QStringList{"1", "0", "0"}));
        const QString page = mxRow(entry)->data(Qt::UserRole).toString();
        const QString text = "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;alert(1)&lt;/script&gt; bell and joined";
        QVERIFY2(page.contains("Listed</td> <td>" + text + " </td> <td>A 127.0.0.2 <br>TXT " + text + " </td>"),
                 qPrintable(page));
        QVERIFY2(!page.contains("<script>") && !page.contains(QChar(7)), qPrintable(page));
    }

    // In mail-server mode each mail server is checked by all its addresses the same way.
    void mailServerModeDualStack()
    {
        const QString domain = lab("KB_LAB_DUAL_MAIL_DOMAIN");
        const QString server = lab("KB_LAB_DUAL_MX");
        mxStart({domain}, {lab("KB_LAB_DNSBL_LISTED")}, true);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QCOMPARE(mxCounts(mxRow(domain)), (QStringList{"1", "0", "1"}));
        const QString page = mxRow(domain)->data(Qt::UserRole).toString();
        QVERIFY2(page.contains("<p>1.  Blacklist Lookup for <b>" + server + "</b> (" + lab("KB_LAB_DUAL_MX_V4") + ", "
                               + lab("KB_LAB_DUAL_MX_V6") + ")<p> <TABLE"),
                 qPrintable(page));
    }

    // Hostname mode asks for the name itself under each zone.
    void hostnameMode()
    {
        const QString name = lab("KB_LAB_MX1");
        mxStart({name}, {lab("KB_LAB_DNSBL_LISTED"), lab("KB_LAB_DNSBL_CLEAN")}, false, 1);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QCOMPARE(mxRow(name)->text(), name + " ");
        QCOMPARE(mxCounts(mxRow(name)), (QStringList{"1", "0", "1"}));
    }

    void cancelKeepsTheDecidedZones()
    {
        const QString host = "127.0.0.2";
        mxStart({host}, {lab("KB_LAB_DNSBL_CLEAN"), lab("KB_LAB_DNSBL_SILENT"), lab("KB_LAB_DNSBL_LISTED")}, false);
        QTRY_VERIFY_WITH_TIMEOUT(mxRow(host)->data(Qt::UserRole).toString().contains("OK</td>"), 30000);
        ui->uxTools_Blacklist_SubmitBtn->click();
        QVERIFY(mxIdle());
        QVERIFY(ui->uxTools_Blacklist_QLineEdit->isEnabled());
        QCOMPARE(mxRow(host)->text(), host + " ");
        QCOMPARE(mxCounts(mxRow(host)), (QStringList{"0", "0", "1"}));
    }

    // Cancel in mail-server mode: the server being tested ends with what it has decided, and no
    // further server is tested.
    void cancelInMailServerMode()
    {
        const QString domain = lab("KB_LAB_MAIL_DOMAIN");
        mxStart({domain}, {lab("KB_LAB_DNSBL_CLEAN"), lab("KB_LAB_DNSBL_SILENT")}, true);
        QTRY_VERIFY_WITH_TIMEOUT(mxRow(domain)->data(Qt::UserRole).toString().contains("OK</td>"), 30000);
        ui->uxTools_Blacklist_SubmitBtn->click();
        QVERIFY(mxIdle());
        QCOMPARE(mxRow(domain)->text(), domain + " ");
        // The first mail server's two addresses, each not listed by the zone decided.
        QCOMPARE(mxCounts(mxRow(domain)), (QStringList{"0", "0", "2"}));
        const QString page = mxRow(domain)->data(Qt::UserRole).toString();
        QVERIFY2(page.contains("<p>1.  Blacklist Lookup for <b>" + lab("KB_LAB_MX1") + "</b>") && !page.contains("<p>2. "),
                 qPrintable(page));
        QCOMPARE(mxRow(domain)->data(Qt::UserRole + 3).toString(), QString("<p>--<br>Finished."));
    }

    // The MX table, one numbered section per mail server in preference order, then the end;
    // the counts are those of the merged lists. A domain without MX records, and one that does
    // not exist, end at once with their errors.
    void mailServerMode()
    {
        const QString domain = lab("KB_LAB_MAIL_DOMAIN");
        const QString noMx = lab("KB_LAB_NOMX_DOMAIN");
        const QString missing = lab("KB_LAB_DNS_NXDOMAIN");
        const QString listing = lab("KB_LAB_DNSBL_LISTED");
        const QString clean = lab("KB_LAB_DNSBL_CLEAN");
        mxStart({domain, noMx, missing}, {listing, clean}, true);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);

        QStandardItem* first = mxRow(domain);
        QCOMPARE(first->text(), domain + " ");
        // Per zone and address checked: mx1 by both its addresses (listed by both), mx2 by one.
        QCOMPARE(mxCounts(first), (QStringList{"2", "0", "4"}));
        const QString page = first->data(Qt::UserRole).toString();
        const int head = page.indexOf("<B>Result of DNS Blacklist Lookup for all " + domain + "'s mailservers</B><p>"
                                      "MX records (mailservers) that will be tested: <br><TABLE border='1' cellpadding='6' "
                                      "cellspacing='0'><TR> <TH bgcolor='gainsboro'>Pref</TH>");
        const int mx1Row = page.indexOf("<TR> <TD>10</TD> <TD>" + lab("KB_LAB_MX1") + "</TD>  <TD>");
        const int mx2Row = page.indexOf("<TR> <TD>20</TD> <TD>" + lab("KB_LAB_MX2") + "</TD>  <TD>");
        const int section1 = page.indexOf("<p>1.  Blacklist Lookup for <b>" + lab("KB_LAB_MX1") + "</b> (");
        const int section2 = page.indexOf("<p>2.  Blacklist Lookup for <b>" + lab("KB_LAB_MX2") + "</b> (" +
                                          lab("KB_LAB_MX2_V4") + ")<p> <TABLE");
        QVERIFY2(head >= 0 && mx1Row > head && mx2Row > mx1Row && section1 > mx2Row && section2 > section1, qPrintable(page));
        QVERIFY2(!page.contains("hourglass"), qPrintable(page));
        QCOMPARE(first->data(Qt::UserRole + 3).toString(), QString("<p>--<br>Finished."));
        QCOMPARE(first->data(Qt::UserRole + 6).toInt(), 2);

        QStandardItem* none = mxRow(noMx);
        QVERIFY2(none->data(Qt::UserRole).toString().endsWith(
                     "Error: Error: No MX records (mailservers) found for " + noMx + ". The Blacklist Lookup could not be started."),
                 qPrintable(none->data(Qt::UserRole).toString()));
        QCOMPARE(mxCounts(none), (QStringList{"?", "?", "?"}));
        QVERIFY(mxRow(missing)->data(Qt::UserRole).toString().endsWith(
            "Error: Unable to lookup the MX records (mailservers) for " + missing + ". The Blacklist Lookup could not be started."));
        QCOMPARE(mxCounts(mxRow(missing)), (QStringList{"?", "?", "?"}));
    }
};

QTEST_MAIN(tst_blacklistLab)
#include "tst_blacklistLab.moc"
