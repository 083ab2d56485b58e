#include "gui/cxWhoisTab.h"

#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "platform/cxPlatform.h"
#include "tools/cxWhois.h"
#include "ui_cxQMainWindow.h"

#include <QStandardItemModel>
#include <QUrl>

namespace {
cxToolTab::sxWidgets whoisWidgets(Ui::cxQMainWindow* pxForm, bool pxDomainMode)
{
    if (pxDomainMode)
        return {pxForm->uxTools_WhoisDomain_Tab,        pxForm->uxTools_WhoisDomain_QTreeView,
                pxForm->uxTools_WhoisDomain_QTextBrowser, pxForm->uxTools_WhoisDomain_QLineEdit,
                pxForm->uxTools_WhoisDomain_SubmitBtn,  pxForm->uxTools_WhoisDomain_SaveReportBtn,
                pxForm->uxTools_WhoisDomain_ListEditBtn, nullptr};
    return {pxForm->uxTools_WhoisIp_Tab,         pxForm->uxTools_WhoisIp_QTreeView,
            pxForm->uxTools_WhoisIp_QTextBrowser, pxForm->uxTools_WhoisIp_QLineEdit,
            pxForm->uxTools_WhoisIp_SubmitBtn,   pxForm->uxTools_WhoisIp_SaveReportBtn,
            pxForm->uxTools_WhoisIp_ListEditBtn, nullptr};
}
} // namespace

cxWhoisTab::cxWhoisTab(cxToolsGui* pxShared, bool pxDomainMode, cxHostLookupPool* pxPool)
    : cxToolTab(pxShared, whoisWidgets(pxShared->mxForm(), pxDomainMode),
                pxDomainMode ? "WhoisDomain" : "WhoisIp",
                pxDomainMode ? QT_TRANSLATE_NOOP("cxToolsGui", "Domain Whois")
                             : QT_TRANSLATE_NOOP("cxToolsGui", "Ip Whois"),
                0),
      mDomainMode(pxDomainMode),
      mPool(pxPool)
{
}

void cxWhoisTab::mxWire(QSettings& pxHistory)
{
    Q_UNUSED(pxHistory)
    if (mDomainMode) {
        mxSetHeader({tr("Domain"), tr("Status"), tr("Expiration Date")}, {110, 60, 110});
        connect(mxWidgets().mTree, &QAbstractItemView::doubleClicked, this,
                &cxWhoisTab::mxWhoisDomain_DblClick);
    } else {
        mxSetHeader({tr("IP Address"), tr("User"), tr("Location")}, {130, 80, 70});
    }
}

cxToolTab::sxReportSource cxWhoisTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = mDomainMode ? tr("Domain Whois Report") : tr("IP Whois Report");
    tSource.mDetails = pxFullOrCompact;
    return tSource;
}

void cxWhoisTab::mxWhoisQuery(QString pxHost, bool pxDomainOrIp)
{
    Q_UNUSED(pxHost) // the entries always come from the tab's field
    const QStringList tEntries = mxReadHostList();
    if (tEntries.isEmpty())
        return;
    const QList<QStandardItem*> tRows = mxBuildRows(tEntries, 3);
    const cxWhois::tRunBudget tBudget = cxWhois::mxNewRunBudget();
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        auto* tWhois = new cxWhois(this, pxDomainOrIp, tRows.at(tIndex)->text(), mPool, tIndex * 1000);
        tWhois->mxSetRunBudget(tBudget);
        connect(tWhois, &cxWhois::mxSig_Result, this,
                [this, tRowId](bool, QString, QString pxFirstCell, QString pxPage,
                               QString pxColumn1, QString pxColumn2) {
                    mxWhoisResults_ToGui(tRowId, pxFirstCell, pxPage, pxColumn1, pxColumn2);
                });
    }
    mShared->mxAddToHistory(tEntries);
}

void cxWhoisTab::mxWhoisResults_ToGui(quint32 pxRowId, QString pxFirstCell, QString pxPage,
                                      QString pxColumn1, QString pxColumn2)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return; // the tab has started a new run since
    auto* tModel = qobject_cast<QStandardItemModel*>(mxWidgets().mTree->model());
    tFirst->setIcon(QIcon());
    tFirst->setData(pxPage, eRole_DetailHead);
    tFirst->setText(pxFirstCell);
    tModel->item(tFirst->row(), 1)->setText(pxColumn1);
    tModel->item(tFirst->row(), 2)->setText(pxColumn2);
    mxShowRowResult(tFirst);
}

void cxWhoisTab::mxWhoisDomain_DblClick(QModelIndex pxQModelIndex)
{
    if (!pxQModelIndex.isValid())
        return;
    QString tAddress = pxQModelIndex.sibling(pxQModelIndex.row(), 0).data(eRole_Host).toString();
    if (!tAddress.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        tAddress.prepend(QLatin1String("http://"));
    cxPlatform::mxOpenUrl(QUrl(tAddress));
}
