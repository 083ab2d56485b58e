// Reports of real tool runs in the whole program, against loopback only.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbModalDriver.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <QtTest>

#include <unistd.h>

// The slots share one running program: initTestCase starts it, the tests work its real widgets
// through gApp.mMainWindow->ui, and cleanupTestCase quits it. Since the window outlives a single
// test, a test selects its tab and enters its target before it clicks.
class tst_reportRuns : public QObject
{
    Q_OBJECT
    QTemporaryDir mDir;

    // Saves the shown tab's report through the Save As Report menu and returns the file text.
    QString mxSave(QPushButton* pxSaveBtn, bool pxFull, const QString& pxFilter, const QString& pxName)
    {
        const QString tPath = mDir.filePath(pxName);
        // The dialog is modal, so its answer is passed in beforehand as the second function.
        // Action 0 is the Full report, action 1 the Compact one.
        kbModalDriver::mxAnswer<QFileDialog>(
            [&]() { pxSaveBtn->menu()->actions().at(pxFull ? 0 : 1)->trigger(); },
            [&](QFileDialog* pxDialog) {
                pxDialog->selectNameFilter(pxFilter);
                kbModalDriver::mxChooseFile(pxDialog, tPath);
            });
        QFile tFile(tPath);
        return tFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(tFile.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(kbTestApp::mxStart()); }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void portScanCompactCarriesTheScan()
    {
        QTcpServer tServer;
        // Without a port argument the system picks a free one, so the expected texts below are
        // built from serverPort().
        QVERIFY(tServer.listen(QHostAddress::LocalHost));
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_PortScan_Tab);
        ui->uxTools_PortScan_QLineEdit->setText("127.0.0.1");
        ui->uxTools_PortScan_Ports->setText(QString::number(tServer.serverPort()));
        ui->uxTools_PortScan_Retries->setValue(0);
        ui->uxTools_PortScan_SubmitBtn->click();
        // The button reads Scan again when the run is over. The macro keeps the event loop turning
        // meanwhile, for up to 20 seconds; the wait depends on click() having changed the label
        // before it returns.
        QTRY_COMPARE_WITH_TIMEOUT(ui->uxTools_PortScan_SubmitBtn->text(), QString("Scan"), 20000);

        const QString tHtml = mxSave(ui->uxTools_PortScan_SaveReportBtn, false, "HTML file (*.html)", "scan.html");
        QVERIFY2(tHtml.contains("<title>Port Scan Report</title>"), qPrintable(tHtml));
        // The Compact report still has Details here. With port 40000 the second cell reads "40000
        // open of 1".
        QVERIFY2(tHtml.contains(QString("<tr><th>Host</th><th>Open Ports</th><th>Details</th></tr><tr><td>127.0.0.1</td>"
                                        "<td>%1 open of 1</td><td>").arg(tServer.serverPort())),
                 qPrintable(tHtml));
        QVERIFY2(tHtml.contains(QString(" &nbsp;%1</td>").arg(tServer.serverPort())) && tHtml.contains("OPEN"),
                 qPrintable(tHtml));
        QVERIFY(!tHtml.contains("info_12.png"));
    }

    // Full reports of Ping and Traceroute+ carry the tabs' charts: one per host, one per route.
    void pingAndTraceFullCarryTheirCharts()
    {
        if (geteuid() != 0)
            KB_SKIP_OR_FAIL("needs ICMP sockets (root)");
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_Ping_Tab);
        ui->uxTools_Ping_QLineEdit->setText("127.0.0.1,127.0.0.2");
        ui->uxTools_Ping_RetriesField->setValue(3);
        ui->uxTools_Ping_TimeBetweenRetriesField->setValue(0.2);
        ui->uxTools_Ping_SubmitBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(ui->uxTools_Ping_SubmitBtn->text(), QString("Ping"), 20000);

        const QString tFull = mxSave(ui->uxTools_Ping_SaveReportBtn, true, "HTML file (*.html)", "ping.html");
        // Two targets were entered, so the Full report has two charts; the Compact report and the
        // CSV are to have none.
        QCOMPARE(tFull.count("<svg"), 2);
        const QString tCompact = mxSave(ui->uxTools_Ping_SaveReportBtn, false, "HTML file (*.html)", "ping-c.html");
        QCOMPARE(tCompact.count("<svg"), 0);
        QVERIFY(!mxSave(ui->uxTools_Ping_SaveReportBtn, true, "CSV tab delimited (*.csv)", "ping.csv").contains("<svg"));
        // Each chart is cut out up to the end of its closing svg tag, which is 6 characters long:
        // a chart at 100 whose closing tag starts at 400 is mid(100, 306). Searching on from tFrom
        // + 1 finds the next one.
        for (int tFrom = tFull.indexOf("<svg"); tFrom >= 0; tFrom = tFull.indexOf("<svg", tFrom + 1)) {
            QXmlStreamReader tSvg(tFull.mid(tFrom, tFull.indexOf("</svg>", tFrom) + 6 - tFrom));
            // atEnd() also turns true at the first error, so malformed XML ends the loop and is
            // then seen by hasError().
            while (!tSvg.atEnd())
                tSvg.readNext();
            QVERIFY2(!tSvg.hasError(), qPrintable(tSvg.errorString()));
        }

        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_Trace_Tab);
        ui->uxTools_Trace_HostQLineEdit->setText("127.0.0.1");
        ui->uxTools_Trace_RetriesField->setValue(2);
        ui->uxTools_Trace_TimeBetweenRetriesField->setValue(0.2);
        ui->uxTools_Trace_SubmitBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(ui->uxTools_Trace_SubmitBtn->text(), QString("Traceroute"), 20000);
        const QString tTrace = mxSave(ui->uxTools_Trace_SaveReportBtn, true, "HTML file (*.html)", "trace.html");
        QCOMPARE(tTrace.count("<svg"), 1);
        QVERIFY(tTrace.indexOf("<svg") < tTrace.indexOf("<table class=my>"));
    }

    void dnsLookupFullLeavesResultOut()
    {
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_DnsLookup_Tab);
        // An address in place of a name makes the tool put Error in the Result column and a fixed
        // explanation in the details.
        ui->uxTools_DnsLookup_QLineEdit->setText("127.0.0.1");
        ui->uxTools_DnsLookup_SubmitBtn->click();
        auto* tModel = ui->uxTools_DnsLookup_QTreeView->model();
        QTRY_COMPARE_WITH_TIMEOUT(tModel->index(0, 1).data().toString(), QString("Error"), 5000);

        const QString tCsv = mxSave(ui->uxTools_DnsLookup_SaveReportBtn, true, "CSV tab delimited (*.csv)", "dns.csv");
        // In CSV the Result column left out of a Full report stays as an empty cell, hence the two
        // tabs in a row. The details are quoted because they hold a line feed.
        QCOMPARE(tCsv, QString("Host Name\t\tDetails\n"
                               "127.0.0.1\t\t\"DNS Lookup for 127.0.0.1\nThe DNS Lookup requires a"
                               " host name and not an IP address. Please use Reverse DNS to resolve an"
                               " IP address to a host name.\"\n"));
    }
};

QTEST_MAIN(tst_reportRuns)
#include "tst_reportRuns.moc"
