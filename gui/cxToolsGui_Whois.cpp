// Domain Whois and IP Whois tabs: one cxWhois query per entry, its result into the entry's row.
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolsGui.h"
#include "platform/cxPlatform.h"
#include "tools/cxWhois.h"
#include "ui_cxQMainWindow.h"

#include <QStandardItemModel>
#include <QUrl>

void cxToolsGui::mxWhoisDomain_Query()
{
    mxWhoisQuery(QString(), true);
}

void cxToolsGui::mxWhoisIp_Query()
{
    mxWhoisQuery(QString(), false);
}

// Shared by both tabs: pxDomainOrIp is true for Domain Whois and picks the widgets as well as the
// kind of query.
void cxToolsGui::mxWhoisQuery(QString pxHost, bool pxDomainOrIp)
{
    Q_UNUSED(pxHost) // the entries always come from the tab's field
    QLineEdit* tField = pxDomainOrIp ? ui->uxTools_WhoisDomain_QLineEdit : ui->uxTools_WhoisIp_QLineEdit;
    QPushButton* tSubmit = pxDomainOrIp ? ui->uxTools_WhoisDomain_SubmitBtn : ui->uxTools_WhoisIp_SubmitBtn;
    QTreeView* tTree = pxDomainOrIp ? ui->uxTools_WhoisDomain_QTreeView : ui->uxTools_WhoisIp_QTreeView;
    QTextEdit* tPane = pxDomainOrIp ? ui->uxTools_WhoisDomain_QTextBrowser : ui->uxTools_WhoisIp_QTextBrowser;

    const QStringList tEntries = mxReadHostList(tField, tSubmit);
    if (tEntries.isEmpty())
        return;
    mxBuildHostRows(tTree, tPane, tEntries, 3);
    // One budget is made per run and handed to every query of it, so the queries draw on a common
    // one rather than on one each.
    const cxWhois::tRunBudget tBudget = cxWhois::mxNewRunBudget();
    for (int tIndex = 0; tIndex < tEntries.size(); ++tIndex) {
        // The delay grows by 1000 per entry, so the third entry gets 2000.
        auto* tWhois = new cxWhois(this, pxDomainOrIp, tEntries.at(tIndex), gHostLookupPool, tIndex * 1000);
        tWhois->mxSetRunBudget(tBudget);
        connect(tWhois, &cxWhois::mxSig_Result, this, &cxToolsGui::mxWhoisResults_ToGui);
    }
    mxAddToHistory(tEntries);
}

void cxToolsGui::mxWhoisResults_ToGui(bool pxDomainMode, QString pxRowEntry, QString pxFirstCell,
                                      QString pxPage, QString pxColumn1, QString pxColumn2)
{
    QTreeView* tTree = pxDomainMode ? ui->uxTools_WhoisDomain_QTreeView : ui->uxTools_WhoisIp_QTreeView;
    // The row is looked up by the entry as typed, which works only until setText below replaces
    // that text with pxFirstCell.
    QStandardItem* tFirst = cxRowFinder::mxFindText(tTree, pxRowEntry);
    if (!tFirst)
        return; // the tab has started a new run since
    auto* tModel = qobject_cast<QStandardItemModel*>(tTree->model());
    tFirst->setIcon(QIcon());
    // The page is kept on the row itself, so it must be stored before mxShowRowResult is called
    // for that row.
    tFirst->setData(pxPage, eRole_DetailHead);
    tFirst->setText(pxFirstCell);
    tModel->item(tFirst->row(), 1)->setText(pxColumn1);
    tModel->item(tFirst->row(), 2)->setText(pxColumn2);
    mxShowRowResult(tTree, tFirst);
}

void cxToolsGui::mxWhoisDomain_DblClick(QModelIndex pxQModelIndex)
{
    if (!pxQModelIndex.isValid())
        return;
    // Column 0 is read whichever cell was clicked, and by role rather than by text, because a
    // result may have changed the visible text.
    QString tAddress = pxQModelIndex.sibling(pxQModelIndex.row(), 0).data(eRole_Host).toString();
    if (!tAddress.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        tAddress.prepend(QLatin1String("http://"));
    cxPlatform::mxOpenUrl(QUrl(tAddress));
}
