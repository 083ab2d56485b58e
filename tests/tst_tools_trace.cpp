// The Traceroute+ tab of the running program over loopback: a route of one hop.
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbEngineRecorder.h"
#include "kbHostSpellings.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QStandardItemModel>
#include <QtTest>

#include <unistd.h>

class tst_tools_trace : public QObject
{
    Q_OBJECT
    Ui::cxQMainWindow* ui = nullptr;

    QStandardItemModel* model() const
    {
        return qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    }
    QString cell(int pxRow, int pxColumn) const
    {
        return model()->index(pxRow, pxColumn).data().toString();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model()->columnCount(); ++column)
                cells << cell(row, column);
            out << cells.join('|');
        }
        return out;
    }
    // Asked on the engine's thread, after what was queued there before.
    static bool engineIsTracing()
    {
        cxChecks_PingSends* tEngine = gApp.mThreadPingSendsTools->mxEngine();
        bool tTracing = true;
        QMetaObject::invokeMethod(tEngine, [tEngine, &tTracing] { tTracing = tEngine->mxIsTracing(); },
                                  Qt::BlockingQueuedConnection);
        return tTracing;
    }
    bool idle() const { return ui->uxTools_Trace_SubmitBtn->text() == QLatin1String("Traceroute"); }
    void start(const QString& pxHost, int pxRounds, bool pxReverse = false)
    {
        ui->uxTools_Trace_HostQLineEdit->setText(pxHost);
        ui->uxTools_Trace_RetriesField->setValue(pxRounds);
        ui->uxTools_Trace_HopsField->setValue(30);
        ui->uxTools_Trace_ReplyTimeoutField->setValue(2);
        ui->uxTools_Trace_TimeBetweenRetriesField->setValue(0.1);
        ui->uxTools_Trace_ReverseDnsCheckMark->setChecked(pxReverse);
        ui->uxTools_Trace_SubmitBtn->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        ui = kbTestApp::mxStartOrSkip(geteuid() == 0, "needs raw ICMP sockets (root)");
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void reachesTheDestination()
    {
        start("127.0.0.1", 3);
        // The placeholder replaces all rows at once, before the engine has answered.
        QCOMPARE(rows(), QStringList{"1.|Pinging...|||||||||||"});
        QCOMPARE(ui->uxTools_Trace_SubmitBtn->text(), QString("Cancel"));
        QVERIFY(!ui->uxTools_Trace_HostQLineEdit->isEnabled());
        QVERIFY(ui->uxTools_Trace_ReverseDnsCheckMark->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QVERIFY(ui->uxTools_Trace_HostQLineEdit->isEnabled());
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(cell(0, 0), QString("1."));
        QCOMPARE(cell(0, 1), QString("127.0.0.1"));
        QCOMPARE(cell(0, 2), QString("0%"));
        QCOMPARE(cell(0, 5) + "/" + cell(0, 6), QString("3/3"));
        QCOMPARE(model()->item(0, 0)->data(Qt::UserRole + 1).toString(), QString("127.0.0.1"));
        QCOMPARE(cell(1, 0), QString());
        QCOMPARE(cell(1, 1), QString("Final destination reached."));
        QVERIFY(!model()->item(1, 1)->icon().isNull());
        QCOMPARE(model()->item(1, 1)->foreground().style(), Qt::NoBrush); // reaching it is no fault
        QVERIFY(ui->uxTools_Trace_QTreeView->header()->isSectionHidden(4)); // the column without a name
    }

    void reverseNameStaysAcrossRounds()
    {
        start("127.0.0.1", 3, true);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QCOMPARE(cell(0, 1), QString("127.0.0.1 (localhost)"));
        QCOMPARE(cell(0, 6), QString("3"));
    }

    void unresolvableNameWaitsForCancel()
    {
        start("nosuch.invalid", 3);
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, 1),
                                  QString("The DNS Name 'nosuch.invalid' could not be resolved to"
                                          " an IP address."),
                                  20000);
        kbTestApp::mxDrainToolsEngine(); // all the engine says about the name has arrived
        QCOMPARE(ui->uxTools_Trace_SubmitBtn->text(), QString("Cancel"));
        ui->uxTools_Trace_SubmitBtn->click();
        QVERIFY(idle());
    }

    // Every spelling, traced on its own: an address is traced to the address the program reads
    // (loopback answers; the kernel refuses to send to fe80::1 on lo), a name goes to the
    // resolver, which knows none of these here. The tab takes one host, so the empty part after
    // a trailing comma is an empty field, which goes to the resolver unchecked, like a name.
    void spellings_data() { kbHostSpellings::mxAddRows(); }
    void spellings()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        ui->uxTools_Trace_HostQLineEdit->setText(text);
        ui->uxTools_Trace_RetriesField->setValue(1);
        ui->uxTools_Trace_HopsField->setValue(2);
        ui->uxTools_Trace_ReplyTimeoutField->setValue(0.5);
        ui->uxTools_Trace_TimeBetweenRetriesField->setValue(0.1);
        ui->uxTools_Trace_ReverseDnsCheckMark->setChecked(false);
        ui->uxTools_Trace_SubmitBtn->click();
        if (address.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(cell(0, 1),
                                      "The DNS Name '" + text
                                          + "' could not be resolved to an IP address.",
                                      20000);
            ui->uxTools_Trace_SubmitBtn->click();
            QVERIFY(idle());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        const bool answers = address.startsWith("127.");
        QCOMPARE(cell(0, 1), answers ? address : QString("Destination specified is not valid."));
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(cell(1, 1),
                 QString(answers ? "Final destination reached." : "Traceroute aborted."));
    }

    // Cancel right after Start, before the trace's start call has come back: the tab is idle at
    // once, and that trace is ended as soon as its call comes.
    void cancelBeforeTheTraceStarts()
    {
        kbEngineRecorder recorder;
        recorder.mxAttach(gApp.mThreadPingSendsTools->mxEngine(), gApp.mToolsGui->mxResultReceiver());
        start("127.0.0.1", 0);
        ui->uxTools_Trace_SubmitBtn->click();
        QVERIFY(idle());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.mxCalls("mxTraceUpdateTraceId").size(), 1, 20000);
        kbTestApp::mxDrainToolsEngine(); // the cancel that call brought about has been handled
        QVERIFY(!engineIsTracing());
        QCOMPARE(recorder.mxCalls("mxTraceUpdateTraceId").size(), 1);
        recorder.mxDetach();
        QVERIFY(idle());
    }

    void cancelStopsAllChanges()
    {
        start("127.0.0.1", 0);
        QTRY_VERIFY_WITH_TIMEOUT(cell(0, 5).toInt() >= 2, 20000);
        ui->uxTools_Trace_SubmitBtn->click();
        QVERIFY(idle());
        QVERIFY(ui->uxTools_Trace_HostQLineEdit->isEnabled());
        kbTestApp::mxDrainToolsEngine();
        const QStringList snapshot = rows();
        QVERIFY(!engineIsTracing()); // so nothing more can come to change the rows
        kbTestApp::mxDrainToolsEngine();
        QCOMPARE(rows(), snapshot);
    }
};

QTEST_MAIN(tst_tools_trace)
#include "tst_tools_trace.moc"
