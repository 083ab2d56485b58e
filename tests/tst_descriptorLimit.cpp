// A Port Scan of more hosts than the program may hold sockets for, under a low descriptor
// limit, against a listener on loopback: the connections wait their turn, every port is
// tested, and the program keeps descriptors for the rest of its work.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "tools/cxSocketSlots.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeView>
#include <QtTest>

#include <sys/resource.h>

namespace {
constexpr rlim_t kDescriptorLimit = 256;
constexpr int kHosts = 400; // 127.0.0.1 to 127.0.1.144

int openDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}
} // namespace

class tst_descriptorLimit : public QObject
{
    Q_OBJECT
    QTcpServer mServer;
    int mMostOpen = 0; // descriptors open at once, seen at each accepted connection

private Q_SLOTS:
    void initTestCase()
    {
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        limit.rlim_cur = kDescriptorLimit;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        QVERIFY(mServer.listen(QHostAddress::AnyIPv4));
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            mMostOpen = qMax(mMostOpen, openDescriptors());
            while (QTcpSocket* accepted = mServer.nextPendingConnection()) {
                accepted->abort();
                accepted->deleteLater();
            }
        });
        QVERIFY(kbTestApp::mxStart());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void manyHostsWaitTheirTurn()
    {
        QCOMPARE(cxSocketSlots::mxLimit(), int(kDescriptorLimit / 4));
        QStringList hosts;
        for (int i = 1; i <= kHosts; ++i)
            hosts << QString("127.0.%1.%2").arg(i / 256).arg(i % 256);
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_PortScan_Tab);
        ui->uxTools_PortScan_QLineEdit->setText(hosts.join(','));
        ui->uxTools_PortScan_Ports->setText(QString::number(mServer.serverPort()));
        ui->uxTools_PortScan_Retries->setValue(0);
        ui->uxTools_PortScan_SubmitBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(ui->uxTools_PortScan_SubmitBtn->text(), QString("Scan"), 60000);

        const QAbstractItemModel* rows = ui->uxTools_PortScan_QTreeView->model();
        QCOMPARE(rows->rowCount(), kHosts);
        QStringList notOpen;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QModelIndex row = rows->index(r, 0);
            const QString page = row.data(Qt::UserRole).toString();
            if (!page.contains(">OPEN<"))
                notOpen << row.data().toString() + ": " + page.right(200);
        }
        QVERIFY2(notOpen.isEmpty(), qPrintable(QString::number(notOpen.size()) + " not open, e.g. " + notOpen.value(0)));
        QCOMPARE(cxSocketSlots::mxInUse(), 0);
        QVERIFY2(mMostOpen < int(kDescriptorLimit) - 32, qPrintable(QString::number(mMostOpen)));
    }

    // Descriptors gone all the same (the limit lowered under the running program): a probe
    // that cannot open its socket leaves its port untested, with the reason, never CLOSED.
    void aPortWithoutSocketIsNotTested()
    {
#ifdef KB_TEST_SANITIZED
        QSKIP("the sanitizers' runtime cannot check memory without a free descriptor");
#endif
        QTcpServer closed; // listened on, then closed: nothing answers on its port
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QStringList hosts;
        for (int i = 1; i <= 40; ++i)
            hosts << QString("127.0.2.%1").arg(i);
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_PortScan_QLineEdit->setText(hosts.join(','));
        ui->uxTools_PortScan_Ports->setText(QString::number(port));
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        limit.rlim_cur = rlim_t(openDescriptors() + 8);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        ui->uxTools_PortScan_SubmitBtn->click();
        const bool ended = QTest::qWaitFor([&] { return ui->uxTools_PortScan_SubmitBtn->text() == "Scan"; }, 30000);
        limit.rlim_cur = kDescriptorLimit;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        QVERIFY(ended);

        const QAbstractItemModel* rows = ui->uxTools_PortScan_QTreeView->model();
        int notTested = 0;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QString page = rows->index(r, 0).data(Qt::UserRole).toString();
            const bool untested = page.contains(QRegularExpression(">not tested: [^<]+<"));
            QVERIFY2(untested || page.contains(">CLOSED<"), qPrintable(page.right(200)));
            notTested += untested;
        }
        QVERIFY2(notTested > 0, "every probe found a descriptor");
    }
};

QTEST_MAIN(tst_descriptorLimit)
#include "tst_descriptorLimit.moc"
