/*
 * Runs whois queries for a list of entries, as the domain tab or the IP tab depending on
 * mDomainMode. mxWhoisQuery builds one row and one cxWhois per entry, and each result comes back
 * by signal to mxWhoisResults_ToGui, which finds its row by id and fills in the cells and the
 * detail page. A second call while the run is going cancels it. mQueries holds the run's queries
 * so that mxCancel can delete them.
 */
#include "gui/cxWhoisTab.h"

#include "desktop/cxDesktop.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolsGui.h"
#include "gui/cxWhoisCells.h"
#include "gui/cxWhoisPage.h"
#include "tools/cxWhois.h"

#include <QDateTime>
#include <QStandardItemModel>
#include <QUrl>

namespace {
// Picks the form's widgets for one of the two modes. The values are matched by position, so both
// lists must keep the same order.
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
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm(), pxDomainMode] { return whoisWidgets(tForm, pxDomainMode); },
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
        // Only the domain tab opens a browser on double click, as its rows name domains.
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

void cxWhoisTab::mxCancel()
{
    // A QPointer turns null when its object is gone, and deleting null does nothing, so finished
    // queries need no check. Deleting a query also ends its connection, so no result of it
    // follows.
    for (const QPointer<cxWhois>& tQuery : qAsConst(mQueries))
        delete tQuery.data();
    mQueries.clear();
    mxMarkFinal(true, QModelIndex());
}

void cxWhoisTab::mxWhoisQuery(QString pxHost, bool pxDomainOrIp)
{
    Q_UNUSED(pxHost) // the entries always come from the tab's field
    if (mxIsRunning()) {
        mxCancel();
        return;
    }
    const QStringList tEntries = mxReadHostList();
    if (tEntries.isEmpty())
        return;
    const QList<QStandardItem*> tRows = mxBuildRows(tEntries, 3);
    // One budget is made per run and given to each of its queries.
    const cxWhois::tRunBudget tBudget = cxWhois::mxNewRunBudget();
    mQueries.clear();
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        // The id is captured instead of the item, because the row can be sorted elsewhere or
        // removed before the answer comes.
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        // The last argument grows by 1000 with each entry: 0, 1000, 2000 and so on.
        auto* tWhois = new cxWhois(this, pxDomainOrIp, tRows.at(tIndex)->text(), mPool, tIndex * 1000);
        tWhois->mxSetRunBudget(tBudget);
        connect(tWhois, &cxWhois::mxSig_Result, this,
                [this, tRowId](const sxWhoisResult& pxResult) { mxWhoisResults_ToGui(tRowId, pxResult); });
        mQueries.append(tWhois);
    }
    mShared->mxAddToHistory(tEntries);
    // The job is told how many rows to expect; each result then reports one of them through
    // mxMarkFinal.
    mxJob()->mxStart(tRows.size());
}

void cxWhoisTab::mxWhoisResults_ToGui(quint32 pxRowId, const sxWhoisResult& pxResult)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return; // the tab has started a new run since
    auto* tModel = qobject_cast<QStandardItemModel*>(mxWidgets().mTree->model());
    tFirst->setData(cxWhoisPage::mxPage(pxResult), eRole_DetailHead);
    tFirst->setText(cxWhoisCells::mxFirstCell(pxResult));
    // The row number is read now, not remembered from the start, since sorting may have changed
    // it.
    cxWhoisCells::mxFill(pxResult, tModel->item(tFirst->row(), 1), tModel->item(tFirst->row(), 2),
                         QDateTime::currentDateTimeUtc().date());
    mxMarkFinal(false, tFirst->index());
    mxShowRowResult(tFirst);
}

void cxWhoisTab::mxWhoisDomain_DblClick(QModelIndex pxQModelIndex)
{
    if (!pxQModelIndex.isValid())
        return;
    // Taken from the first column whichever cell was clicked, and from the host role, because
    // mxFirstCell may have put more than the domain into the text.
    QString tAddress = pxQModelIndex.sibling(pxQModelIndex.row(), 0).data(eRole_Host).toString();
    // QUrl would read a bare domain as a relative path, so a scheme is put in front.
    if (!tAddress.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        tAddress.prepend(QLatin1String("http://"));
    cxDesktop::mxOpenUrl(QUrl(tAddress));
}
