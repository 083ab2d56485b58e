#include "gui/cxPortScanTab.h"

#include "gui/cxFormHistoryFile.h"
#include "gui/cxListFields.h"
#include "gui/cxPortScanPane.h"
#include "gui/cxPortTable.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolsGui.h"
#include "tools/cxPortList.h"
#include "tools/cxPortScanGuiTool.h"
#include "tools/cxWellKnownPorts.h"

#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextCursor>

cxPortScanTab::cxPortScanTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_PortScan_Tab,
                                     tForm->uxTools_PortScan_QTreeView,
                                     tForm->uxTools_PortScan_QTextEdit,
                                     tForm->uxTools_PortScan_QLineEdit,
                                     tForm->uxTools_PortScan_SubmitBtn,
                                     tForm->uxTools_PortScan_SaveReportBtn,
                                     tForm->uxTools_PortScan_ListEditBtn,
                                     nullptr};
                },
                "PortScan", QT_TRANSLATE_NOOP("cxToolsGui", "Port Scan"), eFlag_PaneFollowsEnd),
      mPool(pxPool),
      mPortScan_WellKnown(std::make_unique<cxWellKnownPorts>())
{
}

cxPortScanTab::~cxPortScanTab() = default;

void cxPortScanTab::mxWire(QSettings& pxHistory)
{
    mxSetHeader({tr("Host"), tr("Open Ports")});
    ui->uxTools_PortScan_QTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(ui->uxTools_PortScan_Ports_ListEditBtn, &QPushButton::clicked, mShared->mxListFields(),
            &cxListFields::mxOnListEditBtn);
    mShared->mxListFields()->mxWatchFieldLength(ui->uxTools_PortScan_Ports);
    const QString tPortRange =
        cxFormHistoryFile::mxText(pxHistory.value(QStringLiteral("PortScan_Range")));
    ui->uxTools_PortScan_Ports->setText(
        tPortRange.isEmpty() ? QStringLiteral("80,443,21,22,23,25,53,110,115,143,587,993,995")
                             : tPortRange);
}

void cxPortScanTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    pxValues.append({QStringLiteral("PortScan_Range"), ui->uxTools_PortScan_Ports->text()});
}

cxToolTab::sxReportSource cxPortScanTab::mxReportSource(bool pxFullOrCompact) const
{
    Q_UNUSED(pxFullOrCompact)
    sxReportSource tSource;
    tSource.mTitle = tr("Port Scan Report");
    tSource.mDetails = true; // the tree holds only the host; the ports are in the details
    return tSource;
}

QString cxPortScanTab::mxPageToSave() const
{
    // The pane draws its table itself; the page with the table as rich text is the row's own.
    const QModelIndex tRow = ui->uxTools_PortScan_QTreeView->currentIndex();
    if (!tRow.isValid())
        return QString();
    return tRow.sibling(tRow.row(), 0).data(eRole_DetailHead).toString() +
           tRow.sibling(tRow.row(), 0).data(eRole_DetailTail).toString();
}

void cxPortScanTab::mxPortScan_Start(bool pxInitiatedFromMenu)
{
    if (mxIsRunning()) {
        for (const QPointer<cxPortScanGuiTool>& tEngine : qAsConst(mPortScan_Engines)) {
            if (!tEngine)
                continue;
            tEngine->mxClearRemainingPorts();
            tEngine->mxRunOneInTheList();
        }
        mxMarkFinal(true, QModelIndex());
        if (!pxInitiatedFromMenu)
            return;
    }

    QStringList tTyped;
    const QStringList tHosts = mxReadHostRanges(tTyped);
    const QString tPortList = ui->uxTools_PortScan_Ports->text();
    if (tTyped.isEmpty() || tPortList.trimmed().isEmpty()) {
        mxShowTooltip(tr("Please enter at least one target host and one port."));
        return;
    }
    if (tHosts.isEmpty())
        return; // a refused list, named in the tooltip
    const cxPortList::sxParsed tPorts = cxPortList::mxParse(tPortList);
    const QString tPortNotice = cxPortList::mxNotice(tPorts);
    if (!tPortNotice.isEmpty())
        mxShowTooltip(tPortNotice);
    if (tPorts.mPorts.isEmpty())
        return;

    mPortScan_Engines.clear();
    const int tParallel = ui->uxTools_PortScan_Parallel_QSpinBox->value();
    // One port at a time pauses at least 100 ms after each; in parallel the pause is the least
    // gap between two starts, and may be 0.
    const int tDelayMs = tParallel > 1 ? ui->uxTools_PortScan_TimeBtwnRetries->value()
                                       : qMax(100, ui->uxTools_PortScan_TimeBtwnRetries->value());
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 2);
    for (QStandardItem* tRow : tRows) {
        auto* tEngine = new cxPortScanGuiTool(
            this, tRow->text(), tPorts.mPorts, tRow->data(eRole_Id).toUInt(),
            ui->uxTools_PortScan_Timeout->value(), tDelayMs,
            quint8(ui->uxTools_PortScan_Retries->value()), mPool, tParallel);
        connect(tEngine, &cxPortScanGuiTool::mxSig_Progress, this,
                &cxPortScanTab::mxPortScan_ProgressToGui);
        connect(tEngine, &cxPortScanGuiTool::mxSig_Result, this,
                &cxPortScanTab::mxPortScan_ResultsToGui);
        mPortScan_Engines.append(tEngine);
    }
    mShared->mxAddToHistory(tTyped);
    mxJob()->mxStart(tRows.size());
}

void cxPortScanTab::mxPortScan_ResultsToGui(uint pxToolId, QString pxHost, QString pxIpAddress,
                                            QVector<sxPortResult> pxResults, bool txIsFinal)
{
    QTreeView* tTree = ui->uxTools_PortScan_QTreeView;
    QStandardItem* tRow = mxRowOfId(pxToolId);
    if (!tRow)
        return; // the rows belong to a newer scan

    mPortScan_WellKnown->mxRefresh();
    const QString tTitle = pxHost == pxIpAddress ? pxHost : pxHost + " (" + pxIpAddress + ")";
    const QString tTableEnd = QStringLiteral("</TABLE><p>");
    const int tShown = tRow->data(eRole_PortScanShownPorts).toInt();
    cxPortTablePtr tTable = tRow->data(eRole_PortScanTable).value<cxPortTablePtr>();
    // Only the new ports are formatted and copied: a result costs the same at any length.
    const bool tGrows = tTable && tShown > 0 && tShown <= pxResults.size() &&
                        tRow->data(eRole_PortScanTitle).toString() == tTitle;
    if (!tGrows) {
        tTable = std::make_shared<cxPortTable>();
        tRow->setData(QVariant::fromValue(tTable), eRole_PortScanTable);
    }
    const int tFirst = tTable->mxCount();
    for (int tIndex = tFirst; tIndex < pxResults.size(); ++tIndex) {
        const sxPortResult& tResult = pxResults.at(tIndex);
        const QString tPort = QString::number(tResult.mPort);
        const bool tTested = tResult.mNotTested.isEmpty();
        const QString tStatus = tTested ? mxStateText(tResult.mState)
                                        : tr("not tested: %1").arg(tResult.mNotTested);
        tTable->mxAppend({tPort, tStatus, mPortScan_WellKnown->mxUse(tPort), tResult.mState, tTested});
    }
    if (tGrows) {
        mxAppendToDetailHead(tRow, mxPortScan_TableRows(*tTable, tFirst), tTableEnd.size());
    } else {
        tRow->setData(
            mxDetailHead(tr("Result of TCP port scan on %1").arg(tTitle.toHtmlEscaped()),
                         QStringLiteral("<TABLE cellpadding='6' cellspacing='0' border='1'><tr><th "
                                        "width='40' bgcolor='gainsboro'>Port</th><th width='60' "
                                        "bgcolor='gainsboro'>Status</th><th "
                                        "bgcolor='gainsboro'>Well-Known Use</th></tr>") +
                             mxPortScan_TableRows(*tTable, 0) + tTableEnd),
            eRole_DetailHead);
        tRow->setData(tTitle, eRole_PortScanTitle);
    }
    tRow->setData(pxResults.size(), eRole_PortScanShownPorts);
    QStandardItemModel* tModel = tRow->model();
    tModel->item(tRow->row(), 1)->setText(mxSummary(*tTable));

    if (txIsFinal)
        tRow->setData(QStringLiteral("<p>--<br>Finished."), eRole_DetailTail);
    mxShowRowResult(tRow);
    if (tTree->selectionModel()->hasSelection() && tTree->currentIndex().row() == tRow->row())
        ui->uxTools_PortScan_QTextEdit->moveCursor(QTextCursor::End);
    if (txIsFinal)
        mxMarkFinal(false, tRow->index());
}

void cxPortScanTab::mxPortScan_ProgressToGui(uint pxToolId, const sxPortScanProgress& pxProgress)
{
    // Shown with the report that follows it.
    if (QStandardItem* tRow = mxRowOfId(pxToolId))
        tRow->setData(QStringLiteral("<p>") + mxProgressText(pxProgress).toHtmlEscaped(), eRole_DetailTail);
}

QString cxPortScanTab::mxProgressText(const sxPortScanProgress& pxProgress)
{
    const QString tCount = tr("%1 of %2 ports").arg(pxProgress.mDone).arg(pxProgress.mTotal);
    if (pxProgress.mDone <= 0 || pxProgress.mDone >= pxProgress.mTotal)
        return tCount;
    const qint64 tLeftMs = pxProgress.mElapsedMs * (pxProgress.mTotal - pxProgress.mDone) / pxProgress.mDone;
    const qint64 tLeftS = (tLeftMs + 999) / 1000;
    if (tLeftS < 120)
        return tr("%1, about %2 s left").arg(tCount).arg(tLeftS);
    return tr("%1, about %2 min left").arg(tCount).arg((tLeftS + 59) / 60);
}

void cxPortScanTab::mxShowPage(const QModelIndex& pxRow)
{
    const QString tTitle = pxRow.data(eRole_PortScanTitle).toString();
    const QString tHead =
        tTitle.isEmpty()
            ? QString()
            : mxDetailHead(tr("Result of TCP port scan on %1").arg(tTitle.toHtmlEscaped()), QString());
    ui->uxTools_PortScan_QTextEdit->mxShowPage(
        tHead, pxRow.data(eRole_PortScanTable).value<cxPortTablePtr>(),
        pxRow.data(eRole_DetailTail).toString());
}

QString cxPortScanTab::mxPortScan_TableRows(const cxPortTable& pxTable, int pxFirst)
{
    QString tRows;
    for (int tIndex = pxFirst; tIndex < pxTable.mxCount(); ++tIndex) {
        const cxPortTable::sxRow& tRow = pxTable.mxRow(tIndex);
        tRows += QStringLiteral("<tr><td width='40'> &nbsp;%1</td> <td width='70' "
                                "style='color:%2'>%3</td><td>%4</td></tr>")
                     .arg(tRow.mPort, tRow.mState == sxPortResult::eOpen ? QStringLiteral("green") : QStringLiteral("red"),
                          tRow.mStatus.toHtmlEscaped(), tRow.mUse.toHtmlEscaped());
    }
    return tRows;
}

QString cxPortScanTab::mxStateText(sxPortResult::eState pxState)
{
    switch (pxState) {
    case sxPortResult::eOpen:
        return tr("OPEN");
    case sxPortResult::eFiltered:
        return tr("FILTERED");
    case sxPortResult::eUnreachable:
        return tr("UNREACHABLE");
    case sxPortResult::eClosed:
        break;
    }
    return tr("CLOSED");
}

QString cxPortScanTab::mxSummary(const cxPortTable& pxTable)
{
    const int tOpen = pxTable.mxCount(sxPortResult::eOpen);
    QString tOpenPorts = pxTable.mxFirstOpenPorts().join(QStringLiteral(", "));
    if (tOpen == 0)
        tOpenPorts = tr("none");
    else if (tOpen > pxTable.mxFirstOpenPorts().size())
        tOpenPorts += tr(" and %1 more").arg(tOpen - pxTable.mxFirstOpenPorts().size());
    QStringList tOthers;
    for (const sxPortResult::eState tState :
         {sxPortResult::eClosed, sxPortResult::eFiltered, sxPortResult::eUnreachable}) {
        if (pxTable.mxCount(tState) > 0)
            tOthers << QStringLiteral("%1 %2").arg(pxTable.mxCount(tState)).arg(mxStateText(tState).toLower());
    }
    int tTested = 0;
    for (const sxPortResult::eState tState : {sxPortResult::eOpen, sxPortResult::eClosed,
                                              sxPortResult::eFiltered, sxPortResult::eUnreachable})
        tTested += pxTable.mxCount(tState);
    const int tNotTested = pxTable.mxCount() - tTested;
    if (tNotTested > 0)
        tOthers << tr("%1 not tested").arg(tNotTested);
    QString tSummary = tr("%1 open of %2").arg(tOpenPorts).arg(pxTable.mxCount());
    if (!tOthers.isEmpty())
        tSummary += QStringLiteral("; ") + tOthers.join(QStringLiteral(", "));
    return tSummary;
}
