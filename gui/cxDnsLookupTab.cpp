#include "gui/cxDnsLookupTab.h"

#include "gui/cxDnsLookupPage.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "tools/cxDnsLookup.h"
#include "ui_cxQMainWindow.h"

#include <QIcon>
#include <QStandardItemModel>

cxDnsLookupTab::cxDnsLookupTab(cxToolsGui* pxShared)
    : cxToolTab(pxShared,
                {pxShared->mxForm()->uxTools_DnsLookup_Tab,
                 pxShared->mxForm()->uxTools_DnsLookup_QTreeView,
                 pxShared->mxForm()->uxTools_DnsLookup_QTextEdit,
                 pxShared->mxForm()->uxTools_DnsLookup_QLineEdit,
                 pxShared->mxForm()->uxTools_DnsLookup_SubmitBtn,
                 pxShared->mxForm()->uxTools_DnsLookup_SaveReportBtn,
                 pxShared->mxForm()->uxTools_DnsLookup_ListEditBtn, nullptr},
                "DnsLookup", QT_TRANSLATE_NOOP("cxToolsGui", "DNS Lookup"), 0)
{
}

void cxDnsLookupTab::mxWire(QSettings& pxHistory)
{
    Q_UNUSED(pxHistory)
    mxSetHeader({tr("Host Name"), tr("Result")}, {150, 200});
    const QStringList tRecordTypes = {tr("All"), QStringLiteral("A"), QStringLiteral("AAAA"),
                                      QStringLiteral("CNAME"), QStringLiteral("MX"),
                                      QStringLiteral("NS"), QStringLiteral("PTR"),
                                      QStringLiteral("SRV"), QStringLiteral("TXT")};
    const uint tRecordCodes[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    for (int tIndex = 0; tIndex < tRecordTypes.size(); ++tIndex)
        ui->uxTools_DnsLookup_RecordsCombo->addItem(tRecordTypes.at(tIndex), tRecordCodes[tIndex]);
}

cxToolTab::sxReportSource cxDnsLookupTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("DNS Lookup Report");
    tSource.mDetails = pxFullOrCompact;
    // The details hold everything the "Result" column sums up.
    tSource.mLeftOutColumn = pxFullOrCompact ? 1 : -1;
    return tSource;
}

void cxDnsLookupTab::mxDnsLookup_Query()
{
    const QStringList tHosts = mxReadHostList();
    if (tHosts.isEmpty())
        return;
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 2);
    const quint8 tChoice = quint8(ui->uxTools_DnsLookup_RecordsCombo->currentData().toUInt());
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        auto* tLookup = new cxDnsLookup(this, tRows.at(tIndex)->text(), tChoice, tIndex * 1000);
        connect(tLookup, &cxDnsLookup::mxSig_Result, this,
                [this, tRowId](QString pxHost, sxDnsAnswer pxAnswer) {
                    mxDnsLookup_ResultsToGui(tRowId, pxHost, cxDnsLookupPage::mxResultText(pxAnswer),
                                             cxDnsLookupPage::mxPage(pxAnswer));
                });
    }
    mShared->mxAddToHistory(tHosts);
}

void cxDnsLookupTab::mxDnsLookup_ResultsToGui(quint32 pxRowId, QString pxHost, QString QuickList,
                                              QString pxFinalResult)
{
    QStandardItem* tRow = mxRowOfId(pxRowId);
    if (!tRow)
        return; // the rows belong to a newer run
    tRow->setIcon(QIcon());
    tRow->setData(mxDetailHead(tr("DNS Lookup for %1").arg(pxHost.toHtmlEscaped()), pxFinalResult),
                  eRole_DetailHead);
    qobject_cast<QStandardItemModel*>(mxWidgets().mTree->model())->item(tRow->row(), 1)->setText(QuickList);
    mxShowRowResult(tRow);
}
