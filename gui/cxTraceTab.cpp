/*
 * Starts and cancels a traceroute and keeps one row per hop up to date while its results come in.
 * mxTrace_Query hands the job to the tools engine, which reports the trace id through
 * mxTraceUpdateTraceId; from then on hop results must carry that id to reach the tree. mTraceId is
 * 0 while no trace is known, and the "Pinging..." row uses that same 0 to pass the check. Rows are
 * looked up by the hop id in their first cell, because sorting may move them. mxTraceMarkFinalHop
 * turns one row into the closing marker, and mxTraceComplete ends the job.
 */
#include "gui/cxTraceTab.h"

#include "gui/cxAsCells.h"
#include "gui/cxIconSet.h"
#include "gui/cxIcmpPermissionNotice.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxToolsGui.h"
#include "gui/cxTraceHopChart.h"
#include "gui/cxTraceHopResult.h"
#include "icmp/cxIcmpProtocol.h"
#include "tools/cxAsLookup.h"

#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>

#include <limits>

namespace {
// The hop number, the ten cells of cxTraceHopResult, then who owns the hop's address.
constexpr int HopCellsEnd = 11;
constexpr int AsColumn = 11;
constexpr int AsNameColumn = 12;
// The header list in mxWire and the items made in mxHopRow both come to this number; a new column
// has to be added to both.
constexpr int TraceColumns = 13;
const char kLookupAsKey[] = "Traceroute_LookupAs";

QString hopLabel(int pxNumber)
{
    return QString::number(pxNumber) + QLatin1Char('.');
}
}

// The lambda copies the form pointer but reads the widget members only when it is called.
cxTraceTab::cxTraceTab(cxToolsGui* pxShared, cxToolsEngineHandle pxToolsEngine)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_Trace_Tab,
                                     tForm->uxTools_Trace_QTreeView,
                                     nullptr,
                                     tForm->uxTools_Trace_HostQLineEdit,
                                     tForm->uxTools_Trace_SubmitBtn,
                                     tForm->uxTools_Trace_SaveReportBtn,
                                     nullptr,
                                     nullptr};
                },
                "Traceroute", QT_TRANSLATE_NOOP("cxToolsGui", "Traceroute"), eFlag_SingleHost),
      mToolsEngine(std::move(pxToolsEngine))
{
}

void cxTraceTab::mxWire(QSettings& pxHistory)
{
    // Owner lookup is on when no choice has been stored yet.
    ui->uxTools_Trace_LookupAs_QCheckBox->setChecked(
        pxHistory.value(QLatin1String(kLookupAsKey), true).toBool());
    // The signal carries only an address and its owner, so mxShowAs has to find the rows the
    // answer belongs to.
    connect(mShared->mxAsLookup(), &cxAsLookup::mxSig_Found, this, &cxTraceTab::mxShowAs);
    mxSetHeader({tr("Hop"), tr("Host"), tr("Loss"), tr("Avrg (ms)"), QStringLiteral(" "), tr("Snt"),
                 tr("Rcv"), tr("Last (ms)"), tr("Min (ms)"), tr("Max (ms)"), tr("Jitter (ms)"),
                 tr("AS"), tr("AS Name")});
    ui->uxTools_Trace_QTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The fifth column holds nothing; the reports keep it, the tree need not show it.
    ui->uxTools_Trace_QTreeView->header()->setSectionHidden(4, true);
    ui->uxTools_Trace_HopChart->mxFollow(ui->uxTools_Trace_QTreeView->model(),
                                         ui->uxTools_Trace_QTreeView->selectionModel());
    ui->uxTools_Trace_Splitter->setStretchFactor(0, 3);
    ui->uxTools_Trace_Splitter->setStretchFactor(1, 1);
}

void cxTraceTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    // Written as the words "true" and "false", which QVariant::toBool in mxWire reads back.
    pxValues.append({QLatin1String(kLookupAsKey), ui->uxTools_Trace_LookupAs_QCheckBox->isChecked()
                                                      ? QStringLiteral("true")
                                                      : QStringLiteral("false")});
}

cxToolTab::sxReportSource cxTraceTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    const QString tHost = ui->uxTools_Trace_HostQLineEdit->text();
    tSource.mTitle = tr("Traceroute Report for ") + tHost;
    // The head is HTML, so the typed host is escaped before it goes in.
    tSource.mHead = tr("<b>Host: </b>") + tHost.toHtmlEscaped() + QStringLiteral("<p>");
    if (pxFullOrCompact)
        tSource.mHead += cxTraceHopChart::mxSvg(ui->uxTools_Trace_QTreeView->model());
    return tSource;
}

void cxTraceTab::mxShowRunning(bool pxRunning)
{
    mxTraceButtonsState(!pxRunning);
}

// Serves the one button for both start and cancel: on a running tab it cancels and returns without
// starting anything. With no host given it takes the one in the field and clears the tree first.
void cxTraceTab::mxTrace_Query(QString pxHost)
{
    if (mxIsRunning()) {
        // The tab is running but the engine has not reported an id, so there is nothing to cancel
        // by yet. The count makes mxTraceUpdateTraceId cancel that trace when its id comes.
        // Example: start, cancel and start again before any id arrives leaves the count at 1; the
        // first id is cancelled and brings it to 0, the second becomes mTraceId.
        if (mTraceId == 0)
            ++mTraceStartsToCancel; // its start call is still on its way
        // False keeps the hops found so far on screen after a cancel.
        mxTraceCancelClean(false);
        mxJob()->mxCancel();
        return;
    }
    // A field value of 0 means no limit in practice: the engine gets the largest int as its number
    // of rounds.
    const int tRounds = ui->uxTools_Trace_RetriesField->value() == 0
                            ? std::numeric_limits<int>::max()
                            : ui->uxTools_Trace_RetriesField->value();
    QString tHost = pxHost;
    if (tHost.isEmpty()) {
        tHost = ui->uxTools_Trace_HostQLineEdit->text();
        mxTraceCancelClean(true);
    }
    // The job has to run before the engine is called, because mxTraceUpdateTraceId cancels a trace
    // whose id reaches an idle tab.
    mxJob()->mxStart(1);
    // The order is what mxTraceStartTool receives, so entries must not be moved. The reply timeout
    // and the time between rounds are multiplied by 1000 here: a field value of 2 goes out as
    // 2000.
    const QList<double> tTriggers{900, ui->uxTools_Trace_ReplyTimeoutField->value() * 1000, 50, 95,
                                  ui->uxTools_Trace_TimeBetweenRetriesField->value() * 1000};
    const ushort tMaxHops = ushort(ui->uxTools_Trace_HopsField->value());
    const bool tResolveIp = ui->uxTools_Trace_ReverseDnsCheckMark->isChecked();
    // Taken once at the start, so that ticking the box during a trace does not change how its
    // later hops are treated.
    mLookupAs = ui->uxTools_Trace_LookupAs_QCheckBox->isChecked();
    // Everything is captured by value, so the call does not depend on this method's locals or on
    // later edits of the fields.
    mToolsEngine.mxCall([=](cxIcmpToolEngine& pxEngine) {
        pxEngine.mxTraceStartTool(tHost, tRounds, tMaxHops, tTriggers, tResolveIp);
    });
    mShared->mxAddToHistory({tHost});
    cxIcmpPermissionNotice::mxShowOnceIfNeeded(mShared->mxMainWindow(), mToolsEngine.mxEngine());
}

void cxTraceTab::mxTraceButtonsState(bool pxEnabledOrNot)
{
    // The button changes its text but is not disabled here, since it is also the way to cancel a
    // running trace.
    ui->uxTools_Trace_SubmitBtn->setText(pxEnabledOrNot ? tr("Traceroute") : tr("Cancel"));
    ui->uxTools_Trace_HopsField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_HostQLineEdit->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_TimeBetweenRetriesField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_RetriesField->setEnabled(pxEnabledOrNot);
    ui->uxTools_Trace_ReplyTimeoutField->setEnabled(pxEnabledOrNot);
}

// Cancels the known trace, if there is one, and with pxCleanGui set also resets the tree to the
// single "Pinging..." row.
void cxTraceTab::mxTraceCancelClean(bool pxCleanGui)
{
    if (mTraceId != 0)
        mxCancelTrace(mTraceId);
    // Must be 0 before the row is added below, which is sent with id 0 and would otherwise be
    // dropped. It also shuts out late results of the trace just cancelled.
    mTraceId = 0;
    if (!pxCleanGui)
        return;
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    tModel->removeRows(0, tModel->rowCount());
    sxTraceHop tPinging;
    tPinging.mKind = sxTraceHop::ePinging;
    // The notice is written as hop 0, so the first real result for that hop refreshes this row
    // instead of adding another.
    mxTraceResults_ToGui(0, 0, tPinging);
}

void cxTraceTab::mxCancelTrace(quint16 pxTraceId)
{
    mToolsEngine.mxCall([pxTraceId](cxIcmpToolEngine& pxEngine) { pxEngine.mxCancelToolTrace(pxTraceId); });
}

void cxTraceTab::mxTraceUpdateTraceId(ushort pxTraceId)
{
    // A trace cancelled before this call came, or one whose tab is idle, ends at once.
    if (mTraceStartsToCancel > 0 || !mxIsRunning()) {
        // The count goes down only for a start that was cancelled early; an id that reaches an
        // idle tab is cancelled without touching it.
        if (mTraceStartsToCancel > 0)
            --mTraceStartsToCancel;
        mxCancelTrace(pxTraceId);
        return;
    }
    mTraceId = pxTraceId;
}

QStandardItem* cxTraceTab::mxHopRow(int pxHop, const QString& pxLabel)
{
    // An existing row is returned as it is; pxLabel matters only for a new one.
    if (QStandardItem* tHop = mxRowOfId(quint32(pxHop)))
        return tHop;
    // The rows are hops 0 to rowCount - 1 in any order, and hops arrive in ascending order:
    // a hop beyond the next cannot be placed.
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    // With three rows, which are hops 0 to 2, hop 3 is appended and hop 4 gives nullptr. This
    // keeps the ids free of gaps, which the test itself relies on.
    if (pxHop > tModel->rowCount())
        return nullptr;
    QList<QStandardItem*> tItems{new QStandardItem(pxLabel), new QStandardItem(QIcon(), QString())};
    for (int tColumn = 2; tColumn < TraceColumns; ++tColumn)
        tItems << new QStandardItem();
    // All cells are first aligned right for the figures; the three text columns are then set back
    // to the left.
    for (QStandardItem* tItem : tItems)
        tItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int tColumn : {1, AsColumn, AsNameColumn})
        tItems[tColumn]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tItems[0]->setData(quint32(pxHop), eRole_Id);
    // The number is the sort key because the label would sort as text, with "10." before "9.".
    tItems[0]->setData(pxHop, cxToolTreeModel::kSortKeyRole);
    tModel->appendRow(tItems);
    return tItems[0];
}

void cxTraceTab::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult)
{
    // Results of a cancelled or finished trace can still arrive; their id no longer matches.
    if (pxPingId != mTraceId)
        return;
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    const int tRowsBefore = tModel->rowCount();
    // Hops count from 0 here and from 1 on screen, so hop 0 is labelled "1.".
    QStandardItem* tHop = mxHopRow(pxHop, hopLabel(pxHop + 1));
    if (!tHop)
        return;
    const int tRow = tHop->row();
    const QStringList tCells = cxTraceHopResult::mxCells(pxResult);
    const QVariantList tKeys = cxTraceHopResult::mxSortKeys(pxResult);
    const QString tHostText = tCells.value(0);
    QStandardItem* tHost = tModel->item(tRow, 1);
    // Keeps a reverse name appended to the same address.
    if (!tHost->text().startsWith(tHostText))
        tHost->setText(tHostText);
    // Column 1 gets only its sort key here, as its text was handled above. Cell n of the record
    // goes to column n + 1, because column 0 holds the hop number.
    for (int tColumn = 1; tColumn < HopCellsEnd; ++tColumn) {
        QStandardItem* tCell = tModel->item(tRow, tColumn);
        if (tColumn > 1)
            tCell->setText(tCells.value(tColumn - 1));
        tCell->setData(tKeys.value(tColumn - 1), cxToolTreeModel::kSortKeyRole);
    }
    tHop->setData(QVariant::fromValue(pxResult), cxTraceHopChart::HopRole);
    // Set once, by the first result that is more than the "Pinging..." notice.
    // mxTraceResults_ReverseDns finds the row by this value, which stays the same when a name is
    // appended to the visible text.
    if (!tHop->data(eRole_Host).isValid() && pxResult.mKind != sxTraceHop::ePinging)
        tHop->setData(tHostText, eRole_Host);
    // Asked beside the trace, once per responder; the answer fills the cells when it comes.
    const QHostAddress tResponder(pxResult.mResponder);
    // The stored address stops a new lookup in each round while the same responder answers; a
    // different responder is asked about again. A responder that is empty or does not parse as an
    // address gives a null QHostAddress and is skipped.
    if (mLookupAs && pxResult.mKind == sxTraceHop::eCounted && !tResponder.isNull()
        && tHop->data(eRole_AsAddress).toString() != pxResult.mResponder) {
        // mxShowAs matches on this role, so without it an answer that comes later would find no
        // row.
        tHop->setData(pxResult.mResponder, eRole_AsAddress);
        const sxAsHop tAs = mShared->mxAsLookup()->mxLookUp(tResponder);
        mxSetAsCells(tRow, tAs);
    }
    // A new hop takes its place in a sorted tree; refreshed rows stay where they are.
    if (tModel->rowCount() > tRowsBefore)
        mxSortAsShown(ui->uxTools_Trace_QTreeView);
}

void cxTraceTab::mxShowAs(QString pxAddress, sxAsHop pxHop)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    // The loop does not stop at the first match, since one address may answer for several hops.
    for (int tRow = 0; tRow < tModel->rowCount(); ++tRow)
        if (tModel->item(tRow, 0)->data(eRole_AsAddress).toString() == pxAddress)
            mxSetAsCells(tRow, pxHop);
}

void cxTraceTab::mxSetAsCells(int pxRow, const sxAsHop& pxHop)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    QStandardItem* tAs = tModel->item(pxRow, AsColumn);
    tAs->setText(cxAsCells::mxAs(pxHop));
    tAs->setToolTip(cxAsCells::mxDetails(pxHop));
    tModel->item(pxRow, AsNameColumn)->setText(cxAsCells::mxName(pxHop));
    // The chart names the ASes only; why there is none stays in the tree.
    tModel->item(pxRow, 0)->setData(pxHop.mState == sxAsHop::eState_Found ? cxAsCells::mxAs(pxHop) : QString(),
                                    cxTraceHopChart::AsRole);
}

void cxTraceTab::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    // Found by the stored host, not by the visible text, which may already have a name appended.
    // Reverse names carry no trace id, so a name whose address is not in the tree is dropped.
    QStandardItem* tHop = cxRowFinder::mxFind(ui->uxTools_Trace_QTreeView, eRole_Host, pxOriginalIp);
    if (!tHop)
        return;
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    // Both values are put in by one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    tModel->item(tHop->row(), 1)->setText(QStringLiteral("%1 (%2)").arg(pxOriginalIp, pxReverseDnsHost));
}

// Makes the row of hop pxHop the closing marker. Missing rows are added first, in ascending order
// because mxHopRow accepts only the next hop: with three rows and pxHop 4, hops 3 and 4 are made.
// Rows beyond the marker are then removed from the bottom up, so that a removal does not shift a
// row still to be checked.
void cxTraceTab::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Trace_QTreeView->model());
    const int tRowsBefore = tModel->rowCount();
    for (int tMissing = tRowsBefore; tMissing <= pxHop; ++tMissing)
        mxHopRow(tMissing, hopLabel(pxHop));
    // Rows left over from earlier rounds beyond the end of the route go.
    for (int tRow = tModel->rowCount() - 1; tRow >= 0; --tRow)
        if (tModel->item(tRow, 0)->data(eRole_Id).toInt() > pxHop)
            tModel->removeRow(tRow);

    // Not null here: the loop above made the row if it was missing, and the removal spares ids up
    // to pxHop.
    QStandardItem* tHop = mxRowOfId(pxHop);
    const int tRow = tHop->row();
    QStandardItem* tHost = tModel->item(tRow, 1);
    tHop->setData(QVariant(), cxTraceHopChart::HopRole); // a marker, not a hop
    // The row may have been a measured hop before; without its old keys it no longer sorts among
    // the figures.
    for (int tColumn = 1; tColumn < HopCellsEnd; ++tColumn)
        tModel->item(tRow, tColumn)->setData(QVariant(), cxToolTreeModel::kSortKeyRole);
    // With the address gone, a late owner answer in mxShowAs no longer matches the marker row.
    tHop->setData(QVariant(), eRole_AsAddress);
    mxSetAsCells(tRow, sxAsHop());
    // Only a trace that ended short of its destination is marked as a fault.
    tHost->setForeground(pxTraceFinalHopType == cxIcmpProtocol::FinalReached ? QBrush()
                                                                              : QBrush(Qt::darkRed));
    switch (pxTraceFinalHopType) {
    case cxIcmpProtocol::FinalReached:
        tHop->setText(QString());
        // Of the four endings, this is the one that gets an icon and an empty hop label; the
        // others show dashes.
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
    // Another type keeps the row's hop label and host text, though the dark red colour has been
    // set above.
    default:
        break;
    }
    if (tModel->rowCount() > tRowsBefore)
        mxSortAsShown(ui->uxTools_Trace_QTreeView);
}

void cxTraceTab::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    Q_UNUSED(pxFinalRow)
    if (pxPingId != mTraceId)
        return;
    mxMarkFinal(false, QModelIndex());
    // Results that still carry the finished trace's id are now dropped, and a later clean-up does
    // not cancel it again.
    mTraceId = 0;
}
