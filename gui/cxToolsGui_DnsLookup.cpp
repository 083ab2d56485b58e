// DNS Lookup tab: one lookup engine per host, started a second apart; each reports once.
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolsGui.h"
#include "tools/cxDnsLookup.h"
#include "ui_cxQMainWindow.h"

#include <QIcon>
#include <QStandardItemModel>

// Lays out one row per host, then starts one lookup per row with a delay of its index times 1000:
// three hosts get 0, 1000 and 2000.
void cxToolsGui::mxDnsLookup_Query()
{
    const QStringList tHosts =
        mxReadHostList(ui->uxTools_DnsLookup_QLineEdit, ui->uxTools_DnsLookup_SubmitBtn);
    if (tHosts.isEmpty())
        return;
    const QList<QStandardItem*> tRows = mxBuildHostRows(
        ui->uxTools_DnsLookup_QTreeView, ui->uxTools_DnsLookup_QTextEdit, tHosts, 2);
    const quint8 tChoice = quint8(ui->uxTools_DnsLookup_RecordsCombo->currentData().toUInt());
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        // The host is read back from its row because mxDnsLookup_ResultsToGui finds the row again
        // by that text.
        const QString tHost = tRows.at(tIndex)->text();
        new cxDnsLookup(this, this, tHost, tChoice, tIndex * 1000);
    }
    mxAddToHistory(tHosts);
}

void cxToolsGui::mxDnsLookup_ResultsToGui(QString pxHost, QString QuickList, QString pxFinalResult)
{
    QTreeView* tTree = ui->uxTools_DnsLookup_QTreeView;
    QStandardItem* tRow = cxRowFinder::mxFindText(tTree, pxHost);
    if (!tRow)
        return; // the rows belong to a newer run
    tRow->setIcon(QIcon());
    // The host is escaped because the title becomes part of an HTML text.
    tRow->setData(mxDetailHead(tr("DNS Lookup for %1").arg(pxHost.toHtmlEscaped()), pxFinalResult),
                  eRole_DetailHead);
    // The short result goes into column 1; column 0 keeps the host, the key by which results find
    // their row.
    qobject_cast<QStandardItemModel*>(tTree->model())->item(tRow->row(), 1)->setText(QuickList);
    mxShowRowResult(tTree, tRow);
}
