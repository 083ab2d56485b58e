/*
 * Starts pings for the listed hosts through the ICMP engine and shows their progress in a tree, a
 * transcript pane and a timeline. A result finds its rows by host name; a start binds the ping's
 * id to them, and later results are taken only by rows that bear that id. Results that no row
 * takes lead to the cancelling of their ping, which is how cancelled or replaced runs die out.
 * Ids, cancel marks and silence are kept as item data in each row's first cell. Much of the rest
 * keeps the tree and the pane from laying themselves out for every reply.
 */
#include "gui/cxPingTab.h"

#include "gui/cxAsCells.h"
#include "gui/cxHostRowIndex.h"
#include "gui/cxIcmpPermissionNotice.h"
#include "gui/cxPingRoundTrips.h"
#include "gui/cxPingTranscript.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxRoundTripText.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxIcmpProtocol.h"
#include "tools/cxAsLookup.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTimer>

#include <limits>

namespace {
constexpr int MaxRowsPerHost = 10;
// These two must match the places of "AS" and "AS Name" in the header that mxWire sets.
constexpr int AsColumn = 6;
constexpr int AsNameColumn = 7;
const char kLookupAsKey[] = "Ping_LookupAs";
const char kRespondingOnlyKey[] = "Ping_RespondingOnly";
}

cxPingTab::cxPingTab(cxToolsGui* pxShared, cxToolsEngineHandle pxToolsEngine)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_Ping_Tab,
                                     tForm->uxTools_Ping_QTreeView,
                                     tForm->uxTools_Ping_QTextEdit,
                                     tForm->uxTools_Ping_QLineEdit,
                                     tForm->uxTools_Ping_SubmitBtn,
                                     tForm->uxTools_Ping_SaveReportBtn,
                                     tForm->uxTools_Ping_ListEditBtn,
                                     nullptr};
                },
                "Ping", QT_TRANSLATE_NOOP("cxToolsGui", "Ping"), eFlag_PaneFollowsEnd),
      mToolsEngine(std::move(pxToolsEngine))
{
}

void cxPingTab::mxWire(QSettings& pxHistory)
{
    ui->uxTools_Ping_LookupAs_QCheckBox->setChecked(pxHistory.value(QLatin1String(kLookupAsKey)).toBool());
    ui->uxTools_Ping_RespondingOnly_QCheckBox->setChecked(
        pxHistory.value(QLatin1String(kRespondingOnlyKey)).toBool());
    // Works on finished rows too, since each keeps its silent mark; changing the filter needs no
    // new ping.
    connect(ui->uxTools_Ping_RespondingOnly_QCheckBox, &QCheckBox::toggled, this, [this] {
        auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model());
        for (int tRow = 0; tRow < tModel->rowCount(); ++tRow)
            mxPingShowRow(tModel->item(tRow, 0));
    });
    connect(mShared->mxAsLookup(), &cxAsLookup::mxSig_Found, this, &cxPingTab::mxShowAs);
    mxSetHeader({tr("Host"), tr("Avrg (ms)"), tr("Min (ms)"), tr("Max (ms)"), tr("Loss (%)"),
                 tr("Jitter (ms)"), tr("AS"), tr("AS Name")},
                {0, 62, 62, 62, 62, 62});
    // mxPingDeferHostColumnFit leaves this mode for a moment and returns to it, so a different
    // mode chosen here must be changed there as well.
    ui->uxTools_Ping_QTreeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    mPing_Rows = new cxHostRowIndex(
        qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model()));
    // Owned by the tree, which it takes as its parent. It connects to the tree's selection model
    // when it is made, so the tree must already have its model, and giving the tree another one
    // later would cut the timeline off from the selection.
    mPing_RoundTrips =
        new cxPingRoundTrips(ui->uxTools_Ping_QTreeView, eRole_Id, ui->uxTools_Ping_Timeline);
    ui->uxTools_Ping_DetailSplitter->setStretchFactor(0, 3);
    ui->uxTools_Ping_DetailSplitter->setStretchFactor(1, 2);
}

void cxPingTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    // Written as the words that toBool in mxWire reads back; a key that was never stored reads as
    // false, which leaves the box unchecked.
    pxValues.append({QLatin1String(kLookupAsKey), ui->uxTools_Ping_LookupAs_QCheckBox->isChecked()
                                                      ? QStringLiteral("true")
                                                      : QStringLiteral("false")});
    pxValues.append({QLatin1String(kRespondingOnlyKey), ui->uxTools_Ping_RespondingOnly_QCheckBox->isChecked()
                                                            ? QStringLiteral("true")
                                                            : QStringLiteral("false")});
}

void cxPingTab::mxPingShowRow(const QStandardItem* pxFirstCell)
{
    QTreeView* tTree = ui->uxTools_Ping_QTreeView;
    // A row gets its silent mark only with its final result. Until then the role is empty and
    // reads as false, so hosts still being pinged stay visible.
    const bool tHide = ui->uxTools_Ping_RespondingOnly_QCheckBox->isChecked()
                       && pxFirstCell->data(eRole_PingSilent).toBool();
    // The tree lays out all its rows again after any call, even one that changes nothing.
    if (tTree->isRowHidden(pxFirstCell->row(), QModelIndex()) != tHide)
        tTree->setRowHidden(pxFirstCell->row(), QModelIndex(), tHide);
}

cxToolTab::sxReportSource cxPingTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("Ping Report");
    tSource.mDetails = pxFullOrCompact;
    tSource.mHead =
        tr("<b>Options</b>: Rounds: %1, Reply Timeout: %2, Time Between Rounds: %3, Bytes: %4 <p>")
            .arg(ui->uxTools_Ping_RetriesField->text(), ui->uxTools_Ping_ReplyTimeoutField->text(),
                 ui->uxTools_Ping_TimeBetweenRetriesField->text(), ui->uxTools_Ping_BytesField->text());
    // Only the full report has pictures. A row whose ping has no samples gets an empty string from
    // mxSvg.
    if (pxFullOrCompact)
        tSource.mRowPicture = [this](const QModelIndex& pxFirstCell) {
            return mPing_RoundTrips->mxSvg(quint16(pxFirstCell.data(eRole_Id).toUInt()),
                                           pxFirstCell.data().toString());
        };
    return tSource;
}

void cxPingTab::mxAddPaneMenuEntries(QMenu* pxMenu)
{
    QAction* tCancel = pxMenu->addAction(tr("Cancel Ping"));
    const QModelIndex tCurrent = ui->uxTools_Ping_QTreeView->currentIndex();
    // A ping whose average is shown has finished.
    tCancel->setEnabled(!tCurrent.isValid() ||
                        tCurrent.sibling(tCurrent.row(), 1).data().toString().isEmpty());
    connect(tCancel, &QAction::triggered, this, &cxPingTab::mxCancelSelectedPing);
}

void cxPingTab::mxCancelSelectedPing()
{
    const QModelIndex tCurrent = ui->uxTools_Ping_QTreeView->currentIndex();
    if (!tCurrent.isValid() || !tCurrent.sibling(tCurrent.row(), 1).data().toString().isEmpty())
        return;
    mxPing_Cancel(quint16(tCurrent.sibling(tCurrent.row(), 0).data(eRole_Id).toUInt()));
}

void cxPingTab::mxPing_Start(bool pxInitiatedFromMenu)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model());
    // While a run is on, the button only stops it; a call from the menu stops it and goes on to
    // start the new one.
    if (mxIsRunning()) {
        for (int tRow = 0; tRow < tModel->rowCount(); ++tRow) {
            QStandardItem* tFirst = tModel->item(tRow, 0);
            const quint16 tId = quint16(tFirst->data(eRole_Id).toUInt());
            // An id of 0 means that no start has reached the row. The mark makes
            // mxPingResults_ToGui refuse the start when it comes, and the ping is then cancelled
            // by the id it brings.
            if (tId == 0)
                tFirst->setData(true, eRole_PingCancelled); // still resolving: no id to cancel yet
            else
                mxPing_Cancel(tId);
        }
        mxMarkFinal(true, QModelIndex());
        if (!pxInitiatedFromMenu)
            return;
    }

    // 0 rounds stands for pinging until cancelled, given to the engine as the largest int.
    const int tRounds = ui->uxTools_Ping_RetriesField->value() == 0
                            ? std::numeric_limits<int>::max()
                            : ui->uxTools_Ping_RetriesField->value();
    QStringList tTyped;
    // Returns before the old rows are touched when there is no host to ping, so the earlier
    // results stay on show. tTyped receives the entries for the history, while tHosts is what gets
    // rows and pings.
    const QStringList tHosts = mxReadHostRanges(tTyped);
    if (tHosts.isEmpty())
        return;
    // The host role is set by the engine's first call for the host.
    mxBuildHostRows(ui->uxTools_Ping_QTreeView, ui->uxTools_Ping_QTextEdit, tHosts, 3, false);
    // The series and the AS rows belong to the former run's pings and are dropped with its rows; a
    // series left behind would be continued if its id came up again.
    mPing_RoundTrips->mxClear();
    mPing_AsRows.clear();
    // Taken once per run, so that changing the box midway does not leave some rows with an AS and
    // others without.
    mPing_LookupAs = ui->uxTools_Ping_LookupAs_QCheckBox->isChecked();
    const QList<double> tTriggers{900, ui->uxTools_Ping_ReplyTimeoutField->value() * 1000, 50, 95,
                                  ui->uxTools_Ping_TimeBetweenRetriesField->value() * 1000};
    const ushort tBytes = ushort(ui->uxTools_Ping_BytesField->value());
    const bool tResolveIp = ui->uxTools_Ping_ReverseDnsCheckMark->isChecked();
    // The fields are read beforehand and captured by value, so the engine call depends on no
    // widget and on no local variable that is gone when it runs.
    mToolsEngine.mxCall([=](cxIcmpToolEngine& pxEngine) {
        pxEngine.mxSendPingInits(tHosts, tRounds, cxIcmpProtocol::ToolPing, tBytes, tTriggers,
                                 tResolveIp);
    });
    mShared->mxAddToHistory(tTyped);
    // mxPingResults_ToGui accepts a start only while the job runs; one handled before this line
    // would have its ping cancelled.
    mxJob()->mxStart(tHosts.size());
    cxIcmpPermissionNotice::mxShowOnceIfNeeded(mShared->mxMainWindow(), mToolsEngine.mxEngine());
}

void cxPingTab::mxPing_Cancel(quint16 pxPingId)
{
    mToolsEngine.mxCall([pxPingId](cxIcmpToolEngine& pxEngine) { pxEngine.mxCancelPing(pxPingId); });
}

void cxPingTab::mxPingSetCell(QStandardItem* pxFirstCell, int pxColumn, const QString& pxText,
                              const QVariant& pxSortKey)
{
    // Through the model, a missing cell is made without announcing a new layout of the tree,
    // which setting a new item would do.
    QStandardItemModel* tModel = pxFirstCell->model();
    const QModelIndex tCell = tModel->index(pxFirstCell->row(), pxColumn);
    // Text and sort key are set separately so that the column can sort by number while showing
    // text such as "X". An invalid key also replaces the old one, so a row does not keep sorting
    // by a figure it no longer shows.
    tModel->setData(tCell, pxText);
    tModel->setData(tCell, pxSortKey, cxToolTreeModel::kSortKeyRole);
}

void cxPingTab::mxPingAppendToPane(const QString& pxFragment)
{
    // A line that ends in a break starts a new paragraph instead: the pane then lays out only
    // the newest line, where one ever longer paragraph would be laid out again for every reply.
    static const QRegularExpression tTrailingBreak(QStringLiteral("<br>$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QTextEdit* tPane = ui->uxTools_Ping_QTextEdit;
    // Moves to the end first because the user may have clicked or selected elsewhere in the pane,
    // and the text must not land there. The same move after inserting scrolls to the new line.
    tPane->moveCursor(QTextCursor::End);
    QTextCursor tCursor = tPane->textCursor();
    const QRegularExpressionMatch tBreak = tTrailingBreak.match(pxFragment);
    if (tBreak.hasMatch()) {
        // Only the last break is replaced: "a<br>b<br>" goes in as "a<br>b" followed by a new
        // paragraph.
        tCursor.insertHtml(pxFragment.left(tBreak.capturedStart()));
        tCursor.insertBlock();
    } else {
        tCursor.insertHtml(pxFragment);
    }
    tPane->moveCursor(QTextCursor::End);
}

void cxPingTab::mxPingBindRow(QStandardItem* pxFirstCell, ushort pxPingId, const QString& pxHost)
{
    // No view shows these roles; telling the views would make the tree fit its host column to
    // the rows' contents again for every host that starts.
    const QSignalBlocker tQuiet(pxFirstCell->model());
    pxFirstCell->setData(pxPingId, eRole_Id);
    pxFirstCell->setData(pxHost, eRole_Host);
}

void cxPingTab::mxPingLookUpAs(QStandardItem* pxFirstCell, const QString& pxAddress)
{
    // Text that is not an address gives a null QHostAddress, and the row then stays without an AS.
    const QHostAddress tAddress(pxAddress);
    if (!mPing_LookupAs || tAddress.isNull())
        return;
    // Shows what the lookup can tell at once and remembers the row for mxShowAs, which fills the
    // cells again when the answer arrives. Several rows may wait for one address. The persistent
    // index follows its row when sorting moves it and turns invalid when the row is removed.
    const sxAsHop tHop = mShared->mxAsLookup()->mxLookUp(tAddress);
    mPing_AsRows[tHop.mAddress] << QPersistentModelIndex(pxFirstCell->index());
    mxPingSetAsCells(pxFirstCell, tHop);
}

void cxPingTab::mxShowAs(QString pxAddress, sxAsHop pxHop)
{
    const QStandardItemModel* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Ping_QTreeView->model());
    // The lookup is shared, so answers for addresses that no row here asked about arrive as well;
    // value() gives an empty list for them.
    for (const QPersistentModelIndex& tRow : mPing_AsRows.value(pxAddress))
        if (tRow.isValid())
            mxPingSetAsCells(tModel->itemFromIndex(tRow), pxHop);
}

void cxPingTab::mxPingSetAsCells(QStandardItem* pxFirstCell, const sxAsHop& pxHop)
{
    const QList<quint32> tAsns = pxHop.mxAsns();
    const QString tName = cxAsCells::mxName(pxHop);
    // The key is the first AS number as a number, so 900 sorts before 10000, which as text would
    // come the other way round. Without a number there is no key.
    mxPingSetCell(pxFirstCell, AsColumn, cxAsCells::mxAs(pxHop),
                  tAsns.isEmpty() ? QVariant() : QVariant(tAsns.first()));
    mxPingSetCell(pxFirstCell, AsNameColumn, tName, tName.isEmpty() ? QVariant() : QVariant(tName));
    QStandardItemModel* tModel = pxFirstCell->model();
    tModel->setData(tModel->index(pxFirstCell->row(), AsColumn), cxAsCells::mxDetails(pxHop), Qt::ToolTipRole);
}

void cxPingTab::mxPingDeferHostColumnFit()
{
    // Clearing a row's in-progress icon makes the tree fit the host column to the visible rows
    // at once; the last results of a thousand hosts come in one burst, which is fitted once.
    if (mPing_FitPending)
        return;
    // The first result of a burst turns the automatic fit off and sets the timer; the others
    // return above. The timer fires once control is back in the event loop, and the one fit then
    // covers all rows of the burst. With this tab as its context, it does not fire after the tab
    // is gone.
    mPing_FitPending = true;
    QHeaderView* tHeader = ui->uxTools_Ping_QTreeView->header();
    tHeader->setSectionResizeMode(0, QHeaderView::Interactive);
    QTimer::singleShot(0, this, [this, tHeader] {
        mPing_FitPending = false;
        tHeader->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    });
}

void cxPingTab::mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults)
{
    for (const sxPingResult& tResult : qAsConst(pxResults))
        mxPingResults_ToGui(tResult);
}

void cxPingTab::mxPingResults_ToGui(const sxPingResult& pxResult)
{
    QTreeView* tTree = ui->uxTools_Ping_QTreeView;
    const QString tPiece = cxPingTranscript::mxPiece(pxResult);
    const QStringList tFinalValues = cxPingTranscript::mxFinalValues(pxResult);
    // Stays false when every row refuses the result, which makes the end of this function cancel
    // the ping. When true, a sample is added to the timeline after the loop, so it counts once
    // even if several rows show the host.
    bool tAnyRow = false;
    for (QStandardItem* tCell : mPing_Rows->mxRows(pxResult.mHost, MaxRowsPerHost)) {
        if (pxResult.mxIsStart()) {
            // A run that starts for a cancelled row, or once the tab is idle, is not shown: the
            // call below cancels it.
            if (tCell->data(eRole_PingCancelled).toBool()
                || !mxIsRunning())
                continue;
            // Must come before anything that looks for the row by its ping id. Later results for
            // this host are compared with that id, so stragglers of an earlier ping are skipped.
            mxPingBindRow(tCell, pxResult.mPingId, pxResult.mHost);
            if (pxResult.mKind == sxPingResult::eStarted)
                mxPingLookUpAs(tCell, pxResult.mAddress);
        } else if (tCell->data(eRole_Id).toUInt() != pxResult.mPingId)
            continue;
        tAnyRow = true;
        // The row keeps its whole transcript whether or not it is selected, so selecting it later
        // shows everything so far.
        mxAppendToDetailHead(tCell, tPiece);

        const QModelIndex tIndex = tCell->index();
        // The row's transcript already holds the new piece, so it is added to the pane only if the
        // pane is showing this row. With no selection, making the row current shows it all, and
        // adding the piece as well would show it twice. When another row is current, the pane is
        // left alone.
        if (tTree->selectionModel()->hasSelection()) {
            if (tTree->currentIndex() == tIndex) {
                mxPingAppendToPane(tPiece);
            }
        } else {
            tTree->setCurrentIndex(tIndex); // shows the whole transcript
        }

        // Each answered or lost request shows the run's figures so far; the last ones stay.
        const bool tRunning = pxResult.mKind == sxPingResult::eSample;
        // A sample takes its texts from the running summary, other results from the final values.
        // A result without values, such as a start, ends here and leaves the cells as they are.
        const QStringList tValues =
            tRunning ? cxPingTranscript::mxFinalValues(pxResult.mSummary) : tFinalValues;
        if (tValues.isEmpty())
            continue;
        // Without a reply the times say nothing; a run that could not start shows its "?".
        const bool tLost = (tRunning || pxResult.mKind == sxPingResult::eFinished)
                           && pxResult.mSummary.mReceived == 0;
        // With 4 requests sent and 0 received, the four time columns show "X", while the loss
        // column still shows its figure.
        const QString tX = QStringLiteral("X");
        // The columns sort by the figures themselves; a row without them sorts after the rest.
        const sxPingSummary& tFigures = pxResult.mSummary;
        const bool tHasFigures = tRunning || pxResult.mKind == sxPingResult::eFinished;
        // Gives a key only where there was a reply: the times of a wholly lost ping have no
        // meaning, and sorting by them would put it among the fastest hosts.
        const auto tTime = [&](double pxMs) { return tHasFigures && !tLost ? QVariant(pxMs) : QVariant(); };
        const QVariant tLoss =
            tHasFigures ? QVariant(cxRoundTripText::mxLossPercent(tFigures.mReceived, tFigures.mSent))
                        : QVariant();
        // The texts come in the order average, minimum, maximum, loss, jitter, so value n belongs
        // in column n + 1; the header in mxWire has the same order.
        mxPingSetCell(tCell, 1, tLost ? tX : tValues.value(0), tTime(tFigures.mAverageMs));
        mxPingSetCell(tCell, 2, tLost ? tX : tValues.value(1), tTime(tFigures.mMinMs));
        mxPingSetCell(tCell, 3, tLost ? tX : tValues.value(2), tTime(tFigures.mMaxMs));
        mxPingSetCell(tCell, 4, tValues.value(3), tLoss);
        mxPingSetCell(tCell, 5, tLost ? tX : tValues.value(4), tTime(tFigures.mDeviationMs));
        if (tRunning)
            continue;
        // Reached only by a result that ends the ping; samples have gone on to the next row. The
        // fit is deferred before mxMarkFinal, whose clearing of the icon would otherwise fit the
        // column at once.
        mxSqueezeDetailHead(tCell);
        mxPingDeferHostColumnFit();
        mxMarkFinal(false, tIndex);
        // Set before mxPingShowRow, which reads it. A single reply is enough to keep a row visible
        // under the filter; with 0 received it is hidden when the box is checked.
        tCell->setData(pxResult.mSummary.mReceived == 0, eRole_PingSilent);
        mxPingShowRow(tCell);
    }
    // The rows of this run have gone (a new run, "Run in Tool"): stop the orphaned run.
    if (!tAnyRow)
        mxPing_Cancel(pxResult.mPingId);
    else if (pxResult.mKind == sxPingResult::eSample)
        mPing_RoundTrips->mxAddSample(pxResult.mPingId, pxResult.mSample);
}
