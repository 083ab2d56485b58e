// Port Scan and DNS Lookup tabs driven through their widgets, against loopback listeners.
#include "gui/cxDnsLookupPage.h"
#include "gui/cxPortScanPane.h"
#include "gui/cxPortScanTab.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "kbHostSpellings.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "tools/cxPortScanGuiTool.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QCompleter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

template <typename T> T* widget(const char* pxName)
{
    T* found = gApp.mMainWindow->findChild<T*>(pxName);
    if (!found)
        qFatal("no widget %s", pxName);
    return found;
}

QStandardItemModel* model(const char* pxTree)
{
    return qobject_cast<QStandardItemModel*>(widget<QTreeView>(pxTree)->model());
}

// Submit buttons carry their idle caption as object name once the window is wired.
QPushButton* scanButton()
{
    return gApp.mMainWindow->ui->uxTools_PortScan_SubmitBtn;
}

// "port:status:use" of every table row of a port scan page, in page order.
QStringList scanRows(const QString& pxPage)
{
    static const QRegularExpression row(
        "<tr><td width='40'> &nbsp;(\\d+)</td> <td width='70' style='color:(\\w+)'>(\\w+)</td>"
        "<td>([^<]*)</td></tr>");
    QStringList rows;
    auto it = row.globalMatch(pxPage);
    while (it.hasNext()) {
        const auto match = it.next();
        const bool open = match.captured(3) == "OPEN";
        if (match.captured(2) != (open ? "green" : "red"))
            rows << "wrong colour";
        rows << match.captured(1) + ":" + match.captured(3) + ":" + match.captured(4);
    }
    return rows;
}

void startScan(const QString& pxHosts, const QString& pxPorts, int pxDelayMs)
{
    widget<QLineEdit>("uxTools_PortScan_QLineEdit")->setText(pxHosts);
    widget<QLineEdit>("uxTools_PortScan_Ports")->setText(pxPorts);
    widget<QSpinBox>("uxTools_PortScan_Timeout")->setValue(3000);
    widget<QSpinBox>("uxTools_PortScan_Retries")->setValue(0);
    widget<QSpinBox>("uxTools_PortScan_TimeBtwnRetries")->setValue(pxDelayMs);
    scanButton()->click();
}

QString page(int pxRow)
{
    return model("uxTools_PortScan_QTreeView")->item(pxRow)->data(Qt::UserRole).toString();
}

// "port:status:use" of every row of the table in the Port Scan pane, as a copy of the whole
// pane carries them, and the copy itself.
QStringList paneRows(QString* pxCopy = nullptr)
{
    QTextEdit* pane = gApp.mMainWindow->ui->uxTools_PortScan_QTextEdit;
    pane->selectAll();
    pane->copy();
    pane->moveCursor(QTextCursor::End);
    const QString copy = QGuiApplication::clipboard()->text();
    if (pxCopy)
        *pxCopy = copy;
    const QStringList lines = copy.split('\n');
    QStringList rows;
    for (int line = lines.indexOf("Port\tStatus\tWell-Known Use") + 1;
         line > 0 && line < lines.size() && lines.at(line).count('\t') == 2; ++line)
        rows << QString(lines.at(line)).replace('\t', ':');
    return rows;
}

QString tail(int pxRow)
{
    return model("uxTools_PortScan_QTreeView")->item(pxRow)->data(Qt::UserRole + 3).toString();
}

} // namespace

class tst_queryTabs : public QObject
{
    Q_OBJECT
    bool mSpellingsRun = false;

    // The whole host field of spellings, one run in each tab, until every row has finished.
    static void runEverySpelling()
    {
        widget<QLineEdit>("uxTools_PortScan_Ports")->setText("1");
        widget<QSpinBox>("uxTools_PortScan_Timeout")->setValue(3000);
        widget<QSpinBox>("uxTools_PortScan_Retries")->setValue(0);
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        const struct
        {
            QLineEdit* mField;
            QPushButton* mButton;
            const char* mTree;
        } tools[] = {
            {ui->uxTools_DnsLookup_QLineEdit, ui->uxTools_DnsLookup_SubmitBtn, "uxTools_DnsLookup_QTreeView"},
            {ui->uxTools_ReverseDns_QLineEdit, ui->uxTools_ReverseDns_SubmitBtn, "uxTools_ReverseDns_QTreeView"},
            {ui->uxTools_PortScan_QLineEdit, ui->uxTools_PortScan_SubmitBtn, "uxTools_PortScan_QTreeView"},
        };
        for (const auto& tool : tools) {
            tool.mField->setText(kbHostSpellings::mxHostField());
            tool.mButton->click();
            QStandardItemModel* rows = model(tool.mTree);
            QCOMPARE(rows->rowCount(), kbHostSpellings::mxRows().size() - 1);
            QTRY_VERIFY_WITH_TIMEOUT(
                [rows] {
                    for (int row = 0; row < rows->rowCount(); ++row)
                        if (!rows->item(row)->icon().isNull())
                            return false;
                    return true;
                }(),
                30000);
        }
    }
private Q_SLOTS:
    // The Result column of a lookup that found nothing names why, where every question failed.
    void dnsResultNamesTheCause_data()
    {
        QTest::addColumn<QList<int>>("failures");
        QTest::addColumn<QString>("result");
        QTest::newRow("no record") << QList<int>{sxDnsSection::eFailure_None} << "No records";
        QTest::newRow("one type empty, one refused")
            << QList<int>{sxDnsSection::eFailure_Refused, sxDnsSection::eFailure_None} << "No records";
        QTest::newRow("no such name") << QList<int>{sxDnsSection::eFailure_NoName} << "No such name (NXDOMAIN)";
        QTest::newRow("refused") << QList<int>{sxDnsSection::eFailure_Refused, sxDnsSection::eFailure_Refused}
                                 << "Refused by the server (REFUSED)";
        QTest::newRow("server failure") << QList<int>{sxDnsSection::eFailure_ServerFailure}
                                        << "Server failure (SERVFAIL)";
        QTest::newRow("time-out") << QList<int>{sxDnsSection::eFailure_NoAnswer} << "No answer";
        QTest::newRow("other") << QList<int>{sxDnsSection::eFailure_Other} << "Error";
    }
    void dnsResultNamesTheCause()
    {
        QFETCH(QList<int>, failures);
        QFETCH(QString, result);
        sxDnsAnswer tAnswer;
        for (const int tFailure : failures) {
            sxDnsSection tSection;
            tSection.mFailure = sxDnsSection::eFailure(tFailure);
            if (tSection.mFailure != sxDnsSection::eFailure_None)
                tSection.mError = QStringLiteral("failed");
            tAnswer.mSections << tSection;
        }
        QCOMPARE(cxDnsLookupPage::mxResultText(tAnswer), result);
    }

    void initTestCase() { QVERIFY(kbTestApp::mxStart()); }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void scanShowsListeningPortsOpen_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QList<int>>("listening");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        const QStringList usual{"21:CLOSED:FTP control", "22:OPEN:SSH Secure Shell",
                                "23:CLOSED:Telnet",       "79:CLOSED:Finger",
                                "80:OPEN:HTTP World Wide Web", "110:CLOSED:POP3 mail retrieval"};
        QTest::newRow("address") << "127.0.0.1" << "21-23, 79, 80, 110" << QList<int>{22, 80}
                                 << "127.0.0.1" << usual;
        QTest::newRow("name") << "localhost" << "21-23, 79, 80, 110" << QList<int>{22, 80}
                              << "localhost (127.0.0.1)" << usual;
        QTest::newRow("repeats once, empty parts dropped, 70000 left out")
            << "127.0.0.1" << "8080,,70000,443,8080" << QList<int>{443} << "127.0.0.1"
            << QStringList{"8080:CLOSED:HTTP alternate / proxy", "443:OPEN:HTTPS HTTP over TLS"};
    }
    void scanShowsListeningPortsOpen()
    {
        QFETCH(QString, host);
        QFETCH(QString, ports);
        QFETCH(QList<int>, listening);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        std::vector<std::unique_ptr<QTcpServer>> servers;
        for (int port : listening) {
            servers.emplace_back(new QTcpServer);
            if (!servers.back()->listen(QHostAddress::LocalHost, quint16(port)))
                QSKIP(qPrintable(QString("cannot listen on port %1").arg(port)));
        }
        startScan(host, ports, 100);
        QCOMPARE(scanButton()->text(), QString("Cancel"));
        QVERIFY(!widget<QLineEdit>("uxTools_PortScan_QLineEdit")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);

        QCOMPARE(model("uxTools_PortScan_QTreeView")->rowCount(), 1);
        QCOMPARE(scanRows(page(0)), rows);
        QVERIFY2(page(0).contains("Result of TCP port scan on " + title + "</B>"), qPrintable(page(0)));
        QCOMPARE(tail(0), QString("<p>--<br>Finished."));
        QVERIFY(model("uxTools_PortScan_QTreeView")->item(0)->icon().isNull());
        QVERIFY(widget<QLineEdit>("uxTools_PortScan_QLineEdit")->isEnabled());
    }

    // While a scan runs, the line below the table counts the ports done of all and tells the
    // time left at the pace so far; the count ends with the scan, whose line then says so.
    void runningScanCountsItsPorts()
    {
        startScan("127.0.0.1", "1-12", 100);
        static const QRegularExpression tRunning("^(\\d+) of 12 ports, about (\\d+) s left$");
        QTextEdit* tPane = gApp.mMainWindow->ui->uxTools_PortScan_QTextEdit;
        QRegularExpressionMatch tMatch;
        QTRY_VERIFY_WITH_TIMEOUT((tMatch = tRunning.match(tPane->toPlainText().split('\n').last())).hasMatch(), 20000);
        const int tDone = tMatch.captured(1).toInt();
        // 100 ms of pause after each port: the ports left take at least that each.
        QVERIFY2(tDone >= 1 && tDone < 12 && tMatch.captured(2).toInt() >= 1,
                 qPrintable(tMatch.captured(0)));
        QCOMPARE(tail(0), "<p>" + tMatch.captured(0));
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        QCOMPARE(tail(0), QString("<p>--<br>Finished."));
        QVERIFY2(!tPane->toPlainText().contains(" ports, about "), qPrintable(tPane->toPlainText()));
    }

    // A page grown result by result reads as the page of all its ports at once: one port or
    // several new, none new (the final report after a cancel), and the address in the title
    // changing or going on the way.
    void pageGrowsResultByResult()
    {
        startScan("127.0.0.1", "1", 100);
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        const uint tId = model("uxTools_PortScan_QTreeView")->item(0)->data(Qt::UserRole + 2).toUInt();
        const QList<QPair<int, QString>> tUses{{21, "FTP control"}, {22, "SSH Secure Shell"},
                                              {23, "Telnet"}, {79, "Finger"},
                                              {80, "HTTP World Wide Web"}};
        const struct {
            int mPorts;
            const char* mAddress;
        } tSteps[] = {{1, "127.0.0.1"}, {2, "127.0.0.1"}, {4, "127.0.0.1"}, {4, "127.0.0.1"},
                      {5, "::1"}, {6, "::1"}, {7, ""}, {9, "127.0.0.1"}};
        QVector<sxPortResult> tResults;
        QStringList tExpected;
        for (const auto& tStep : tSteps) {
            while (tResults.size() < tStep.mPorts) {
                const auto& tUse = tUses.at(tResults.size() % tUses.size());
                const bool tOpen = tResults.size() % 3 == 0;
                tResults << sxPortResult{quint16(tUse.first), tOpen ? sxPortResult::eOpen : sxPortResult::eClosed};
                tExpected << QString::number(tUse.first) + ":" + (tOpen ? "OPEN" : "CLOSED") + ":"
                                 + tUse.second;
            }
            gApp.mToolsGui->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(tId, "localhost", tStep.mAddress, tResults,
                                               false);
            const QString tTitle = QString("localhost (%1)").arg(tStep.mAddress);
            QCOMPARE(scanRows(page(0)), tExpected);
            QVERIFY2(page(0).contains("Result of TCP port scan on " + tTitle + "</B>"),
                     qPrintable(page(0)));
            QCOMPARE(page(0).count("<TABLE"), 1);
            QVERIFY(page(0).endsWith("</TABLE><p>"));
            QString tCopy;
            QCOMPARE(paneRows(&tCopy), tExpected);
            QVERIFY2(tCopy.contains("Result of TCP port scan on " + tTitle + "\n"), qPrintable(tCopy));
        }
    }

    // The pane draws its table itself, at the size the toolkit gives the page's own table in
    // any font, and draws the rows in view also far down a long table.
    void paneDrawsTheTableOfThePage()
    {
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_PortScan_Tab);
        auto* tPane = qobject_cast<cxPortScanPane*>(ui->uxTools_PortScan_QTextEdit);
        QVERIFY(tPane);
        // A host none of whose ports has been tested yet has an empty page, and no table.
        cxToolTab::mxBuildHostRows(ui->uxTools_PortScan_QTreeView, tPane, {"a.example", "b.example"}, 1);
        ui->uxTools_PortScan_QTreeView->setCurrentIndex(model("uxTools_PortScan_QTreeView")->index(1, 0));
        QCOMPARE(tPane->toPlainText(), QString());

        startScan("127.0.0.1", "1", 100);
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        const uint tId = model("uxTools_PortScan_QTreeView")->item(0)->data(Qt::UserRole + 2).toUInt();
        const QFont tFont = tPane->font();
        QVector<sxPortResult> tResults;
        // The scanned port first, then ports with the longest uses of the list.
        for (const int tPort : {1, 115, 80, 443, 65535, 8080})
            tResults << sxPortResult{quint16(tPort), tPort % 2 == 0 ? sxPortResult::eOpen : sxPortResult::eClosed};
        for (const int tPoints : {tFont.pointSize(), 15}) {
            QFont tSized = tFont;
            tSized.setPointSize(tPoints);
            tPane->setFont(tSized);
            gApp.mToolsGui->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(tId, "127.0.0.1", "127.0.0.1", tResults, true);
            QTextDocument tToolkit;
            tToolkit.setDefaultFont(tPane->document()->defaultFont());
            tToolkit.setDefaultTextOption(tPane->document()->defaultTextOption());
            tToolkit.setHtml(page(0));
            tToolkit.setTextWidth(4000);
            QTextTable* tTableFrame = nullptr;
            for (QTextFrame* tFrame : tToolkit.rootFrame()->childFrames())
                tTableFrame = tTableFrame ? tTableFrame : qobject_cast<QTextTable*>(tFrame);
            QVERIFY(tTableFrame);
            const QSizeF tTable = tToolkit.documentLayout()->frameBoundingRect(tTableFrame).size();
            QCOMPARE(tPane->intrinsicSize(tPane->document(), 0, QTextFormat()), tTable);
        }
        tPane->setFont(tFont);

        while (tResults.size() < 3000) {
            const int tPort = tResults.size();
            tResults << sxPortResult{quint16(tPort), (tPort + 1) % 2 == 0 ? sxPortResult::eOpen : sxPortResult::eClosed};
        }
        gApp.mToolsGui->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(tId, "127.0.0.1", "127.0.0.1", tResults, false);
        QCOMPARE(paneRows().size(), 3000);
        QVERIFY(tPane->verticalScrollBar()->value() > 0);
        const QImage tView = tPane->viewport()->grab().toImage();
        int tRed = 0, tGreen = 0;
        for (int y = 0; y < tView.height(); ++y)
            for (int x = 0; x < tView.width(); ++x) {
                const QColor c = tView.pixelColor(x, y);
                tRed += c.red() > 200 && c.green() < 90 && c.blue() < 90;
                tGreen += c.green() > 90 && c.red() < 60 && c.blue() < 60;
            }
        QVERIFY2(tRed > 0 && tGreen > 0, qPrintable(QString("red %1 green %2").arg(tRed).arg(tGreen)));
    }

    // Cancel ends every host with the ports tested so far, and nothing is added afterwards.
    void cancelKeepsWhatWasTested()
    {
        startScan("127.0.0.1,127.0.0.2", "1-1000", 100);
        QTRY_VERIFY_WITH_TIMEOUT(scanRows(page(0)).size() >= 2 && scanRows(page(1)).size() >= 2, 20000);
        scanButton()->click();
        QCOMPARE(scanButton()->text(), QString("Scan"));
        QVERIFY(widget<QLineEdit>("uxTools_PortScan_QLineEdit")->isEnabled());
        QStringList before;
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(tail(row), QString("<p>--<br>Finished."));
            before << page(row);
            const QStringList tested = scanRows(page(row));
            for (int i = 0; i < tested.size(); ++i)
                QVERIFY2(tested[i].startsWith(QString::number(i + 1) + ":CLOSED"), qPrintable(tested[i]));
        }
        // Once the scanning engines are gone nothing can add to the pages.
        QTRY_VERIFY_WITH_TIMEOUT(gApp.mToolsGui->findChildren<cxPortScanGuiTool*>().isEmpty(), 20000);
        QCOMPARE(QStringList() << page(0) << page(1), before);
        QCOMPARE(scanButton()->text(), QString("Scan"));
    }

    // What the port field yields is told at the Scan button; a list without a port starts
    // nothing, as an empty host list does.
    // Blocks and ranges in the host field: one row per address, the field and the history as
    // typed; a refused list starts nothing and names its part.
    void hostRangesScanTheirAddresses_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("notice");
        QTest::newRow("block and range") << "127.0.7.0/30,127.0.7.5-6"
            << QStringList{"127.0.7.1", "127.0.7.2", "127.0.7.5", "127.0.7.6"} << "";
        QTest::newRow("bad prefix") << "127.0.0.1,127.0.0.0/33" << QStringList{}
            << "\"127.0.0.0/33\" is no address block: a block is an IPv4 address with /16 to /32 "
               "after it, or an IPv6 address with /112 to /128.";
        QTest::newRow("too large") << "127.0.0.0/8" << QStringList{}
            << "127.0.0.0/8 holds 16 777 216 addresses; a run takes at most 65 536.";
    }
    void hostRangesScanTheirAddresses()
    {
        QFETCH(QString, hosts);
        QFETCH(QStringList, rows);
        QFETCH(QString, notice);
        QStandardItemModel* tree = model("uxTools_PortScan_QTreeView");
        tree->removeRows(0, tree->rowCount());
        QToolTip::hideText();
        startScan(hosts, "1", 0);
        if (!notice.isEmpty()) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), notice);
        }
        QStringList shown;
        for (int row = 0; row < tree->rowCount(); ++row)
            shown << tree->item(row)->text();
        QCOMPARE(shown, rows);
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(scanRows(page(row)), QStringList{"1:CLOSED:"});
        QCOMPARE(widget<QLineEdit>("uxTools_PortScan_QLineEdit")->text(), hosts);
        const QStringList history = qobject_cast<QStringListModel*>(
            widget<QLineEdit>("uxTools_PortScan_QLineEdit")->completer()->model())->stringList();
        for (const QString& part : hosts.split(','))
            if (part.contains('/') || part.contains('-'))
                QCOMPARE(history.contains(part), !rows.isEmpty());
        QVERIFY(!history.contains("127.0.7.2")); // the run's addresses are no history of their own
    }

    // Sorted while the scan goes on: rows in address order, each with its own page, and the
    // pane showing the chosen row's page.
    void sortedTreeKeepsItsRows()
    {
        QTreeView* view = widget<QTreeView>("uxTools_PortScan_QTreeView");
        QStandardItemModel* tree = model("uxTools_PortScan_QTreeView");
        startScan("127.0.7.100,127.0.7.9,127.0.7.10", "1", 0);
        view->sortByColumn(0, Qt::AscendingOrder);
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        const QStringList hosts{"127.0.7.9", "127.0.7.10", "127.0.7.100"};
        for (int row = 0; row < hosts.size(); ++row) {
            QCOMPARE(tree->item(row)->text(), hosts.at(row));
            QVERIFY2(page(row).contains(hosts.at(row) + "<"), qPrintable(page(row)));
            QCOMPARE(scanRows(page(row)), QStringList{"1:CLOSED:"});
        }
        view->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(tree->item(0)->text(), hosts.last());
        view->setCurrentIndex(tree->index(2, 0));
        QVERIFY(gApp.mMainWindow->ui->uxTools_PortScan_QTextEdit->toPlainText().contains("127.0.7.9"));
        QVERIFY(!gApp.mMainWindow->ui->uxTools_PortScan_QTextEdit->toPlainText().contains("127.0.7.100"));
        view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }

    void portListTellsWhatWasTaken_data()
    {
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("scans");
        const QString none = "No port taken: a port is a number from 1 to 65535, a range two of "
                             "them joined by \"-\".";
        QTest::newRow("above 65535") << "65536" << none + " Not taken: \"65536\"." << false;
        QTest::newRow("negative") << "-1" << none + " Not taken: \"-1\"." << false;
        QTest::newRow("blank between two ports") << "80 443" << none + " Not taken: \"80 443\"." << false;
        QTest::newRow("only a comma") << "," << none << false;
        QTest::newRow("one-port range") << "80-80" << none + " Not taken: \"80-80\"." << false;
        QTest::newRow("partly taken") << "1,-1" << "Ports taken: 1. Not taken: \"-1\"." << true;
    }
    void portListTellsWhatWasTaken()
    {
        QFETCH(QString, ports);
        QFETCH(QString, notice);
        QFETCH(bool, scans);
        model("uxTools_PortScan_QTreeView")->removeRows(0, model("uxTools_PortScan_QTreeView")->rowCount());
        QToolTip::hideText();
        startScan("127.0.0.1", ports, 100);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), notice);
        QCOMPARE(model("uxTools_PortScan_QTreeView")->rowCount(), scans ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(scanButton()->text(), QString("Scan"), 20000);
        if (scans)
            QCOMPARE(scanRows(page(0)), QStringList{"1:CLOSED:"});
        QVERIFY(widget<QLineEdit>("uxTools_PortScan_QLineEdit")->isEnabled());
    }

    // Every spelling through the query tabs that answer here: one row each, named as typed,
    // the empty part after the trailing comma none. DNS Lookup refuses what the program reads as
    // an address; Reverse DNS looks up that address, written as the program reads it; Port Scan
    // connects to it. Names go to the resolver, which knows none of these here.
    void spellingsThroughTheQueryTabs_data() { kbHostSpellings::mxAddRows(); }
    void spellingsThroughTheQueryTabs()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(bool, dropped);
        if (!mSpellingsRun) {
            mSpellingsRun = true;
            runEverySpelling();
        }
        const auto rowOf = [&text](const char* pxTree) -> QStandardItem* {
            QStandardItemModel* rows = model(pxTree);
            for (int row = 0; row < rows->rowCount(); ++row)
                if (rows->item(row)->data(Qt::UserRole + 1).toString() == text)
                    return rows->item(row);
            return nullptr;
        };
        QStandardItem* lookup = rowOf("uxTools_DnsLookup_QTreeView");
        QStandardItem* reverse = rowOf("uxTools_ReverseDns_QTreeView");
        QStandardItem* scan = rowOf("uxTools_PortScan_QTreeView");
        if (dropped) {
            QVERIFY(!lookup && !reverse && !scan);
            return;
        }
        QVERIFY(lookup && reverse && scan);
        const QString refused = "The DNS Lookup requires a host name and not an IP address.";
        const QString lookupPage = lookup->data(Qt::UserRole).toString();
        const QString reversePage = reverse->data(Qt::UserRole).toString();
        const QString scanPage = scan->data(Qt::UserRole).toString();
        const QString nameGiven = "A hostname instead of an IP address submitted.";
        QCOMPARE(lookupPage.contains(refused), !address.isEmpty());
        QCOMPARE(reversePage.contains(nameGiven), address.isEmpty());
        if (address.isEmpty()) {
            QVERIFY2(reversePage.contains("The DNS Name could not be resolved to an IP address."),
                     qPrintable(reversePage));
            return;
        }
        // These tabs take an address as Qt reads it: an IPv4-mapped one stays IPv6 here, where
        // the ICMP engine sends to its IPv4 address.
        const QString read = QHostAddress(text).toString();
        QVERIFY2(scanPage.contains("Result of TCP port scan on " + text
                                   + (text == read ? "" : " (" + read + ")") + "</B>"),
                 qPrintable(scanPage));
        QStandardItemModel* reverseRows = model("uxTools_ReverseDns_QTreeView");
        const QString hostname = reverseRows->item(reverse->row(), 1)->text();
        if (read == "127.0.0.1") {
            QCOMPARE(hostname + "|" + reverseRows->item(reverse->row(), 2)->text(),
                     QString("localhost|Yes"));
            QVERIFY2(reversePage.contains("<TR><TD>127.0.0.1</TD><TD>localhost</TD></TR>"),
                     qPrintable(reversePage));
        } else {
            QCOMPARE(hostname, QString());
            QVERIFY2(reversePage.contains("Reverse DNS lookup for the IP Address " + read
                                          + " returned no hostname."),
                     qPrintable(reversePage));
        }
    }

    void dnsLookupRefusesAnAddress()
    {
        widget<QLineEdit>("uxTools_DnsLookup_QLineEdit")->setText("127.0.0.1,::1");
        gApp.mMainWindow->ui->uxTools_DnsLookup_SubmitBtn->click();
        QStandardItemModel* rows = model("uxTools_DnsLookup_QTreeView");
        QCOMPARE(rows->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QTRY_COMPARE_WITH_TIMEOUT(rows->item(row, 1)->text(), QString("Error"), 5000);
            QVERIFY(rows->item(row)->icon().isNull());
            QVERIFY(rows->item(row)->data(Qt::UserRole).toString().contains(
                "The DNS Lookup requires a host name and not an IP address. Please use Reverse "
                "DNS to resolve an IP address to a host name."));
        }
    }
};

QTEST_MAIN(tst_queryTabs)
#include "tst_queryTabs.moc"
