// Reports of real tool runs in the whole program, against loopback only.
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "kbModalDriver.h"
#include "kbTestApp.h"
#include "ui_cxQMainWindow.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class tst_reportRuns : public QObject
{
    Q_OBJECT
    QTemporaryDir mDir;

    // Saves the shown tab's report through the Save As Report menu and returns the file text.
    QString mxSave(QPushButton* pxSaveBtn, bool pxFull, const QString& pxFilter, const QString& pxName)
    {
        const QString tPath = mDir.filePath(pxName);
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
        QVERIFY(tServer.listen(QHostAddress::LocalHost));
        Ui::cxQMainWindow* ui = gMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_PortScan_Tab);
        ui->uxTools_PortScan_QLineEdit->setText("127.0.0.1");
        ui->uxTools_PortScan_Ports->setText(QString::number(tServer.serverPort()));
        ui->uxTools_PortScan_Retries->setValue(0);
        ui->uxTools_PortScan_SubmitBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(ui->uxTools_PortScan_SubmitBtn->text(), QString("Scan"), 20000);

        const QString tHtml = mxSave(ui->uxTools_PortScan_SaveReportBtn, false, "HTML file (*.html)", "scan.html");
        QVERIFY2(tHtml.contains("<title>Port Scan Report</title>"), qPrintable(tHtml));
        QVERIFY(tHtml.contains("<tr><th>Host</th><th>Details</th></tr><tr><td>127.0.0.1</td><td>"));
        QVERIFY2(tHtml.contains(QString(" &nbsp;%1</td>").arg(tServer.serverPort())) && tHtml.contains("OPEN"),
                 qPrintable(tHtml));
        QVERIFY(!tHtml.contains("info_12.png"));
    }

    void dnsLookupFullLeavesResultOut()
    {
        Ui::cxQMainWindow* ui = gMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_DnsLookup_Tab);
        ui->uxTools_DnsLookup_QLineEdit->setText("127.0.0.1");
        ui->uxTools_DnsLookup_SubmitBtn->click();
        auto* tModel = ui->uxTools_DnsLookup_QTreeView->model();
        QTRY_COMPARE_WITH_TIMEOUT(tModel->index(0, 1).data().toString(), QString("Error"), 5000);

        const QString tCsv = mxSave(ui->uxTools_DnsLookup_SaveReportBtn, true, "CSV tab delimited (*.csv)", "dns.csv");
        QVERIFY2(tCsv.startsWith("Host Name\t\tDetails\n127.0.0.1\t\t"), qPrintable(tCsv));
        QVERIFY(tCsv.contains("requires a host name"));
        QVERIFY(tCsv.endsWith("\n"));
        QCOMPARE(tCsv.count('\n'), 2 + tModel->index(0, 0).data(Qt::UserRole).toString().count('\n'));
    }
};

QTEST_MAIN(tst_reportRuns)
#include "tst_reportRuns.moc"
