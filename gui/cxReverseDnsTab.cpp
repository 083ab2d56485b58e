/*
 * Runs reverse lookups for the hosts typed in the tab and shows each result in its row.
 * mxReverseDns_Query reads the hosts and the resolver, builds a row per host and gives each row an
 * engine; the engine's result goes to mxReverseDns_ResultsToGui, which fills the row and stores
 * its page. Row and engine are tied by the row's id alone, so a late result of an earlier run
 * finds no row and is dropped.
 */
#include "gui/cxReverseDnsTab.h"

#include "dns/cxDnsAsker.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxReverseDnsPage.h"
#include "gui/cxToolsGui.h"
#include "tools/cxAddressText.h"
#include "tools/cxReverseDns.h"
#include "tools/sxDnsServerChoice.h"

#include <QComboBox>
#include <QIcon>
#include <QStandardItemModel>

namespace {
// mxStoreHistory writes under this key and mxWire reads it back, so changing it would lose the
// remembered resolver.
const char kServerKey[] = "ReverseDns_Server";
} // namespace

cxReverseDnsTab::cxReverseDnsTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    // Reads the form's pointers anew at each call: the base calls it in its
                    // constructor and again in mxTakeWidgets, when the page's widgets exist.
                    return sxWidgets{tForm->uxTools_ReverseDns_Tab,
                                     tForm->uxTools_ReverseDns_QTreeView,
                                     tForm->uxTools_ReverseDns_QTextEdit,
                                     tForm->uxTools_ReverseDns_QLineEdit,
                                     tForm->uxTools_ReverseDns_SubmitBtn,
                                     tForm->uxTools_ReverseDns_SaveReportBtn,
                                     tForm->uxTools_ReverseDns_ListEditBtn,
                                     nullptr};
                },
                "ReverseDns", QT_TRANSLATE_NOOP("cxToolsGui", "Reverse DNS"), 0),
      mPool(pxPool)
{
}

void cxReverseDnsTab::mxWire(QSettings& pxHistory)
{
    mxSetHeader({tr("IP Address"), tr("Hostname (PTR record)"), tr("IP Match")}, {140, 155, 40});
    mxWireResolver(ui->uxTools_ReverseDns_Server_QComboBox, pxHistory, kServerKey);
}

void cxReverseDnsTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    pxValues.append({QLatin1String(kServerKey), ui->uxTools_ReverseDns_Server_QComboBox->currentText()});
}

cxToolTab::sxReportSource cxReverseDnsTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("Reverse DNS Report");
    tSource.mDetails = pxFullOrCompact;
    return tSource;
}

void cxReverseDnsTab::mxReverseDns_Query()
{
    QStringList tTyped;
    const QStringList tHosts = mxReadHostRanges(tTyped);
    sxDnsServerChoice tChoice;
    // Hosts are checked first, so an empty field does not also bring up the resolver's tooltip.
    if (tHosts.isEmpty() || !mxReadResolver(ui->uxTools_ReverseDns_Server_QComboBox, &tChoice))
        return;
    sxDnsQuestion tServer;
    if (tChoice.mMode != sxDnsServerChoice::eMode_SystemResolver) {
        // Made on the first run that names a server, then kept for later ones; the tab owns it as
        // its parent.
        if (!mAsker)
            mAsker = new cxDnsAsker(this);
        tServer.mServerName = ui->uxTools_ReverseDns_Server_QComboBox->currentText().trimmed();
        tServer.mServerAddress = tChoice.mAddress;
        tServer.mPort = tChoice.mPort;
    }
    cxDnsAsker* tAsker = tChoice.mMode == sxDnsServerChoice::eMode_SystemResolver ? nullptr : mAsker;
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 3);
    // Goes by the rows, not tHosts, because mxBuildHostRows leaves out empty hosts.
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        // The id is captured rather than the item, which is deleted when the next run clears the
        // tree.
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        auto* tLookup = new cxReverseDns(this, tRows.at(tIndex)->text(), mPool, tAsker, tServer);
        connect(tLookup, &cxReverseDns::mxSig_Result, this,
                [this, tRowId](QString pxHost, sxReverseDnsResult pxResult) {
                    mxReverseDns_ResultsToGui(tRowId, pxHost, pxResult.mHostIp, pxResult.mHostName,
                                              pxResult.mHostNameIp,
                                              cxReverseDnsPage::mxPage(pxResult));
                });
    }
    // Reached only once a run has started; keeps the entries as typed, not the expanded ranges.
    mShared->mxAddToHistory(tTyped);
}

void cxReverseDnsTab::mxReverseDns_ResultsToGui(quint32 pxRowId, QString pxHost, QString pxHostIp,
                                                QString pxHostName, QString pxHostNameIp,
                                                QString pxFinalResult)
{
    QStandardItem* tRow = mxRowOfId(pxRowId);
    if (!tRow)
        return; // the rows belong to a newer run
    auto* tModel = qobject_cast<QStandardItemModel*>(mxWidgets().mTree->model());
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
    // Comes last, because it may fill the pane from the role set above.
    mxShowRowResult(tRow);
}
