// The Ping tab of the running program, pinging over loopback inside the test's own namespace.
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "gui/cxPingTab.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxToolsGui.h"
#include "kbEngineRecorder.h"
#include "kbHostSpellings.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <unistd.h>

class tst_tools_ping : public QObject
{
    Q_OBJECT
    Ui::cxQMainWindow* ui = nullptr;
    bool mSpellingsPinged = false;

    QStandardItemModel* model() const
    {
        return qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model());
    }
    QString cell(int pxRow, int pxColumn) const
    {
        return model()->index(pxRow, pxColumn).data().toString();
    }
    QString transcript(int pxRow) const
    {
        return model()->index(pxRow, 0).data(Qt::UserRole).toString();
    }
    QStringList values(int pxRow) const
    {
        QStringList out;
        for (int column = 1; column <= 5; ++column)
            out << cell(pxRow, column);
        return out;
    }
    int rowOf(const QString& pxHost) const
    {
        const auto found = model()->findItems(pxHost);
        return found.isEmpty() ? -1 : found.first()->row();
    }
    bool idle() const { return ui->uxTools_Ping_SubmitBtn->text() == QLatin1String("Ping"); }
    void start(const QString& pxHosts, int pxRounds, bool pxReverse = false)
    {
        ui->uxTools_Ping_ReverseDnsCheckMark->setChecked(pxReverse);
        ui->uxTools_Ping_QLineEdit->setText(pxHosts);
        ui->uxTools_Ping_RetriesField->setValue(pxRounds);
        ui->uxTools_Ping_ReplyTimeoutField->setValue(2);
        ui->uxTools_Ping_TimeBetweenRetriesField->setValue(0.2);
        ui->uxTools_Ping_SubmitBtn->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        ui = kbTestApp::mxStartOrSkip(geteuid() == 0, "needs raw ICMP sockets (root)");
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void everyHostGetsItsTranscriptAndValues()
    {
        start("127.0.0.1,127.0.0.2,127.0.0.1", 2);
        QCOMPARE(model()->rowCount(), 2); // a host typed twice appears once
        QCOMPARE(ui->uxTools_Ping_SubmitBtn->text(), QString("Cancel"));
        QVERIFY(!ui->uxTools_Ping_QLineEdit->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QVERIFY(ui->uxTools_Ping_QLineEdit->isEnabled());
        for (const QString& host : {"127.0.0.1", "127.0.0.2"}) {
            const int row = rowOf(host);
            QVERIFY(row >= 0);
            QCOMPARE(transcript(row).count("Reply from " + host + ": bytes=32 TTL=64"), 2);
            QCOMPARE(cell(row, 4), QString("0"));
            QVERIFY2(!values(row).contains(QString()) && !values(row).contains("X"),
                     qPrintable(values(row).join('|')));
            QVERIFY(model()->item(row, 0)->icon().isNull());
            QCOMPARE(model()->item(row, 0)->data(Qt::UserRole + 1).toString(), host);
        }
        // The first report selected its row; the pane shows that row's whole transcript.
        const QModelIndex current = ui->uxTools_Ping_QTreeView->currentIndex();
        QVERIFY(current.isValid());
        QVERIFY(ui->uxTools_Ping_QTextEdit->toPlainText().contains(
            "Ping statistics for " + current.data().toString()));
    }

    void unresolvableNameIsFinishedAtOnce()
    {
        start("nosuch.invalid", 4);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QCOMPARE(values(0), (QStringList{"?", "?", "?", "?", "?"}));
        QVERIFY(transcript(0).contains("Resolver error: "));
    }

    // One run of every spelling (the list that once ended the program): each gets its row, named
    // as typed; an address is pinged at the address its start line shows, a name goes to the
    // resolver, which knows none of these here.
    void spellingsInOneRun_data() { kbHostSpellings::mxAddRows(); }
    void spellingsInOneRun()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(bool, dropped);
        if (!mSpellingsPinged) {
            mSpellingsPinged = true;
            start(kbHostSpellings::mxHostField(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
            QCOMPARE(model()->rowCount(), kbHostSpellings::mxRows().size() - 1);
        }
        const int row = rowOf(text);
        if (dropped) {
            QCOMPARE(row, -1);
            return;
        }
        QVERIFY(row >= 0);
        QCOMPARE(model()->item(row, 0)->data(Qt::UserRole + 1).toString(), text);
        if (address.isEmpty()) {
            QVERIFY2(transcript(row).contains("</B><P>Resolver error: "), qPrintable(transcript(row)));
            QCOMPARE(values(row), (QStringList{"?", "?", "?", "?", "?"}));
            return;
        }
        const QString shown = text == address ? text : text + " (" + address + ") ";
        QVERIFY2(transcript(row).startsWith("<img src=:r/img/info_12.png>&nbsp; <B>Pinging " + shown
                                            + " with 32 bytes of data:</B><P>"),
                 qPrintable(transcript(row)));
        QVERIFY2(transcript(row).contains("1 packets sent, "), qPrintable(transcript(row)));
        // Loopback answers; nobody holds fe80::1 on lo.
        const bool answers = address.startsWith("127.");
        QCOMPARE(transcript(row).count("Reply from " + address + ": bytes=32 TTL=64 time="),
                 answers ? 1 : 0);
        QCOMPARE(cell(row, 4), QString(answers ? "0" : "100"));
    }

    // The all-zero addresses are addresses like any other: with Reverse DNS on, their name is
    // looked up once and the run goes on to its requests.
    void allZeroAddressWithReverseDns()
    {
        start("0.0.0.0,::", 1, true);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        for (const QString& host : {"0.0.0.0", "::"}) {
            const int row = rowOf(host);
            QVERIFY(row >= 0);
            QVERIFY2(transcript(row).startsWith("<img src=:r/img/info_12.png>&nbsp; <B>Pinging "
                                                + host + " with 32 bytes of data:</B><P>"),
                     qPrintable(transcript(row)));
            QVERIFY2(transcript(row).contains("1 packets sent, "), qPrintable(transcript(row)));
        }
    }

    // Cancel reaches runs whose start call has not come back yet (a name still resolving, an
    // address queued): each is cancelled as soon as it starts, and its row shows nothing of it.
    void cancelBeforeTheRunsStart()
    {
        kbEngineRecorder recorder;
        recorder.mxAttach(gApp.mThreadPingSendsTools->mxEngine(), gApp.mToolsGui->mxResultReceiver());
        start("localhost,127.0.0.1", 0);
        ui->uxTools_Ping_SubmitBtn->click();
        QVERIFY(idle());
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.mxPingFinal("localhost").isEmpty()
                                     && !recorder.mxPingFinal("127.0.0.1").isEmpty(),
                                 20000);
        recorder.mxDetach();
        for (const QString& host : {"localhost", "127.0.0.1"})
            QCOMPARE(transcript(rowOf(host)), QString());
    }

    // "Rounds:" 0 pings until cancelled; cancelling one row ends that row only, Submit ends all.
    void cancelOneRowThenTheRest()
    {
        start("127.0.0.1,127.0.0.3", 0);
        QTRY_VERIFY_WITH_TIMEOUT(transcript(0).count("Reply from") >= 2
                                     && transcript(1).count("Reply from") >= 2,
                                 20000);
        // While the run lasts, each row shows its figures so far.
        QVERIFY2(!cell(1, 1).isEmpty() && cell(1, 1) != "X", qPrintable(cell(1, 1)));
        QCOMPARE(cell(1, 4), QString("0"));
        gApp.mToolsGui->mxTab<cxPingTab>()->mxPing_Cancel(
            quint16(model()->item(0, 0)->data(Qt::UserRole + 2).toUInt()));
        QTRY_VERIFY_WITH_TIMEOUT(transcript(0).contains("Ping statistics for 127.0.0.1"), 20000);
        QVERIFY(!idle());
        QVERIFY(!transcript(1).contains("Ping statistics"));

        ui->uxTools_Ping_SubmitBtn->click();
        QVERIFY(idle());
        QVERIFY(ui->uxTools_Ping_QLineEdit->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(transcript(1).contains("Ping statistics for 127.0.0.3"), 20000);
        QCOMPARE(model()->rowCount(), 2);
    }
    // The largest run there is, sent at once on loopback: every address answers within its
    // time, where the replies of a sweep sent faster than they were read overflowed the
    // socket, and more runs than the engine has ids left the tab running for ever.
    void sweepOfTheLargestRunLosesNothing()
    {
        start("127.1.0.0-127.1.255.255", 2);
        QCOMPARE(model()->rowCount(), 65536);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 120000);
        int lossless = 0;
        QString lossy;
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (cell(row, 4) == "0")
                ++lossless;
            else if (lossy.isEmpty())
                lossy = cell(row, 0) + ": " + cell(row, 4) + "%";
        }
        QVERIFY2(lossless == 65536, qPrintable(QString::number(lossless) + " lossless; " + lossy));
    }

    // A block in the field, the tree sorted while the run goes on: addresses in address order,
    // each row keeps its id and gets its own results; figures sort as numbers, rows without
    // them after the rest; the pane shows the chosen row's transcript.
    void sortedTreeKeepsItsRows()
    {
        const auto hosts = [this] {
            QStringList out;
            for (int row = 0; row < model()->rowCount(); ++row)
                out << cell(row, 0);
            return out;
        };
        start("127.0.0.100,127.0.0.8/30,nosuch.invalid", 2);
        QCOMPARE(hosts(), (QStringList{"127.0.0.100", "127.0.0.9", "127.0.0.10", "nosuch.invalid"}));
        ui->uxTools_Ping_QTreeView->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(hosts(), (QStringList{"127.0.0.9", "127.0.0.10", "127.0.0.100", "nosuch.invalid"}));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QSet<uint> ids;
        for (int row = 0; row < 3; ++row) {
            QVERIFY2(transcript(row).contains("Ping statistics for " + cell(row, 0) + "</span>"),
                     qPrintable(cell(row, 0)));
            QCOMPARE(cell(row, 4), QString("0"));
            ids.insert(model()->item(row, 0)->data(Qt::UserRole + 2).toUInt());
        }
        QCOMPARE(ids.size(), 3);
        QCOMPARE(values(3), (QStringList{"?", "?", "?", "?", "?"}));

        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            ui->uxTools_Ping_QTreeView->sortByColumn(3, order);
            const int unresolved = order == Qt::AscendingOrder ? 3 : 0;
            QCOMPARE(cell(unresolved, 0), QString("nosuch.invalid"));
            QList<double> maxima;
            for (int row = 0; row < 4; ++row) {
                if (row == unresolved)
                    continue;
                const QVariant key = model()->item(row, 3)->data(cxToolTreeModel::kSortKeyRole);
                QCOMPARE(key.userType(), int(QMetaType::Double));
                maxima << key.toDouble();
            }
            QList<double> sorted = maxima;
            std::sort(sorted.begin(), sorted.end());
            if (order == Qt::DescendingOrder)
                std::reverse(sorted.begin(), sorted.end());
            QCOMPARE(maxima, sorted);
        }
        const int row = rowOf("127.0.0.10");
        ui->uxTools_Ping_QTreeView->setCurrentIndex(model()->index(row, 2));
        QVERIFY(ui->uxTools_Ping_QTextEdit->toPlainText().contains("Ping statistics for 127.0.0.10"));
        QVERIFY(!ui->uxTools_Ping_QTextEdit->toPlainText().contains("127.0.0.100"));
        ui->uxTools_Ping_QTreeView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }
};

QTEST_MAIN(tst_tools_ping)
#include "tst_tools_ping.moc"
