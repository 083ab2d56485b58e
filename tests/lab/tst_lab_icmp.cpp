// Ping and Traceroute+ tabs of the running program against the lab's routers: three hops to the
// target, a destination a router reports unreachable, and a link that drops echo requests.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxTraceHopChart.h"
#include "kbIcmpTabs.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {
// Takes the full variable name, prefix included. An unset variable gives an empty string.
QString env(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
}

// One program run serves all tests. The private helpers drive the two tabs and read their trees by
// row and column, so a change in column order has to be followed here.
class tst_lab_icmp : public QObject
{
    Q_OBJECT
    Ui::cxQMainWindow* ui = nullptr;

    // Gives access to icon, text colour and sort key of an item; the helpers below need only the
    // displayed text and go through the plain model interface.
    QStandardItemModel* model(QTreeView* pxTree) const
    {
        return qobject_cast<QStandardItemModel*>(pxTree->model());
    }
    // Reads the top row only. The tests use column 1 as the average time and column 4 as the loss
    // in percent.
    QString ping(int pxColumn) const
    {
        return ui->uxTools_Ping_QTreeView->model()->index(0, pxColumn).data().toString();
    }
    // The whole ping log as HTML, kept under Qt::UserRole of the first cell.
    QString transcript() const
    {
        return ui->uxTools_Ping_QTreeView->model()->index(0, 0).data(Qt::UserRole).toString();
    }
    // A row that does not exist, -1 included, gives an invalid index and so an empty string;
    // sentTo() further down relies on this.
    QString hop(int pxRow, int pxColumn) const
    {
        return ui->uxTools_Trace_QTreeView->model()->index(pxRow, pxColumn).data().toString();
    }
    // Joins number and host with one space. The closing marker of a finished trace has an empty
    // number cell, which is why its expected text starts with a space.
    QStringList hopRows() const
    {
        QStringList out;
        for (int row = 0; row < ui->uxTools_Trace_QTreeView->model()->rowCount(); ++row)
            out << hop(row, 0) + " " + hop(row, 1);
        return out;
    }

    // Returns when the ping is over, which shows in the button's text going back to "Ping". The
    // longest call, 100 rounds of 0.3 s time-out and 0.1 s pause, needs at most about 40 s of the
    // 60 s allowed.
    void runPing(const QString& pxHost, int pxRounds, double pxTimeout = 2, double pxInterval = 0.1)
    {
        ui->uxTools_Ping_QLineEdit->setText(pxHost);
        ui->uxTools_Ping_RetriesField->setValue(pxRounds);
        ui->uxTools_Ping_ReplyTimeoutField->setValue(pxTimeout);
        ui->uxTools_Ping_TimeBetweenRetriesField->setValue(pxInterval);
        ui->uxTools_Ping_SubmitBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(ui->uxTools_Ping_SubmitBtn->text() == QLatin1String("Ping"),
                                 60000);
    }
    // Only starts the trace, so a test can act while it runs. The tests that pass 0 rounds end it
    // themselves with a second click on the same button.
    void startTrace(const QString& pxHost, int pxRounds, int pxMaxHops, bool pxReverse)
    {
        ui->uxTools_Trace_HostQLineEdit->setText(pxHost);
        ui->uxTools_Trace_RetriesField->setValue(pxRounds);
        ui->uxTools_Trace_HopsField->setValue(pxMaxHops);
        ui->uxTools_Trace_ReplyTimeoutField->setValue(2);
        ui->uxTools_Trace_TimeBetweenRetriesField->setValue(0.1);
        ui->uxTools_Trace_ReverseDnsCheckMark->setChecked(pxReverse);
        ui->uxTools_Trace_SubmitBtn->click();
    }
    // The button doubles as the cancel button, so its text tells whether a trace is running.
    bool traceIdle() const { return ui->uxTools_Trace_SubmitBtn->text() == QLatin1String("Traceroute"); }

private Q_SLOTS:
    void initTestCase()
    {
        // Fails the set-up outside the lab, and Qt Test then runs none of the tests, instead of
        // letting them all fail on empty addresses.
        QVERIFY2(!env("KB_LAB_TARGET_V4").isEmpty(), "runs inside the lab (lab.sh exec)");
        QVERIFY(kbTestApp::mxStart());
        ui = gApp.mMainWindow->ui;
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // A sweep of the /24 between the routers with "Responding only": exactly the addresses the
    // lab's namespaces hold in it stay in the tree; without the box every address shows again.
    void sweepShowsRespondingOnly()
    {
        // Keeps the first three parts and a closing dot. Without that dot, a prefix ending in .1
        // would also match a network ending in .10.
        const QString net = env("KB_LAB_R2_V4").section('.', 0, 2) + '.';
        QStringList held;
        for (const char* ns : {"KB_LAB_NS_R1", "KB_LAB_NS_R2", "KB_LAB_NS_TARGET", "KB_LAB_NS_CLIENT"}) {
            QProcess ip;
            // Lists the IPv4 addresses inside one namespace, one per line, so the expected hosts
            // come from the running lab and not from a fixed list.
            ip.start("ip", {"-n", env(ns), "-o", "-4", "addr", "show"});
            QVERIFY(ip.waitForFinished(10000) && ip.exitCode() == 0);
            // Captures the address between " inet " and the slash before the prefix length.
            static const QRegularExpression inet(" inet ([0-9.]+)/");
            for (auto it = inet.globalMatch(QString::fromLatin1(ip.readAllStandardOutput())); it.hasNext();) {
                const QString address = it.next().captured(1);
                // A namespace also has addresses on other links and on loopback; only those in the
                // swept network count.
                if (address.startsWith(net))
                    held << address;
            }
        }
        // With fewer than two addresses the comparison below would prove little, so an unexpected
        // lab set-up fails here and prints what was found.
        QVERIFY2(held.size() >= 2, qPrintable(held.join(',')));

        ui->uxTools_Ping_RespondingOnly_QCheckBox->setChecked(true);
        QVERIFY(kbIcmpTabs::mxPing(net + "0/24", 1, 1));
        QTreeView* tree = ui->uxTools_Ping_QTreeView;
        // 256 addresses less the network and broadcast ones. The count includes hidden rows: the
        // check box hides rows and does not remove them.
        QCOMPARE(tree->model()->rowCount(), 254);
        // Collects the hosts of the visible rows, sorted as text. The held list is sorted the same
        // way, so the comparison is about which hosts are shown, not their order.
        const auto shown = [tree] {
            QStringList hosts;
            for (int row = 0; row < tree->model()->rowCount(); ++row)
                if (!tree->isRowHidden(row, QModelIndex()))
                    hosts << tree->model()->index(row, 0).data().toString();
            hosts.sort();
            return hosts;
        };
        held.sort();
        QCOMPARE(shown(), held);
        // No new ping is started: clearing the box alone must bring back all the rows.
        ui->uxTools_Ping_RespondingOnly_QCheckBox->setChecked(false);
        QCOMPARE(shown().size(), 254);
    }

    void pingTheTarget_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("shown");   // how the start line names the host
        QTest::addColumn<QString>("source");  // who answers
        QTest::addColumn<QString>("ttl");     // as the target's reply arrives here
        // The reply starts with 64 and loses one at each router on the way back. The target is the
        // last hop and takes nothing off, so three hops mean two routers and a TTL of 62.
        const QString ttl4 = QString::number(64 - (env("KB_LAB_TARGET_HOPS").toInt() - 1));
        const QString v4 = env("KB_LAB_TARGET_V4");
        const QString v6 = env("KB_LAB_TARGET_V6");
        QTest::newRow("ipv4 address") << v4 << v4 << v4 << ttl4;
        // A name is followed by its address in brackets and a space. With the " with 32 bytes"
        // added in the test, the start line has two spaces there.
        QTest::newRow("ipv4 name") << env("KB_LAB_TARGET_NAME_V4")
                                   << env("KB_LAB_TARGET_NAME_V4") + " (" + v4 + ") " << v4 << ttl4;
        // Resolved as its ACE form (the zone holds only that), shown as typed.
        const QString idn = QString::fromUtf8("b\xc3\xbc" "cher.") + env("KB_LAB_DNS_ZONE");
        QTest::newRow("IDN") << idn << idn + " (" + v4 + ") " << v4 << ttl4;
        // Raw ICMPv6 delivers no IP header; the hop limit is read beside the reply.
        QTest::newRow("ipv6 name") << env("KB_LAB_TARGET_NAME_V6")
                                   << env("KB_LAB_TARGET_NAME_V6") + " (" + v6 + ") " << v6 << ttl4;
    }
    void pingTheTarget()
    {
        QFETCH(QString, host);
        QFETCH(QString, shown);
        QFETCH(QString, source);
        QFETCH(QString, ttl);
        runPing(host, 3);
        // Checked with startsWith, so nothing may come before the start line in the log.
        QVERIFY2(transcript().startsWith("<img src=:r/img/info_12.png>&nbsp; <B>Pinging " + shown
                                         + " with 32 bytes of data:</B><P>"),
                 qPrintable(transcript()));
        // Counts complete reply lines up to " time=", so a reply from another address or with
        // another TTL makes the count fall short of 3.
        QCOMPARE(transcript().count("Reply from " + source + ": bytes=32 TTL=" + ttl + " time="), 3);
        QVERIFY(transcript().contains("3 packets sent, 3 received, 0%  packet loss."));
        QCOMPARE(ping(4), QString("0"));
        // The average is a measured time; over these links it may round to 0.0.
        bool measured = false;
        QVERIFY2(ping(1).toDouble(&measured) >= 0.0 && measured, qPrintable(ping(1)));
    }

    // Without an address nothing is sent, so the figures are unknown and show "?", unlike the "X"
    // and 100 of a host that was tried in vain.
    void pingAnUnresolvableName()
    {
        runPing(env("KB_LAB_DNS_NXDOMAIN"), 3);
        QVERIFY(transcript().contains("</B><P>Resolver error: "));
        for (int column = 1; column <= 5; ++column)
            QCOMPARE(ping(column), QString("?"));
    }

    void pingAnUnreachableDestination_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("ipv4") << env("KB_LAB_UNREACHABLE_V4");
        QTest::newRow("ipv6") << env("KB_LAB_UNREACHABLE_V6");
    }
    void pingAnUnreachableDestination()
    {
        QFETCH(QString, host);
        runPing(host, 2);
        // One message for each of the two rounds. A router's report is not a reply, so the loss is
        // 100 and there is no average to show.
        QCOMPARE(transcript().count("Destination unreachable.<BR>"), 2);
        QCOMPARE(ping(4), QString("100"));
        QCOMPARE(ping(1), QString("X"));
    }

    // 100 requests over a link that drops 30 %: the loss lies within about 4.4 standard
    // deviations of the drop share.
    void lossyLinkLosesItsShare()
    {
        runPing(env("KB_LAB_LOSSY_V4"), 100, 0.3, 0.1);
        const int loss = ping(4).toInt();
        const int share = env("KB_LAB_LOSSY_PERCENT").toInt();
        // One standard deviation is the root of 100 × 0.3 × 0.7, about 4.6. For a share of 30 the
        // accepted range is 10 to 50.
        QVERIFY2(loss >= share - 20 && loss <= share + 20, qPrintable(ping(4)));
        // With exactly 100 requests the percentage equals the number lost: a loss of 28 must read
        // 72 received. Another number of rounds would break this sum.
        QVERIFY(transcript().contains("100 packets sent, " + QString::number(100 - loss)
                                      + " received, " + ping(4) + "%  packet loss."));
    }

    void traceToTheTarget_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("hops");
        QTest::addColumn<bool>("reverse");
        // With reverse lookup on, the host cell holds the address and then its name in brackets;
        // the IPv6 row below has it off and expects bare addresses.
        QTest::newRow("ipv4, reverse names")
            << env("KB_LAB_TARGET_V4")
            << QStringList{"1. " + env("KB_LAB_HOP1_V4") + " (" + env("KB_LAB_HOP1_NAME") + ")",
                           "2. " + env("KB_LAB_HOP2_V4") + " (" + env("KB_LAB_HOP2_NAME") + ")",
                           "3. " + env("KB_LAB_HOP3_V4") + " (" + env("KB_LAB_HOP3_NAME") + ")",
                           " Final destination reached."}
            << true;
        QTest::newRow("ipv6 by name")
            << env("KB_LAB_TARGET_NAME_V6")
            << QStringList{"1. " + env("KB_LAB_HOP1_V6"), "2. " + env("KB_LAB_HOP2_V6"),
                           "3. " + env("KB_LAB_HOP3_V6"), " Final destination reached."}
            << false;
    }
    void traceToTheTarget()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, hops);
        QFETCH(bool, reverse);
        startTrace(host, 3, 30, reverse);
        QTRY_VERIFY_WITH_TIMEOUT(traceIdle(), 60000);
        // Compares the whole list, so an extra, missing or misplaced row fails as well: three
        // hops, then the marker.
        QCOMPARE(hopRows(), hops);
        for (int row = 0; row < 3; ++row) {
            // Columns 5 and 6 are probes sent and answered; three rounds must give 3/3 at each
            // hop.
            QCOMPARE(hop(row, 5) + "/" + hop(row, 6), QString("3/3"));
            // Times run from the probe's send to the report's arrival, never backwards.
            QVERIFY2(!hop(row, 8).startsWith('-') && hop(row, 8).toDouble() >= 0.0,
                     qPrintable(hop(row, 8)));
        }
        // Row 3 is the marker after the three hops. It has an icon, and an unset foreground brush
        // means that its text keeps the view's normal colour.
        QStandardItem* marker = model(ui->uxTools_Trace_QTreeView)->item(3, 1);
        QVERIFY(!marker->icon().isNull());
        QCOMPARE(marker->foreground().style(), Qt::NoBrush);
    }

    void traceEndsAtTheHopLimit()
    {
        // The target is three hops away and the limit is 2, so the trace must stop with two hops
        // and say why.
        startTrace(env("KB_LAB_TARGET_V4"), 2, 2, false);
        QTRY_VERIFY_WITH_TIMEOUT(traceIdle(), 60000);
        QCOMPARE(hopRows(), (QStringList{"1. " + env("KB_LAB_HOP1_V4"),
                                         "2. " + env("KB_LAB_HOP2_V4"),
                                         "--  Hop count limit reached."}));
    }

    void traceEndsAtAnUnreachableDestination()
    {
        startTrace(env("KB_LAB_UNREACHABLE_V4"), 2, 30, false);
        QTRY_VERIFY_WITH_TIMEOUT(traceIdle(), 60000);
        // The report takes the place of the third hop, with a line break inside the cell, and ends
        // the trace far below the limit of 30.
        QCOMPARE(hopRows(),
                 (QStringList{"1. " + env("KB_LAB_HOP1_V4"), "2. " + env("KB_LAB_HOP2_V4"),
                              "3. Destination host unreachable\nreported by "
                                  + env("KB_LAB_UNREACHABLE_BY_V4"),
                              "--  Unable to reach the final destination."}));
    }

    void cancelledTraceStopsChanging()
    {
        startTrace(env("KB_LAB_TARGET_V4"), 0, 30, false);
        // Waits for a second probe to hop 3, so the cancel falls in the middle of running rounds
        // with the whole route already listed.
        QTRY_VERIFY_WITH_TIMEOUT(hop(2, 5).toInt() >= 2, 60000);
        ui->uxTools_Trace_SubmitBtn->click();
        // Checked without waiting: the button must be back to idle as soon as the click returns.
        QVERIFY(traceIdle());
        // Lets work already under way finish before the snapshot, so that a change seen later can
        // only come from a trace that was not stopped.
        kbTestApp::mxDrainToolsEngine();
        QStringList before;
        for (int row = 0; row < 4; ++row)
            before << hop(row, 1) + "|" + hop(row, 5) + "|" + hop(row, 6);
        // A ping of three rounds on the same engine outlasts several of the trace's intervals.
        QVERIFY(kbIcmpTabs::mxPing(env("KB_LAB_TARGET_V4"), 3, 2));
        QStringList after;
        for (int row = 0; row < 4; ++row)
            after << hop(row, 1) + "|" + hop(row, 5) + "|" + hop(row, 6);
        QCOMPARE(after, before);
    }

    // The tree sorted before and during a trace: new hops join the order, and every result
    // keeps going to its own hop's row (hop N shows the route's Nth address, its probes all
    // answered); the figures sort as numbers and the chart keeps the route's order.
    void sortedTraceKeepsItsHops()
    {
        QTreeView* tree = ui->uxTools_Trace_QTreeView;
        const QStringList route{env("KB_LAB_HOP1_V4"), env("KB_LAB_HOP2_V4"), env("KB_LAB_HOP3_V4")};
        // Finds a hop by its number, since its row changes with the sort order. The dot and space
        // after the number keep hop 1 from matching hop 10. Gives -1 while the hop is not listed.
        const auto rowOfHop = [this](int pxHop) {
            const QStringList rows = hopRows();
            for (int row = 0; row < rows.size(); ++row)
                if (rows.at(row).startsWith(QString::number(pxHop) + ". "))
                    return row;
            return -1;
        };
        // 0 for a hop not yet listed, because the empty text of row -1 converts to 0; the waits
        // below can therefore poll it early.
        const auto sentTo = [&](int pxHop) { return hop(rowOfHop(pxHop), 5).toInt(); };
        // If a result were booked on another hop's row, the address would not fit the number, or
        // the sent and answered counts would drift apart.
        const auto eachHopInItsRow = [&] {
            for (int n = 1; n <= 3; ++n) {
                const int row = rowOfHop(n);
                QVERIFY2(row >= 0, qPrintable(hopRows().join(" | ")));
                QCOMPARE(hop(row, 1), route.at(n - 1));
                QCOMPARE(hop(row, 6), hop(row, 5));
            }
        };

        // Sorted before the start, so the rows have to be put in order as they arrive, not
        // appended.
        tree->sortByColumn(0, Qt::DescendingOrder);
        startTrace(env("KB_LAB_TARGET_V4"), 0, 30, false);
        // Four rows are the three hops and the marker.
        QTRY_VERIFY_WITH_TIMEOUT(model(tree)->rowCount() == 4 && sentTo(3) >= 1, 60000);
        QCOMPARE(hopRows(), (QStringList{" Final destination reached.", "3. " + route.at(2),
                                         "2. " + route.at(1), "1. " + route.at(0)}));

        // Sorted by host while the rounds go on: the results that come after still find their rows.
        tree->sortByColumn(1, Qt::AscendingOrder);
        // Ascending by host puts hop 1 first and hop 3 third, with the marker last; in the
        // descending order above it came first.
        QCOMPARE(rowOfHop(1), 0);
        QCOMPARE(rowOfHop(3), 2);
        QCOMPARE(hop(3, 1), QString("Final destination reached."));
        QList<int> sentAtSort;
        for (int n = 1; n <= 3; ++n)
            sentAtSort << sentTo(n);
        // Two more probes for each hop after the sort, for example from 4 to 6, make sure that
        // results have arrived under the new order before the rows are checked.
        QTRY_VERIFY_WITH_TIMEOUT(sentTo(1) >= sentAtSort.at(0) + 2 && sentTo(2) >= sentAtSort.at(1) + 2
                                     && sentTo(3) >= sentAtSort.at(2) + 2,
                                 60000);
        eachHopInItsRow();
        ui->uxTools_Trace_SubmitBtn->click();
        QVERIFY(traceIdle());
        kbTestApp::mxDrainToolsEngine();
        // Repeated after the drain, because the last results may come in after the click.
        eachHopInItsRow();

        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            tree->sortByColumn(3, order); // "Avrg (ms)"
            // The marker has no average. It stands at the end when ascending and at the top when
            // descending, and is left out of the figures.
            const int marker = order == Qt::AscendingOrder ? 3 : 0;
            QCOMPARE(hop(marker, 1), QString("Final destination reached."));
            QList<double> averages;
            for (int row = 0; row < 4; ++row) {
                if (row == marker)
                    continue;
                const QVariant key = model(tree)->item(row, 3)->data(cxToolTreeModel::kSortKeyRole);
                // The key must be a real number: compared as text, 10.2 would come before 9.8.
                QCOMPARE(key.userType(), int(QMetaType::Double));
                averages << key.toDouble();
            }
            // The expected order is made from the values found, so the test needs no fixed times.
            QList<double> sorted = averages;
            std::sort(sorted.begin(), sorted.end());
            if (order == Qt::DescendingOrder)
                std::reverse(sorted.begin(), sorted.end());
            QCOMPARE(averages, sorted);
            // The chart is built from the sorted model but must list the hops by number. There are
            // three bars for four rows, as the marker gets none, and mRow must point to the hop's
            // present row.
            const QVector<sxHopBar> bars = cxTraceHopChart::mxHopsOf(tree->model());
            QCOMPARE(bars.size(), 3);
            for (int n = 1; n <= 3; ++n) {
                QCOMPARE(bars.at(n - 1).mLabel, QString::number(n) + ".");
                QCOMPARE(bars.at(n - 1).mRow, rowOfHop(n));
            }
        }
        // Section -1 clears the sort column. The tree is shared by all tests here, and most read
        // its rows by position.
        tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }
};

// Provides main() with the application object the widgets need; the include after it brings in the
// moc code for the class defined above.
QTEST_MAIN(tst_lab_icmp)
#include "tst_lab_icmp.moc"
