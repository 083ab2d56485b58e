// The Traceroute+ tab: one trace at a time, one row per hop refreshed round after round, and a
// closing marker row that says how the route ended.
#include "app/cxMonitoringRecords.h"
#include "gui/cxIconSet.h"
#include "gui/cxIcmpPermissionNotice.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxIcmpProtocol.h"
#include "ui_cxQMainWindow.h"

#include <QStandardItemModel>

#include <limits>

// The start calls name the record type; a ping or trace of the window passes none.
struct sxPingStruct;

namespace {
// Column 0 holds the hop label, column 1 the host, and columns 2 to 10 the result list's entries 1
// to 9.
constexpr int TraceColumns = 11;

QString hopLabel(int pxNumber)
{
    return QString::number(pxNumber) + QLatin1Char('.');
}
}

// Serves both meanings of the submit button: it cancels while a trace runs or is starting, and
// starts one otherwise.
void cxToolsGui::mxTrace_Query(QString pxHost)
{
    // The button's text is the running state. mxTraceButtonsState writes it and
    // mxTraceUpdateTraceId reads it too, so all three must use the same translated word.
    if (ui->uxTools_Trace_SubmitBtn->text() == tr("Cancel")) {
        // Until mxTraceUpdateTraceId delivers an id there is nothing to name in a cancel call, so
        // the cancel is counted and carried out when the id arrives.
        if (mTraceId == 0)
            ++mTraceStartsToCancel; // its start call is still on its way
        mxTraceCancelClean(false);
        mxTraceButtonsState(true);
        return;
    }
    // A field value of 0 stands for no practical limit and is sent as the largest int.
    const int tRounds = ui->uxTools_Trace_RetriesField->value() == 0
                            ? std::numeric_limits<int>::max()
                            : ui->uxTools_Trace_RetriesField->value();
    QString tHost = pxHost;
    if (tHost.isEmpty()) {
        tHost = ui->uxTools_Trace_HostQLineEdit->text();
        mxTraceCancelClean(true);
    }
    mxTraceButtonsState(false);
    // The order matters, since the values travel without names: the reply timeout is at index 1
    // and the time between retries at index 4, both multiplied by 1000, so 2 is sent as 2000.
    const QList<double> tTriggers{900, ui->uxTools_Trace_ReplyTimeoutField->value() * 1000, 50, 95,
                                  ui->uxTools_Trace_TimeBetweenRetriesField->value() * 1000};
    // The method is called by name, so the compiler does not check it: argument types and order
    // must match the engine's method, or the call fails at run time.
    QMetaObject::invokeMethod(
        mxToolsEngine(), "mxTraceSendPing", Qt::QueuedConnection, Q_ARG(QString, tHost),
        Q_ARG(sxPingStruct*, nullptr), Q_ARG(int, tRounds), Q_ARG(uchar, cxIcmpProtocol::ToolTrace), Q_ARG(ushort, 0),
        Q_ARG(ushort, ushort(ui->uxTools_Trace_HopsField->value())),
        Q_ARG(QList<double>, tTriggers), Q_ARG(cxCheckItemStruct*, nullptr),
        Q_ARG(bool, ui->uxTools_Trace_ReverseDnsCheckMark->isChecked()));
    mxAddToHistory({tHost});
    cxIcmpPermissionNotice::mxShowOnceIfNeeded(mMainWindow, mxToolsEngine());
}

// True shows the idle state with the fields open for input; false locks them for the length of a
// trace.
void cxToolsGui::mxTraceButtonsState(bool pxEnabledOrNot)
{
    ui->uxTools_Trace_SubmitBtn->setText(pxEnabledOrNot ? tr("Start") : tr("Cancel"));
    ui->uxTools_Trace_HopsField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_HostQLineEdit->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_TimeBetweenRetriesField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_RetriesField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_ReplyTimeoutField->setEnabled(pxEnabledOrNot);
}

void cxToolsGui::mxTraceCancelClean(bool pxCleanGui)
{
    // Id 0 means that no id is known yet or that no trace runs, so no cancel is sent for it.
    if (mTraceId != 0)
        QMetaObject::invokeMethod(mxToolsEngine(), "mxCancelToolTrace", Qt::QueuedConnection,
                                  Q_ARG(quint16, mTraceId));
    // Cleared in both modes, so results still queued under the old id fail the check in
    // mxTraceResults_ToGui.
    mTraceId = 0;
    if (!pxCleanGui)
        return;
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    tModel->removeRows(0, tModel->rowCount());
    // Must come after mTraceId is set to 0: the row is sent with id 0 and would otherwise be
    // dropped as another trace's result.
    mxTraceAppendInfoRow(0, 0, QStringLiteral("Pinging..."));
}

void cxToolsGui::mxTraceUpdateTraceId(ushort pxTraceId)
{
    // A trace cancelled before this call came, or one whose tab is idle, ends at once.
    if (mTraceStartsToCancel > 0 || ui->uxTools_Trace_SubmitBtn->text() != tr("Cancel")) {
        // Each early cancel uses up one arriving id. After two starts cancelled early the count is
        // 2, so the next two ids are cancelled and the third, from a start still wanted, is kept.
        if (mTraceStartsToCancel > 0)
            --mTraceStartsToCancel;
        QMetaObject::invokeMethod(mxToolsEngine(), "mxCancelToolTrace", Qt::QueuedConnection,
                                  Q_ARG(quint16, pxTraceId));
        return;
    }
    mTraceId = pxTraceId;
}

// Shows a plain text as if it were a hop result: the text lands in the host column and the blank
// entries empty the others.
void cxToolsGui::mxTraceAppendInfoRow(ushort pxPingId, uchar pxHop, QString pxInfoText)
{
    QStringList tList{pxInfoText};
    for (int i = 0; i < 10; ++i)
        tList << QString();
    mxTraceResults_ToGui(pxPingId, pxHop, tList);
}

// pxHop counts from 0 and is the row itself. The first result of a hop creates its row, later
// rounds overwrite the cells in place.
void cxToolsGui::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, QStringList pxResultList)
{
    if (pxPingId != mTraceId)
        return;
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    const int tRow = pxHop;
    const QString tHostText = pxResultList.value(0);
    // Rows are added only directly below the last one: with 3 rows, hop 3 adds a row labelled
    // "4.", while hop 4 is dropped.
    if (tModel->rowCount() < tRow + 1) {
        if (tRow > tModel->rowCount())
            return; // hops arrive in ascending order; a gap cannot be filled
        QList<QStandardItem*> tItems{new QStandardItem(hopLabel(tRow + 1)),
                                     new QStandardItem(QIcon(), tHostText)};
        // The list has no entry for the hop label, so each column reads the entry one place before
        // its own number.
        for (int tColumn = 2; tColumn < TraceColumns; ++tColumn)
            tItems << new QStandardItem(pxResultList.value(tColumn - 1));
        for (QStandardItem* tItem : tItems)
            tItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tItems[1]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tModel->insertRow(tRow, tItems);
    } else {
        QStandardItem* tHost = tModel->item(tRow, 1);
        // Keeps a reverse name appended to the same address.
        if (!tHost->text().startsWith(tHostText))
            tHost->setText(tHostText);
        for (int tColumn = 2; tColumn < TraceColumns; ++tColumn)
            tModel->item(tRow, tColumn)->setText(pxResultList.value(tColumn - 1));
    }
    QStandardItem* tHop = tModel->item(tRow, 0);
    // Stored once, from the first real host text, and not changed by later rounds. The "Pinging"
    // placeholder is skipped so that the row's first result can still fill it.
    if (!tHop->data(eRole_Host).isValid() && !tHostText.startsWith(QLatin1String("Pinging")))
        tHop->setData(tHostText, eRole_Host);
}

void cxToolsGui::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    if (QStandardItem* tHost = cxRowFinder::mxFindText(ui->uxTools_Trace_QTreeView, pxOriginalIp, 1))
        tHost->setText(QStringLiteral("%1 (%2)").arg(pxOriginalIp, pxReverseDnsHost));
}

// Makes row pxHop the last row and turns it into the closing marker, whatever it held before.
void cxToolsGui::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    const int tRow = pxHop;
    // Hops that never got a row are filled with blank ones, so that the marker's row exists.
    while (tModel->rowCount() < tRow + 1) {
        QList<QStandardItem*> tItems{new QStandardItem(hopLabel(pxHop))};
        for (int tColumn = 1; tColumn < TraceColumns; ++tColumn)
            tItems << new QStandardItem();
        tModel->appendRow(tItems);
    }
    // Rows below move up after each removal, so the same index is removed again: with 12 rows and
    // pxHop 8, rows 9 to 11 go.
    while (tModel->rowCount() > tRow + 1)
        tModel->removeRow(tRow + 1);

    QStandardItem* tHop = tModel->item(tRow, 0);
    QStandardItem* tHost = tModel->item(tRow, 1);
    tHost->setForeground(QBrush(Qt::darkRed));
    switch (pxTraceFinalHopType) {
    case cxIcmpProtocol::FinalReached:
        tHop->setText(QString());
        tHost->setIcon(cxIconSet::mxIcons().ge_arrow);
        tHost->setText(tr("Final destination reached."));
        break;
    case cxIcmpProtocol::FinalHopLimit:
        tHop->setText(QStringLiteral("-- "));
        tHost->setText(tr("Hop count limit reached."));
        break;
    case cxIcmpProtocol::FinalUnreachable:
        tHop->setText(QStringLiteral("-- "));
        tHost->setText(tr("Unable to reach the final destination."));
        break;
    case cxIcmpProtocol::FinalSendFailed:
        tHop->setText(QStringLiteral("-- "));
        tHost->setText(tr("Traceroute aborted."));
        break;
    default:
        // An unknown type leaves the row's texts alone; only the dark red colour above is applied.
        break;
    }
}

// Only the current trace may reset the buttons; a late completion of an older one would otherwise
// unlock the fields during a newer run.
void cxToolsGui::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    Q_UNUSED(pxFinalRow)
    if (pxPingId != mTraceId)
        return;
    mxTraceButtonsState(true);
    // With the id back at 0, results arriving later under the finished id are ignored.
    mTraceId = 0;
}
