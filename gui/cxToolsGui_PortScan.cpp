// Port Scan tab: starts one scanning engine per host, cancels them, and turns their results
// into the host's row and page.
#include "gui/cxPortScanPane.h"
#include "gui/cxPortTable.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolsGui.h"
#include "tools/cxPortList.h"
#include "tools/cxPortScanGuiTool.h"
#include "tools/cxWellKnownPorts.h"
#include "ui_cxQMainWindow.h"

#include <QStandardItemModel>
#include <QTextCursor>
#include <QToolTip>

void cxToolsGui::mxPortScan_Start(bool pxInitiatedFromMenu)
{
    QLineEdit* tHostField = ui->uxTools_PortScan_QLineEdit;
    QPushButton* tSubmit = ui->uxTools_PortScan_SubmitBtn;
    if (tSubmit->text() == tr("Cancel")) {
        for (const QPointer<cxPortScanGuiTool>& tEngine : qAsConst(mPortScan_Engines)) {
            if (!tEngine)
                continue;
            tEngine->mxClearRemainingPorts();
            tEngine->mxRunOneInTheList();
        }
        tHostField->setEnabled(true);
        mxMarkFinal(true, QModelIndex(), tHostField, ui->uxTools_PortScan_QTreeView, tSubmit,
                    mPortScan_TotalQueries, mPortScan_FinishedQueries);
        if (!pxInitiatedFromMenu)
            return;
    }

    const QStringList tHosts = mxReadHostList(tHostField, tSubmit);
    const QString tPortList = ui->uxTools_PortScan_Ports->text();
    if (tHosts.isEmpty() || tPortList.trimmed().isEmpty()) {
        QToolTip::showText(tSubmit->mapToGlobal(tSubmit->rect().topRight()),
                           tr("Please enter at least one target host and one port."), tSubmit);
        return;
    }
    const cxPortList::sxParsed tPorts = cxPortList::mxParse(tPortList);
    const QString tPortNotice = cxPortList::mxNotice(tPorts);
    if (!tPortNotice.isEmpty())
        QToolTip::showText(tSubmit->mapToGlobal(tSubmit->rect().topRight()), tPortNotice, tSubmit);
    if (tPorts.mPorts.isEmpty())
        return;

    mPortScan_TotalQueries = 0;
    mPortScan_FinishedQueries = 0;
    mPortScan_Engines.clear();
    const QList<QStandardItem*> tRows =
        mxBuildHostRows(ui->uxTools_PortScan_QTreeView, ui->uxTools_PortScan_QTextEdit, tHosts, 1);
    for (QStandardItem* tRow : tRows) {
        const QString tHost = tRow->text();
        ++mToolId;
        ++mPortScan_TotalQueries;
        tRow->setData(mToolId, eRole_Id);
        mPortScan_Engines.append(new cxPortScanGuiTool(
            this, tHost, tPorts.mPorts, mToolId, ui->uxTools_PortScan_Timeout->value(),
            ui->uxTools_PortScan_TimeBtwnRetries->value(),
            quint8(ui->uxTools_PortScan_Retries->value())));
    }
    mxAddToHistory(tHosts);
    if (mPortScan_TotalQueries > 0)
        mxSetRunning(tHostField, tSubmit);
}

void cxToolsGui::mxPortScan_ResultsToGui(uint pxToolId, QString pxHost, QString pxIpAddress,
                                         QStringList pxResultPorts, QStringList pxResultStatuses,
                                         bool txIsFinal)
{
    QTreeView* tTree = ui->uxTools_PortScan_QTreeView;
    QStandardItem* tRow = cxRowFinder::mxFind(tTree, eRole_Id, pxToolId);
    if (!tRow)
        return; // the rows belong to a newer scan

    mPortScan_WellKnown->mxRefresh();
    const QString tTitle = pxHost == pxIpAddress ? pxHost : pxHost + " (" + pxIpAddress + ")";
    const QString tTableEnd = QStringLiteral("</TABLE><p>");
    const int tShown = tRow->data(eRole_PortScanShownPorts).toInt();
    cxPortTablePtr tTable = tRow->data(eRole_PortScanTable).value<cxPortTablePtr>();
    // Only the new ports are formatted and copied: a result costs the same at any length.
    const bool tGrows = tTable && tShown > 0 && tShown <= pxResultPorts.size() &&
                        tRow->data(eRole_PortScanTitle).toString() == tTitle;
    if (!tGrows) {
        tTable = std::make_shared<cxPortTable>();
        tRow->setData(QVariant::fromValue(tTable), eRole_PortScanTable);
    }
    const int tFirst = tTable->mxCount();
    const QString tOpen = tr("OPEN");
    for (int tIndex = tFirst; tIndex < pxResultPorts.size(); ++tIndex) {
        const QString& tPort = pxResultPorts.at(tIndex);
        const QString& tStatus = pxResultStatuses.at(tIndex);
        tTable->mxAppend({tPort, tStatus, mPortScan_WellKnown->mxUse(tPort), tStatus == tOpen});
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
    tRow->setData(pxResultPorts.size(), eRole_PortScanShownPorts);

    if (txIsFinal)
        tRow->setData(QStringLiteral("<p>--<br>Finished."), eRole_DetailTail);
    mxShowRowResult(tTree, tRow);
    if (tTree->selectionModel()->hasSelection() && tTree->currentIndex().row() == tRow->row())
        ui->uxTools_PortScan_QTextEdit->moveCursor(QTextCursor::End);
    if (txIsFinal)
        mxMarkFinal(false, tRow->index(), ui->uxTools_PortScan_QLineEdit, tTree,
                    ui->uxTools_PortScan_SubmitBtn, mPortScan_TotalQueries,
                    mPortScan_FinishedQueries);
}

void cxToolsGui::mxPortScan_ShowPage(const QModelIndex& pxRow)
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

QString cxToolsGui::mxPortScan_TableRows(const cxPortTable& pxTable, int pxFirst)
{
    QString tRows;
    for (int tIndex = pxFirst; tIndex < pxTable.mxCount(); ++tIndex) {
        const cxPortTable::sxRow& tRow = pxTable.mxRow(tIndex);
        tRows += QStringLiteral("<tr><td width='40'> &nbsp;%1</td> <td width='70' "
                                "style='color:%2'>%3</td><td>%4</td></tr>")
                     .arg(tRow.mPort, tRow.mOpen ? QStringLiteral("green") : QStringLiteral("red"),
                          tRow.mStatus, tRow.mUse.toHtmlEscaped());
    }
    return tRows;
}
