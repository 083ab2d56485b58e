// TCP probe, Port Scan, DNS Lookup and Reverse DNS against the lab's target, listeners and
// authoritative name server.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbTestApp.h"
#include "lookups/cxHostLookupPool.h"
#include "process/sxAppContext.h"
#include "tools/cxQTcpSocketPlus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

namespace {

QString lab(const char* pxFact)
{
    return qEnvironmentVariable(QByteArray("KB_LAB_") + pxFact);
}

Ui::cxQMainWindow* form()
{
    return gApp.mMainWindow->ui;
}

QStandardItemModel* rowsOf(QTreeView* pxTree)
{
    return qobject_cast<QStandardItemModel*>(pxTree->model());
}

QStringList sectionTypes(const QString& pxPage)
{
    static const QRegularExpression section("<P><B>Record type: (\\w+) </B><BR>");
    QStringList types;
    auto it = section.globalMatch(pxPage);
    while (it.hasNext())
        types << it.next().captured(1);
    return types;
}

QStringList sorted(QStringList pxList)
{
    pxList.sort();
    return pxList;
}

// Runs a DNS lookup of one host with the record-type code and returns its row's first cell.
QStandardItem* dnsLookup(const QString& pxHost, int pxRecordChoice, int pxWaitMs = 15000)
{
    QComboBox* choice = form()->uxTools_DnsLookup_RecordsCombo;
    choice->setCurrentIndex(choice->findData(pxRecordChoice));
    form()->uxTools_DnsLookup_QLineEdit->setText(pxHost);
    form()->uxTools_DnsLookup_SubmitBtn->click();
    QStandardItem* row = rowsOf(form()->uxTools_DnsLookup_QTreeView)->item(0);
    return QTest::qWaitFor([&] { return row->icon().isNull(); }, pxWaitMs) ? row : nullptr;
}

// Runs Reverse DNS for one entry and returns the rows once the first has ended, else null.
QStandardItemModel* reverseLookup(const QString& pxEntry)
{
    form()->uxTools_ReverseDns_QLineEdit->setText(pxEntry);
    form()->uxTools_ReverseDns_SubmitBtn->click();
    QStandardItemModel* rows = rowsOf(form()->uxTools_ReverseDns_QTreeView);
    return QTest::qWaitFor([&] { return rows->item(0)->icon().isNull(); }, 40000) ? rows : nullptr;
}

// The Reverse DNS cases, each through the system resolver or a server by address.
void addReverseCases(bool pxSystemResolver)
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QStringList>("inPage");
    const QString match = lab("PTR_MATCH_V4");
    const QString matchName = lab("PTR_MATCH_NAME");
    QTest::newRow("name leads back")
        << match << match << matchName << "Yes"
        << QStringList{"<TR><TD>" + match + "</TD><TD>" + matchName + "</TD></TR>",
                       "Now looking up the A record for the hostname",
                       "<TR><TD>" + matchName + "</TD><TD>" + match + "</TD></TR>"};
    const QString match6 = lab("PTR_MATCH_V6");
    QTest::newRow("IPv6 name leads back")
        << match6 << match6 << matchName << "Yes"
        << QStringList{"Now looking up the AAAA record for the hostname",
                       "<TR><TD>" + matchName + "</TD><TD>" + match6 + "</TD></TR>"};
    const QString mismatch = lab("PTR_MISMATCH_V4");
    QTest::newRow("name leads elsewhere")
        << mismatch << mismatch << lab("PTR_MISMATCH_NAME") << "No"
        << QStringList{"<TD>" + lab("PTR_MISMATCH_RESOLVES_TO") + "</TD></TR></TABLE><P>"
                       "<B><FONT color=red>WARNING: </FONT></B>Hostname lookup returned address "
                       "that is different than the address '" + mismatch + "'."};
    const QString none = lab("PTR_NONE_V4");
    QTest::newRow("no PTR record")
        << none << none << "" << ""
        << QStringList{"</B><p><B>No results: </B>Reverse DNS lookup for the IP Address " + none
                       + " returned no hostname.<BR> Probably there is no PTR record "
                         "configured for the IP address<P>"};
    // The name has both addresses: each confirms it, whichever the resolver lists first.
    const QString roundRobin = lab("PTR_ROUND_ROBIN_NAME");
    for (const QString& address : lab("PTR_ROUND_ROBIN_V4").split(','))
        QTest::newRow(qPrintable("round robin " + address))
            << address << address << roundRobin << "Yes"
            << QStringList{"<TR><TD>" + roundRobin + "</TD><TD>" + address + "</TD></TR></TABLE><P>"};
    // Addresses compare as addresses, and an IPv6 value sits under its own record type.
    const QString capitals = match6.toUpper();
    QTest::newRow("IPv6 in capitals")
        << capitals << match6 + " (" + capitals + ")" << matchName << "Yes"
        << QStringList{"<TH bgcolor='gainsboro'>Hostname</TH><TH bgcolor='gainsboro'>AAAA record</TH></TR>"
                       "<TR><TD>" + matchName + "</TD><TD>" + match6 + "</TD></TR></TABLE><P>"};
    // A scoped address without a PTR name: the system's resolver answers with the address
    // itself (a server is asked for the name alone, which it does not serve).
    const QString scoped = "fe80::1%lo";
    if (pxSystemResolver)
        QTest::newRow("scoped address without a name")
            << scoped << scoped << "" << ""
            << QStringList{"<B>No results: </B>Reverse DNS lookup for the IP Address " + scoped + " returned no hostname."};
    const QString mx2 = lab("MX2");
    QTest::newRow("name entry")
        << mx2 << lab("MX2_V4") + " (" + mx2 + ")" << mx2 << "Yes"
        << QStringList{"A hostname instead of an IP address submitted. Resolving the hostname "
                       "name " + mx2 + "...<BR>The DNS name was resolved to an IP Address "
                       + lab("MX2_V4") + ". The reverse lookup started...<P><B>1.</B>"};
}

// Whether the current test function runs inside the lab's namespace pxNamespace. Where it does
// not, it is run there, again, as a child of this program, and fails here when it fails there.
bool runsIn(const QString& pxNamespace)
{
    if (lab("NS") == pxNamespace)
        return true;
    const QByteArray function = QTest::currentTestFunction();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(lab("SH"), {"exec", lab("STATE"), pxNamespace, QCoreApplication::applicationFilePath(), function});
    const bool ended = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !output.contains("PASS   : tst_queryLab::" + function + "()"))
        QTest::qFail(("in " + pxNamespace.toUtf8() + ":\n" + output).constData(), __FILE__, __LINE__);
    return false;
}

} // namespace

class tst_queryLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (lab("NS").isEmpty())
            QSKIP("runs inside the lab (lab/lab.sh exec STATE client ...)");
        QVERIFY(kbTestApp::mxStart());
    }
    void cleanupTestCase()
    {
        if (gApp.mMainWindow)
            QVERIFY(kbTestApp::mxQuit());
    }

    // Every retry moves on to the next address, and back to the first once all were tried.
    void probeMovesThroughTheAddresses()
    {
        const QString host = lab("TARGET_FQDN");
        QStringList addresses;
        for (const QHostAddress& address : QHostInfo::fromName(host).addresses())
            addresses << address.toString();
        QVERIFY2(addresses.size() == 2, qPrintable(addresses.join(',')));
        const quint16 closedPort = quint16(lab("TCP_CLOSED").section(',', 0, 0).toUInt());

        cxQTcpSocketPlus probe(nullptr, 2, 5000, QIODevice::ReadOnly);
        QStringList attempts;
        connect(&probe, &QAbstractSocket::stateChanged, &probe, [&](QAbstractSocket::SocketState pxState) {
            if (pxState == QAbstractSocket::ConnectingState)
                attempts << probe.peerName();
        });
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost(host, closedPort, gApp.mHostLookupPool, true);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 30000);
        QCOMPARE(attempts, (QStringList{addresses[0], addresses[1], addresses[0]}));
        QCOMPARE(results[0][0].toBool(), false);
        QCOMPARE(results[0][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
        QCOMPARE(results[0][4].value<QHostAddress>(), QHostAddress(addresses[0]));
    }

    void probeReportsAFailedLookupWithoutAttempt()
    {
        cxQTcpSocketPlus probe(nullptr, 3, 5000, QIODevice::ReadOnly);
        bool attempted = false;
        connect(&probe, &QAbstractSocket::stateChanged, &probe, [&] { attempted = true; });
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost(lab("DNS_NXDOMAIN"), 80, gApp.mHostLookupPool, true);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15000);
        QCOMPARE(results[0][0].toBool(), false);
        QCOMPARE(results[0][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::HostNotFoundError);
        QVERIFY(!results[0][2].toString().isEmpty());
        QCOMPARE(results[0][3].toDouble(), -1.0);
        QVERIFY(results[0][4].value<QHostAddress>().isNull());
        QVERIFY(!attempted);
    }

    // Each way a port can answer: accepted, refused, dropped, and a router's "unreachable".
    // A range's hosts all go to the pool at once: it runs as many lookups as it has threads
    // and queues the rest (one host a second would take over a minute for 64), and every host
    // gets its answer.
    void reverseDnsRangeFillsThePool()
    {
        cxHostLookupPool* pool = gApp.mHostLookupPool;
        QTRY_COMPARE_WITH_TIMEOUT(pool->mxActiveCount(), 0, 30000); // lookups of earlier cases
        const QString block = lab("TARGET_V4").section('.', 0, 2);
        form()->uxTools_ReverseDns_QLineEdit->setText(block + ".1-64");
        form()->uxTools_ReverseDns_SubmitBtn->click();
        QStandardItemModel* rows = rowsOf(form()->uxTools_ReverseDns_QTreeView);
        QCOMPARE(rows->rowCount(), 64);
        QCOMPARE(pool->mxActiveCount(), int(pool->mxThreadCount()));
        QCOMPARE(pool->mxQueuedHosts().size(), 64 - int(pool->mxThreadCount()));
        const auto finished = [rows] {
            for (int row = 0; row < rows->rowCount(); ++row)
                if (!rows->item(row)->icon().isNull())
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished(), 60000);
        QCOMPARE(rows->item(24, 0)->text(), lab("MX1_V4"));
        QCOMPARE(rows->item(24, 1)->text(), lab("MX1"));
        QCOMPARE(rows->item(52, 1)->text(), "ns1." + lab("DNS_ZONE"));
    }

    void portScanOfTheTarget_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("states"); // "port:state", in test order
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("parallel"); // connections at once
        const QString dropped = lab("TCP_DROPPED_PORT");
        QStringList target;
        for (const QString& port : QString("21,22,23,79,80,110").split(','))
            target << port + ":" + (lab("TCP_OPEN").split(',').contains(port) ? "OPEN" : "CLOSED");
        target << dropped + ":FILTERED";
        const QString ports = "21-23, 79, 80, 110, " + dropped;
        const QString summary = "22, 80, 110 open of 7; 3 closed, 1 filtered";
        QTest::newRow("address") << lab("TARGET_V4") << ports << lab("TARGET_V4") << target << summary << 1000 << 1;
        QTest::newRow("name") << lab("TARGET_NAME_V4") << ports
                              << lab("TARGET_NAME_V4") + " (" + lab("TARGET_V4") + ")" << target
                              << summary << 1000 << 1;
        // Looked up once for all its ports; a name that does not exist reads closed on every port.
        QTest::newRow("name in parallel") << lab("TARGET_NAME_V4") << ports
                                          << lab("TARGET_NAME_V4") + " (" + lab("TARGET_V4") + ")"
                                          << target << summary << 1000 << 4;
        QTest::newRow("no such name in parallel") << lab("DNS_NXDOMAIN") << "22, 80" << lab("DNS_NXDOMAIN") + " ()"
                                                  << QStringList{"22:CLOSED", "80:CLOSED"}
                                                  << "none open of 2; 2 closed" << 1000 << 4;
        // The router's answer ends the attempt at once, well within the time-out.
        QTest::newRow("unreachable") << lab("UNREACHABLE_V4") << "80, 443" << lab("UNREACHABLE_V4")
                                     << QStringList{"80:UNREACHABLE", "443:UNREACHABLE"}
                                     << "none open of 2; 2 unreachable" << 1000 << 1;
        // A range the target drops and one it answers "unreachable" for, many ports at once.
        QStringList ranges = target;
        for (const char* fact : {"TCP_DROPPED_RANGE", "TCP_REJECTED_RANGE"}) {
            const QString range = lab(fact);
            for (int port = range.section('-', 0, 0).toInt(); port <= range.section('-', 1).toInt(); ++port)
                ranges << QString::number(port) + (range == lab("TCP_DROPPED_RANGE") ? ":FILTERED" : ":UNREACHABLE");
        }
        const QString rangePorts =
            ports + ", " + lab("TCP_DROPPED_RANGE") + ", " + lab("TCP_REJECTED_RANGE");
        const QString rangeSummary = "22, 80, 110 open of 47; 3 closed, 21 filtered, 20 unreachable";
        QTest::newRow("ranges in parallel, IPv4") << lab("TARGET_V4") << rangePorts << lab("TARGET_V4")
                                                  << ranges << rangeSummary << 1000 << 16;
        QTest::newRow("ranges in parallel, IPv6") << lab("TARGET_V6") << rangePorts << lab("TARGET_V6")
                                                  << ranges << rangeSummary << 1000 << 512;
    }
    void portScanOfTheTarget()
    {
        QFETCH(QString, host);
        QFETCH(QString, ports);
        QFETCH(QString, title);
        QFETCH(QStringList, states);
        QFETCH(QString, summary);
        QFETCH(int, timeoutMs);
        QFETCH(int, parallel);
        form()->uxTools_PortScan_QLineEdit->setText(host);
        form()->uxTools_PortScan_Ports->setText(ports);
        form()->uxTools_PortScan_Timeout->setValue(timeoutMs);
        form()->uxTools_PortScan_Retries->setValue(0);
        form()->uxTools_PortScan_TimeBtwnRetries->setValue(parallel > 1 ? 0 : 100);
        form()->uxTools_PortScan_Parallel_QSpinBox->setValue(parallel);
        form()->uxTools_PortScan_SubmitBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(form()->uxTools_PortScan_SubmitBtn->text(), QString("Scan"), 30000);

        QString expected;
        for (const QString& state : states) {
            const bool isOpen = state.endsWith(":OPEN");
            expected += QString("&nbsp;%1</td> <td width='70' style='color:%2'>%3</td>")
                            .arg(state.section(':', 0, 0), isOpen ? "green" : "red", state.section(':', 1));
        }
        QStandardItem* row = rowsOf(form()->uxTools_PortScan_QTreeView)->item(0);
        QString shown = row->data(Qt::UserRole).toString();
        static const QRegularExpression rowCells("&nbsp;\\d+</td> <td width='70' style='color:\\w+'>\\w+</td>");
        QString cells;
        auto it = rowCells.globalMatch(shown);
        while (it.hasNext())
            cells += it.next().captured(0);
        QCOMPARE(cells, expected);
        QVERIFY2(shown.contains("Result of TCP port scan on " + title + "</B>"), qPrintable(shown));
        QCOMPARE(row->data(Qt::UserRole + 3).toString(), QString("<p>--<br>Finished."));
        QCOMPARE(rowsOf(form()->uxTools_PortScan_QTreeView)->item(0, 1)->text(), summary);
    }

    void dnsLookupAllTypes()
    {
        QStandardItem* row = dnsLookup(lab("DNS_ZONE"), 0, 100000);
        QVERIFY(row);
        const QString page = row->data(Qt::UserRole).toString();
        const QString zone = lab("DNS_ZONE");
        QVERIFY2(page.contains("<B>DNS Lookup for " + zone + "</B><p>"), qPrintable(page));
        QCOMPARE(sectionTypes(page),
                 (QStringList{"A", "AAAA", "CNAME", "MX", "NS", "PTR", "SRV", "TXT"}));
        const QStringList cells{
            "<TR> <TD>" + zone + "</TD> <TD>" + lab("DNS_A") + "</TD> <TD>3600</TD> </TR>",
            "<TR> <TD>" + zone + "</TD> <TD>" + lab("DNS_AAAA") + "</TD> <TD>3600</TD> </TR>",
            "<TR> <TD>" + zone + "</TD> <TD>10</TD>  <TD>mx1." + zone + "</TD>  <TD>3600</TD> </TR>",
            "<TR> <TD>" + zone + "</TD> <TD>20</TD>  <TD>mx2." + zone + "</TD>  <TD>3600</TD> </TR>",
            "<TR> <TD>" + zone + "</TD> <TD>ns2." + zone + "</TD> <TD>3600</TD> </TR>",
            "<TR> <TD>" + zone + "</TD> <TD>v=spf1 -all</TD> <TD>300</TD> </TR>",
            // One record of three strings is one value, its strings joined without blanks.
            "<TR> <TD>" + zone + "</TD> <TD>first stringsecond stringthird string</TD> <TD>600</TD> </TR>",
            "<P><B>Record type: MX </B><BR><TABLE cellpadding=6 cellspacing=0 border=1> <TR> "
            "<TH bgcolor='gainsboro'>Host Name</TH> <TH bgcolor='gainsboro'>Preference</TH> "
            "<TH bgcolor='gainsboro'>Value</TH>  <TH bgcolor='gainsboro'>TTL</TH> </TR> <TR>"};
        for (const QString& cell : cells)
            QVERIFY2(page.contains(cell), qPrintable(cell + "\nnot in\n" + page));
        // An existing name without records of a type: no such record, as the server said.
        for (const QString type : {"CNAME", "PTR", "SRV"}) {
            const QString head = "<P><B>Record type: " + type + " </B><BR>";
            QVERIFY2(page.contains(head + "<DIV>No records found.</DIV>"), qPrintable(type + "\n" + page));
        }

        const QString quick = rowsOf(form()->uxTools_DnsLookup_QTreeView)->item(0, 1)->text();
        QVERIFY2(!quick.endsWith(", ") && !quick.endsWith(","), qPrintable(quick));
        QCOMPARE(sorted(quick.split(", ")),
                 sorted({lab("DNS_A"), lab("DNS_AAAA"), "mx1." + zone, "mx2." + zone, "ns1." + zone,
                         "ns2." + zone, "v=spf1 -all", "first stringsecond stringthird string"}));
    }

    void dnsLookupOneType_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("inPage");
        const QString zone = lab("DNS_ZONE");
        QTest::newRow("MX lists the exchanges")
            << zone << 5 << "mx1." + zone + ", mx2." + zone << QStringList{"<TD>10</TD>"};
        QTest::newRow("SRV") << lab("DNS_SRV") << 8 << "www." + zone + ", mx1." + zone
            << QStringList{"<TR> <TD>" + lab("DNS_SRV") + "</TD> <TD>www." + zone
                           + "</TD> <TD>8080</TD> <TD>10</TD> <TD>60</TD> <TD>3600</TD> </TR>"};
        QTest::newRow("CNAME") << lab("DNS_CNAME") << 4 << lab("DNS_CNAME_TARGET")
                               << QStringList{"<TD>" + lab("DNS_CNAME_TARGET") + "</TD>"};
        QTest::newRow("record data is escaped")
            << lab("DNS_MARKUP") << 9 << "<b>bold</b> & <script>alert(1)</script>"
            << QStringList{"<TD>&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;alert(1)&lt;/script&gt;</TD>"};
        const QString nul = QString("status") + QChar(QChar::ReplacementCharacter) + "after the NUL";
        QTest::newRow("NUL byte inside a TXT string")
            << lab("DNS_NUL") << 9 << nul << QStringList{"<TD>" + nul + "</TD>"};
        QTest::newRow("no such name")
            << lab("DNS_NXDOMAIN") << 1 << "No such name (NXDOMAIN)"
            << QStringList{"<P><B>Record type: A </B><BR>Lookup for the A DNS record failed. Error: "};
        QTest::newRow("name without records")
            << lab("DNS_EMPTY") << 2 << "No records"
            << QStringList{"<P><B>Record type: AAAA </B><BR><DIV>No records found.</DIV>"};
        QTest::newRow("name without a record of the type")
            << lab("DNS_SRV") << 1 << "No records"
            << QStringList{"<P><B>Record type: A </B><BR><DIV>No records found.</DIV>"};
        // Names the toolkit cannot read are left out of the Result, and the page says so.
        const QString unreadable = "<DIV>The answer held a name that could not be read.</DIV>";
        QTest::newRow("unreadable mail exchange")
            << lab("DNS_UNREADABLE_MX") << 5 << "mx1." + zone << QStringList{"<TD>mx1." + zone + "</TD>", unreadable};
        QTest::newRow("unreadable alias")
            << lab("DNS_UNREADABLE_CNAME") << 4 << "No records" << QStringList{unreadable};
    }
    void dnsLookupOneType()
    {
        QFETCH(QString, host);
        QFETCH(int, choice);
        QFETCH(QString, result);
        QFETCH(QStringList, inPage);
        QStandardItem* row = dnsLookup(host, choice);
        QVERIFY(row);
        const QString page = row->data(Qt::UserRole).toString();
        QCOMPARE(sectionTypes(page).size(), 1);
        for (const QString& part : inPage)
            QVERIFY2(page.contains(part), qPrintable(part + "\nnot in\n" + page));
        QVERIFY2(!page.contains("<script>") && !page.contains("<b>bold"), qPrintable(page));
        const QString quick = rowsOf(form()->uxTools_DnsLookup_QTreeView)->item(0, 1)->text();
        QCOMPARE(sorted(quick.split(", ")), sorted(result.split(", ")));
    }

    // The resolver of client-silent never answers and waits longer than the program does: a
    // DNS lookup and a reverse lookup, run side by side, each give up at their own limit.
    void silentResolverMeetsTheTimeLimits()
    {
        if (!runsIn("client-silent"))
            return;
        const QString address = lab("PTR_MATCH_V4");
        form()->uxTools_ReverseDns_QLineEdit->setText(address);
        form()->uxTools_ReverseDns_SubmitBtn->click();
        QStandardItem* row = dnsLookup(lab("DNS_ZONE"), 1, 60000);
        QVERIFY(row);
        QCOMPARE(row->data(Qt::UserRole).toString(),
                 "<img src=:r/img/info_12.png>&nbsp; <B>DNS Lookup for " + lab("DNS_ZONE")
                     + "</B><p><P><B>Record type: A </B><BR>Lookup for the A DNS record failed. "
                       "Error: Connection timeout. Please check your network configuration");
        QCOMPARE(rowsOf(form()->uxTools_DnsLookup_QTreeView)->item(0, 1)->text(), QString("No answer"));

        QStandardItemModel* reverse = rowsOf(form()->uxTools_ReverseDns_QTreeView);
        QTRY_VERIFY_WITH_TIMEOUT(reverse->item(0)->icon().isNull(), 60000);
        QCOMPARE(reverse->item(0)->data(Qt::UserRole).toString(),
                 "<img src=:r/img/info_12.png>&nbsp; <B>Translating IP Address " + address
                     + " into Hostname</B><p><P>Connection timeout, the request could not be "
                       "executed. Please check your network configuration.");
        QCOMPARE(reverse->item(0, 1)->text(), QString());
        QCOMPARE(reverse->item(0, 2)->text(), QString());
    }

    void reverseDns_data() { addReverseCases(true); }
    void reverseDns()
    {
        QFETCH(QString, entry);
        QFETCH(QString, firstCell);
        QFETCH(QString, name);
        QFETCH(QString, match);
        QFETCH(QStringList, inPage);
        QStandardItemModel* rows = reverseLookup(entry);
        QVERIFY(rows);
        const QString page = rows->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(rows->item(0, 0)->text(), firstCell);
        QCOMPARE(rows->item(0, 1)->text(), name);
        QCOMPARE(rows->item(0, 2)->text(), match);
        for (const QString& part : inPage)
            QVERIFY2(page.contains(part), qPrintable(part + "\nnot in\n" + page));
        QCOMPARE(page.contains("<B>2.</B> Hostname lookup results:"), !name.isEmpty());
        QVERIFY2(!page.contains("WARNING") || match == "No", qPrintable(page));
    }

    // The same cases asked of the lab's name server by address, past the system's resolver:
    // the same rows and pages.
    void reverseDnsThroughAServer_data() { addReverseCases(false); }
    void reverseDnsThroughAServer()
    {
        QComboBox* server = form()->uxTools_ReverseDns_Server_QComboBox;
        const auto systemAgain = qScopeGuard([server] { server->setCurrentIndex(0); });
        server->setCurrentText(lab("DNS_V4") + ":53");
        reverseDns();
    }

    // A server that refuses or never answers ends the row with its error named; the system's
    // resolver would have found the name.
    void reverseDnsServerErrors_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        const QString refusing = lab("DNS_SECOND_V4");
        const QString silent = lab("DNS_SILENT_V4");
        const QString address = lab("PTR_MATCH_V4");
        QTest::newRow("refused PTR") << refusing << address
            << "The reverse lookup returned no results. <P><BR><B>Error:</B> " + refusing + " answered REFUSED<P>";
        QTest::newRow("refused name") << refusing << lab("MX2")
            << "<BR><B>Error:</B> The DNS Name could not be resolved to an IP address. The reverse lookup could "
               "not be completed.<BR><B>Error:</B> " + refusing + " answered REFUSED<P>";
        QTest::newRow("silent") << silent << address
            << "<P>Connection timeout, the request could not be executed. Please check your network "
               "configuration.<BR><B>Error:</B> No answer from " + silent + " within 10000 ms<P>";
    }
    void reverseDnsServerErrors()
    {
        QFETCH(QString, server);
        QFETCH(QString, entry);
        QFETCH(QString, page);
        QComboBox* box = form()->uxTools_ReverseDns_Server_QComboBox;
        const auto systemAgain = qScopeGuard([box] { box->setCurrentIndex(0); });
        box->setCurrentText(server);
        QStandardItemModel* rows = reverseLookup(entry);
        QVERIFY(rows);
        QVERIFY2(rows->item(0)->data(Qt::UserRole).toString().endsWith(page),
                 qPrintable(rows->item(0)->data(Qt::UserRole).toString()));
        QCOMPARE(rows->item(0, 1)->text(), QString());
        QCOMPARE(rows->item(0, 2)->text(), QString());
    }

    // Reverse DNS asks one server over plain DNS: the DNS Lookup tab's other choices start no run.
    void reverseDnsRefusesOtherServerChoices()
    {
        QComboBox* box = form()->uxTools_ReverseDns_Server_QComboBox;
        const auto systemAgain = qScopeGuard([box] { box->setCurrentIndex(0); });
        QStandardItemModel* rows = rowsOf(form()->uxTools_ReverseDns_QTreeView);
        for (const QString& choice : {QString("All authoritative servers"), "tls://" + lab("DNS_V4") + "#dns.lab.test",
                                      QString("https://dns.lab.test/dns-query")}) {
            rows->removeRows(0, rows->rowCount());
            QToolTip::hideText();
            box->setCurrentText(choice);
            form()->uxTools_ReverseDns_QLineEdit->setText(lab("PTR_MATCH_V4"));
            form()->uxTools_ReverseDns_SubmitBtn->click();
            QTRY_COMPARE(QToolTip::text(), "The resolver \"" + choice + "\" is no address. Give an address with an "
                                           "optional port, or choose the system resolver.");
            QCOMPARE(rows->rowCount(), 0);
        }
    }

    // On a host without IPv6 (client-v4), a name with an AAAA record only still confirms its PTR
    // record: the forward check asks for both families whatever the host has, while a
    // connection's lookup keeps to the families the host can reach.
    void ipv6NameConfirmsOnAnIpv4OnlyHost()
    {
        if (!runsIn("client-v4"))
            return;
        const QString address = lab("PTR_V6ONLY_V6");
        const QString name = lab("PTR_V6ONLY_NAME");
        cxQTcpSocketPlus probe(nullptr, 0, 5000, QIODevice::ReadOnly);
        QSignalSpy results(&probe, &cxQTcpSocketPlus::mxSig_ConnectionResult);
        probe.mxConnectToHost(name, 80, gApp.mHostLookupPool, true);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15000);
        QCOMPARE(results[0][1].value<QAbstractSocket::SocketError>(), QAbstractSocket::HostNotFoundError);

        QStandardItemModel* rows = reverseLookup(address);
        QVERIFY(rows);
        const QString page = rows->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(rows->item(0, 1)->text(), name);
        QVERIFY2(rows->item(0, 2)->text() == "Yes", qPrintable(page));
        QVERIFY2(page.contains("Now looking up the AAAA record for the hostname")
                     && page.contains("<TH bgcolor='gainsboro'>Hostname</TH><TH bgcolor='gainsboro'>AAAA record</TH></TR>"
                                      "<TR><TD>" + name + "</TD><TD>" + address + "</TD></TR></TABLE><P>"),
                 qPrintable(page));
    }

    // Names under the silent zone hold every resolver thread for the resolver's own time (12 s)
    // while healthy entries wait behind them: the healthy ones' limits start only when their
    // lookups do, so they still get their answers, and the silent ones time out at their own.
    void silentNamesDoNotTimeOutTheOthers()
    {
        QStringList silent;
        for (int i = 1; i <= 10; ++i)
            silent << QString("kb%1.%2").arg(i).arg(lab("DNSBL_SILENT"));
        const QString timeout = "Connection timeout";

        // Reverse DNS: the program's pool has two threads, held by the first four names in turn.
        const QString match = lab("PTR_MATCH_V4");
        form()->uxTools_ReverseDns_QLineEdit->setText((silent.mid(0, 4) + QStringList{match}).join(','));
        form()->uxTools_ReverseDns_SubmitBtn->click();
        // DNS Lookup: the library's five resolver threads, held by ten names one second apart.
        QComboBox* choice = form()->uxTools_DnsLookup_RecordsCombo;
        choice->setCurrentIndex(choice->findData(1));
        form()->uxTools_DnsLookup_QLineEdit->setText((silent + QStringList{lab("DNS_ZONE")}).join(','));
        form()->uxTools_DnsLookup_SubmitBtn->click();

        QStandardItemModel* reverse = rowsOf(form()->uxTools_ReverseDns_QTreeView);
        QStandardItemModel* dns = rowsOf(form()->uxTools_DnsLookup_QTreeView);
        QCOMPARE(dns->rowCount(), 11);
        const auto finished = [](QStandardItemModel* pxRows) {
            for (int row = 0; row < pxRows->rowCount(); ++row)
                if (!pxRows->item(row)->icon().isNull())
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished(reverse) && finished(dns), 90000);

        QCOMPARE(reverse->item(4, 2)->text(), QString("Yes"));
        QVERIFY2(!reverse->item(4)->data(Qt::UserRole).toString().contains(timeout),
                 qPrintable(reverse->item(4)->data(Qt::UserRole).toString()));
        QVERIFY(reverse->item(0)->data(Qt::UserRole).toString().contains(timeout));
        QCOMPARE(dns->item(10, 0)->text(), lab("DNS_ZONE"));
        QCOMPARE(dns->item(10, 1)->text(), lab("DNS_A"));
        for (int row = 0; row < 10; ++row)
            QVERIFY2(dns->item(row)->data(Qt::UserRole).toString().contains(timeout),
                     qPrintable(dns->item(row)->data(Qt::UserRole).toString()));
    }
};

QTEST_MAIN(tst_queryLab)
#include "tst_queryLab.moc"
