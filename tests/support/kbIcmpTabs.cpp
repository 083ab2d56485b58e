/*
 * Drives the Ping and Traceroute tabs through their widgets and reads the results back from their
 * tables. mxPing() and mxTrace() fill in the form, click and wait; the reading methods look at the
 * model as the last run left it. The expected texts are built from the lab's variables, in the
 * form mxHopRows() gives, so that a test can compare the two lists directly.
 */
#include "kbIcmpTabs.h"

#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "process/sxAppContext.h"

#include <QtTest>

namespace {
constexpr int kRunLimitMs = 60000;

Ui::cxQMainWindow* ui()
{
    return gApp.mMainWindow->ui;
}

// Presses the tab's button and waits until it shows its idle caption again.
bool runUntilIdle(QPushButton* pxButton, const QString& pxIdleCaption)
{
    // click() emits its signal before it returns. The wait relies on the caption having changed by
    // then, as the first check comes at once.
    pxButton->click();
    return QTest::qWaitFor([pxButton, pxIdleCaption] { return pxButton->text() == pxIdleCaption; },
                           kRunLimitMs);
}
}

QString kbIcmpTabs::mxLabEnv(const QString& pxName)
{
    return qEnvironmentVariable(qPrintable("KB_LAB_" + pxName));
}

void kbIcmpTabs::mxAddFamilyRows()
{
    QTest::addColumn<QString>("family");
    // The values are suffixes of the lab's variable names, as in "HOP1_" + family.
    QTest::newRow("ipv4") << "V4";
    QTest::newRow("ipv6") << "V6";
}

bool kbIcmpTabs::mxPing(const QString& pxHosts, int pxRounds, double pxTimeoutSeconds,
                        double pxIntervalSeconds)
{
    ui()->uxTools_Ping_QLineEdit->setText(pxHosts);
    ui()->uxTools_Ping_RetriesField->setValue(pxRounds);
    ui()->uxTools_Ping_ReplyTimeoutField->setValue(pxTimeoutSeconds);
    ui()->uxTools_Ping_TimeBetweenRetriesField->setValue(pxIntervalSeconds);
    ui()->uxTools_Ping_ReverseDnsCheckMark->setChecked(false);
    // False when the run is not over within kRunLimitMs.
    return runUntilIdle(ui()->uxTools_Ping_SubmitBtn, QStringLiteral("Ping"));
}

QString kbIcmpTabs::mxPingCell(int pxRow, int pxColumn)
{
    return ui()->uxTools_Ping_QTreeView->model()->index(pxRow, pxColumn).data().toString();
}

QString kbIcmpTabs::mxPingTranscript(int pxRow)
{
    // The transcript is kept under the user role of the row's first cell.
    return ui()->uxTools_Ping_QTreeView->model()->index(pxRow, 0).data(Qt::UserRole).toString();
}

int kbIcmpTabs::mxRepliesWithTtl(int pxRow, const QString& pxTtl)
{
    // Counts matches in the transcript, for replies of 32 bytes only. The " time=" after the TTL
    // keeps "6" from matching a TTL of 64.
    return mxPingTranscript(pxRow).count("Reply from " + mxPingCell(pxRow, 0)
                                         + ": bytes=32 TTL=" + pxTtl + " time=");
}

QString kbIcmpTabs::mxTargetReplyTtl()
{
    // A reply that starts at 64 loses one at each router, and the target itself is no router: 3
    // hops give 64 - 2 = 62.
    return QString::number(64 - (mxLabEnv("TARGET_HOPS").toInt() - 1));
}

bool kbIcmpTabs::mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops,
                         double pxTimeoutSeconds, double pxIntervalSeconds)
{
    ui()->uxTools_Trace_HostQLineEdit->setText(pxHost);
    ui()->uxTools_Trace_RetriesField->setValue(pxRounds);
    ui()->uxTools_Trace_HopsField->setValue(pxMaxHops);
    ui()->uxTools_Trace_ReplyTimeoutField->setValue(pxTimeoutSeconds);
    ui()->uxTools_Trace_TimeBetweenRetriesField->setValue(pxIntervalSeconds);
    ui()->uxTools_Trace_ReverseDnsCheckMark->setChecked(false);
    return runUntilIdle(ui()->uxTools_Trace_SubmitBtn, QStringLiteral("Traceroute"));
}

QStringList kbIcmpTabs::mxHopRows()
{
    const QAbstractItemModel* model = ui()->uxTools_Trace_QTreeView->model();
    QStringList out;
    // The separating space stays even when the first cell is empty, which is why the closing row
    // of mxRouteToTarget() begins with one.
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString() + " " + model->index(row, 1).data().toString();
    return out;
}

QStringList kbIcmpTabs::mxRouteToTarget(const QString& pxFamily)
{
    return {"1. " + mxLabEnv("HOP1_" + pxFamily), "2. " + mxLabEnv("HOP2_" + pxFamily),
            "3. " + mxLabEnv("HOP3_" + pxFamily), " Final destination reached."};
}

QStringList kbIcmpTabs::mxRouteToUnreachable(const QString& pxFamily)
{
    // Of the two spaces after "--" in the last row, one is the separator of mxHopRows() and the
    // other belongs to a cell.
    return {"1. " + mxLabEnv("HOP1_" + pxFamily), "2. " + mxLabEnv("HOP2_" + pxFamily),
            "3. Destination host unreachable\nreported by "
                + mxLabEnv("UNREACHABLE_BY_" + pxFamily),
            "--  Unable to reach the final destination."};
}
