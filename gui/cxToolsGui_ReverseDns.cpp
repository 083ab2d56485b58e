// Reverse DNS tab: one engine per entry, started a second apart; each reports once.
#include "app/kbGlobals.h"
#include "app/cxHostLookupPool.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolsGui.h"
#include "tools/cxAddressText.h"
#include "tools/cxReverseDns.h"
#include "ui_cxQMainWindow.h"

#include <QIcon>
#include <QStandardItemModel>

void cxToolsGui::mxReverseDns_Query()
{
    const QStringList tHosts =
        mxReadHostList(ui->uxTools_ReverseDns_QLineEdit, ui->uxTools_ReverseDns_SubmitBtn);
    if (tHosts.isEmpty())
        return;
    const QList<QStandardItem*> tRows = mxBuildHostRows(
        ui->uxTools_ReverseDns_QTreeView, ui->uxTools_ReverseDns_QTextEdit, tHosts, 3);
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        const QString tHost = tRows.at(tIndex)->text();
        new cxReverseDns(this, tHost, gHostLookupPool, tIndex * 1000);
    }
    mxAddToHistory(tHosts);
}

void cxToolsGui::mxReverseDns_ResultsToGui(QString pxHost, QString pxHostIp, QString pxHostName,
                                           QString pxHostNameIp, QString pxFinalResult)
{
    QTreeView* tTree = ui->uxTools_ReverseDns_QTreeView;
    QStandardItem* tRow = cxRowFinder::mxFindText(tTree, pxHost);
    if (!tRow)
        return; // the rows belong to a newer run
    auto* tModel = qobject_cast<QStandardItemModel*>(tTree->model());
    tRow->setIcon(QIcon());
    tRow->setData(mxDetailHead(tr("Translating IP Address %1into Hostname")
                                   .arg((pxHostIp + QLatin1Char(' ')).toHtmlEscaped()),
                               pxFinalResult),
                  eRole_DetailHead);
    if (pxHost != pxHostIp)
        tRow->setText(pxHostIp + " (" + pxHost + ")");
    tModel->item(tRow->row(), 1)->setText(pxHostName);
    QString tMatch;
    if (!pxHostName.isEmpty())
        tMatch = cxAddressText::mxSame(pxHostIp, pxHostNameIp) ? tr("Yes") : tr("No");
    tModel->item(tRow->row(), 2)->setText(tMatch);
    mxShowRowResult(tTree, tRow);
}
