#include "kbIcmpTabs.h"

#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QtTest>

namespace {
constexpr int kRunLimitMs = 60000;

template <typename W> W* widget(const QByteArray& pxObjectName)
{
    W* found = gMainWindow->findChild<W*>(QString::fromLatin1(pxObjectName));
    Q_ASSERT(found);
    return found;
}

void fill(const char* pxTab, int pxRounds, double pxTimeoutSeconds)
{
    const QByteArray tab = QByteArray("uxTools_") + pxTab + "_";
    widget<QSpinBox>(tab + "RetriesField")->setValue(pxRounds);
    widget<QDoubleSpinBox>(tab + "ReplyTimeoutField")->setValue(pxTimeoutSeconds);
    widget<QDoubleSpinBox>(tab + "TimeBetweenRetriesField")->setValue(0.1);
    widget<QCheckBox>(tab + "ReverseDnsCheckMark")->setChecked(false);
}

bool runUntilIdle(const char* pxButton, const QString& pxIdleCaption)
{
    QPushButton* button = widget<QPushButton>(pxButton);
    button->click();
    return QTest::qWaitFor([button, pxIdleCaption] { return button->text() == pxIdleCaption; },
                           kRunLimitMs);
}

QAbstractItemModel* rows(const char* pxTree)
{
    return widget<QTreeView>(pxTree)->model();
}
}

QString kbIcmpTabs::mxLabEnv(const QString& pxName)
{
    return qEnvironmentVariable(qPrintable("KB_LAB_" + pxName));
}

bool kbIcmpTabs::mxPing(const QString& pxHosts, int pxRounds, double pxTimeoutSeconds)
{
    widget<QLineEdit>("uxTools_Ping_QLineEdit")->setText(pxHosts);
    fill("Ping", pxRounds, pxTimeoutSeconds);
    return runUntilIdle("uxTools_Ping_SubmitBtn", QStringLiteral("Ping"));
}

QString kbIcmpTabs::mxPingCell(int pxRow, int pxColumn)
{
    return rows("uxTools_Ping_QTreeView")->index(pxRow, pxColumn).data().toString();
}

QString kbIcmpTabs::mxPingTranscript(int pxRow)
{
    return rows("uxTools_Ping_QTreeView")->index(pxRow, 0).data(Qt::UserRole).toString();
}

bool kbIcmpTabs::mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops,
                         double pxTimeoutSeconds)
{
    widget<QLineEdit>("uxTools_Trace_HostQLineEdit")->setText(pxHost);
    widget<QSpinBox>("uxTools_Trace_HopsField")->setValue(pxMaxHops);
    fill("Trace", pxRounds, pxTimeoutSeconds);
    return runUntilIdle("uxTools_Trace_SubmitBtn", QStringLiteral("Start"));
}

QStringList kbIcmpTabs::mxHopRows()
{
    const QAbstractItemModel* model = rows("uxTools_Trace_QTreeView");
    QStringList out;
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
    return {"1. " + mxLabEnv("HOP1_" + pxFamily), "2. " + mxLabEnv("HOP2_" + pxFamily),
            "3. Destination host unreachable\nreported by "
                + mxLabEnv("UNREACHABLE_BY_" + pxFamily),
            "--  Unable to reach the final destination."};
}
