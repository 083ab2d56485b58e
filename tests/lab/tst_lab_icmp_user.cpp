// lab-exec: --user nobody --ping-group open
// The Ping and Traceroute+ tabs for an ordinary user without capabilities, where the ping group
// range lets everyone open ICMP datagram sockets: the engine falls back to them.
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbTestApp.h"
#include "ui_cxQMainWindow.h"

#include <QtTest>

namespace {
QString env(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
}

class tst_lab_icmp_user : public QObject
{
    Q_OBJECT
    Ui::cxQMainWindow* ui = nullptr;

    QString hop(int pxRow, int pxColumn) const
    {
        return ui->uxTools_Trace_QTreeView->model()->index(pxRow, pxColumn).data().toString();
    }
    QStringList hopRows() const
    {
        QStringList out;
        for (int row = 0; row < ui->uxTools_Trace_QTreeView->model()->rowCount(); ++row)
            out << hop(row, 0) + " " + hop(row, 1);
        return out;
    }
    void trace(const QString& pxHost)
    {
        ui->uxTools_Trace_HostQLineEdit->setText(pxHost);
        ui->uxTools_Trace_RetriesField->setValue(2);
        ui->uxTools_Trace_HopsField->setValue(30);
        ui->uxTools_Trace_ReplyTimeoutField->setValue(2);
        ui->uxTools_Trace_TimeBetweenRetriesField->setValue(0.1);
        ui->uxTools_Trace_ReverseDnsCheckMark->setChecked(false);
        ui->uxTools_Trace_SubmitBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(ui->uxTools_Trace_SubmitBtn->text() == QLatin1String("Start"),
                                 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!env("KB_LAB_TARGET_V4").isEmpty(), "runs inside the lab (lab.sh exec)");
        QVERIFY(kbTestApp::mxStart());
        ui = gMainWindow->ui;
        const cxChecks_PingSends* engine = gThreadPingSendsTools->mxEngine();
        QVERIFY(engine->mxIsIpv4Datagram() && engine->mxIsIpv6Datagram());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // Both families report the TTL or hop limit the reply arrived with.
    void pingGetsRepliesWithTtl()
    {
        const QString ttl = QString::number(64 - (env("KB_LAB_TARGET_HOPS").toInt() - 1));
        ui->uxTools_Ping_QLineEdit->setText(env("KB_LAB_TARGET_V4") + "," + env("KB_LAB_TARGET_V6"));
        ui->uxTools_Ping_RetriesField->setValue(3);
        ui->uxTools_Ping_ReplyTimeoutField->setValue(2);
        ui->uxTools_Ping_TimeBetweenRetriesField->setValue(0.1);
        ui->uxTools_Ping_SubmitBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(ui->uxTools_Ping_SubmitBtn->text() == QLatin1String("Ping"), 60000);
        QAbstractItemModel* model = ui->uxTools_Ping_QTreeView->model();
        QCOMPARE(model->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QString host = model->index(row, 0).data().toString();
            const QString transcript = model->index(row, 0).data(Qt::UserRole).toString();
            QCOMPARE(transcript.count("Reply from " + host + ": bytes=32 TTL=" + ttl + " time="), 3);
            QCOMPARE(model->index(row, 4).data().toString(), QString("0"));
        }
    }

    void traceShowsEveryHop_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("ipv4") << "V4";
        QTest::newRow("ipv6") << "V6";
    }
    void traceShowsEveryHop()
    {
        QFETCH(QString, family);
        const auto var = [&family](const QString& pxName) {
            return env(qPrintable("KB_LAB_" + pxName + "_" + family));
        };
        trace(var("TARGET"));
        QCOMPARE(hopRows(), (QStringList{"1. " + var("HOP1"), "2. " + var("HOP2"),
                                         "3. " + var("HOP3"), " Final destination reached."}));
        trace(var("UNREACHABLE"));
        QCOMPARE(hopRows().last(), QString("--  Unable to reach the final destination."));
        QCOMPARE(hopRows().at(2), "3. Destination host unreachable\nreported by "
                                      + var("UNREACHABLE_BY"));
    }
};

QTEST_MAIN(tst_lab_icmp_user)
#include "tst_lab_icmp_user.moc"
