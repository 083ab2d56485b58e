#include "gui/cxToolsGui.h"

#include "app/kbGlobals.h"
#include "dialogs/cxTextFile.h"
#include "gui/cxFunctionsGui.h"
#include "gui/cxPingRoundTrips.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxReport.h"
#include "gui/cxTraceHopChart.h"
#include "kbBuildSettings.h"
#include "ui_cxQMainWindow.h"

#include <QDateTime>
#include <QMenu>

void cxToolsGui::mxOnSaveReportBtnMenu(QAction* pxQAction)
{
    if (sender() == nullptr)
        return;
    if (pxQAction == mFullReportAction)
        mxSaveReport(true);
    else if (pxQAction == mCompactReportAction)
        mxSaveReport(false);
}

cxToolsGui::sxReportSource cxToolsGui::mxReportSource(bool pxFullOrCompact) const
{
    struct sxTab {
        QWidget* mPage;
        QTreeView* mTree;
        QPushButton* mSubmit;
        const char* mTitle;
    };
    const sxTab tTabs[] = {
        {ui->uxTools_Ping_Tab, ui->uxTools_Ping_QTreeView, ui->uxTools_Ping_SubmitBtn,
         QT_TR_NOOP("Ping Report")},
        {ui->uxTools_Trace_Tab, ui->uxTools_Trace_QTreeView, ui->uxTools_Trace_SubmitBtn,
         QT_TR_NOOP("Traceroute Report for ")},
        {ui->uxTools_DnsLookup_Tab, ui->uxTools_DnsLookup_QTreeView, ui->uxTools_DnsLookup_SubmitBtn,
         QT_TR_NOOP("DNS Lookup Report")},
        {ui->uxTools_ReverseDns_Tab, ui->uxTools_ReverseDns_QTreeView,
         ui->uxTools_ReverseDns_SubmitBtn, QT_TR_NOOP("Reverse DNS Report")},
        {ui->uxTools_WhoisIp_Tab, ui->uxTools_WhoisIp_QTreeView, ui->uxTools_WhoisIp_SubmitBtn,
         QT_TR_NOOP("IP Whois Report")},
        {ui->uxTools_WhoisDomain_Tab, ui->uxTools_WhoisDomain_QTreeView,
         ui->uxTools_WhoisDomain_SubmitBtn, QT_TR_NOOP("Domain Whois Report")},
        {ui->uxTools_PortScan_Tab, ui->uxTools_PortScan_QTreeView, ui->uxTools_PortScan_SubmitBtn,
         QT_TR_NOOP("Port Scan Report")},
        {ui->uxTools_Blacklist_Tab, ui->uxTools_Blacklist_QTreeView, ui->uxTools_Blacklist_SubmitBtn,
         QT_TR_NOOP("DNS Blacklist Lookup Report")},
    };
    const QWidget* tPage = ui->uxTools_TabWidget->currentWidget();
    sxReportSource tSource;
    for (const sxTab& tTab : tTabs) {
        if (tTab.mPage == tPage) {
            tSource.mTree = tTab.mTree;
            tSource.mSubmit = tTab.mSubmit;
            tSource.mTitle = tr(tTab.mTitle);
        }
    }
    tSource.mDetails = pxFullOrCompact;
    if (tPage == ui->uxTools_Ping_Tab) {
        tSource.mHead =
            tr("<b>Options</b>: Rounds: %1, Reply Timeout: %2, Time Between Rounds: %3, Bytes: %4 <p>")
                .arg(ui->uxTools_Ping_RetriesField->text(), ui->uxTools_Ping_ReplyTimeoutField->text(),
                     ui->uxTools_Ping_TimeBetweenRetriesField->text(),
                     ui->uxTools_Ping_BytesField->text());
        if (pxFullOrCompact)
            tSource.mRowPicture = [this](const QModelIndex& pxFirstCell) {
                return mPing_RoundTrips->mxSvg(quint16(pxFirstCell.data(eRole_Id).toUInt()),
                                               pxFirstCell.data().toString());
            };
    } else if (tPage == ui->uxTools_Trace_Tab) {
        const QString tHost = ui->uxTools_Trace_HostQLineEdit->text();
        tSource.mTitle += tHost;
        tSource.mHead = tr("<b>Host: </b>") + tHost.toHtmlEscaped() + QStringLiteral("<p>");
        if (pxFullOrCompact)
            tSource.mHead += cxTraceHopChart::mxSvg(ui->uxTools_Trace_QTreeView->model());
        tSource.mDetails = false;
    } else if (tPage == ui->uxTools_DnsLookup_Tab) {
        // The details hold everything the "Result" column sums up.
        tSource.mLeftOutColumn = pxFullOrCompact ? 1 : -1;
    } else if (tPage == ui->uxTools_PortScan_Tab) {
        tSource.mDetails = true; // the tree holds only the host; the ports are in the details
    } else if (tPage == ui->uxTools_Blacklist_Tab) {
        tSource.mColours = true;
    }
    return tSource;
}

QString cxToolsGui::mxReportText(const sxReportSource& pxSource, const QString& pxFilter) const
{
    sxReportTable tTable = cxReport::mxTableFromModel(
        pxSource.mTree->model(), pxSource.mDetails, pxSource.mLeftOutColumn, pxSource.mColours);
    if (pxFilter.contains(QLatin1String("html"))) {
        if (pxSource.mRowPicture)
            for (int tRow = 0; tRow < tTable.mDetails.size(); ++tRow)
                tTable.mDetails[tRow] +=
                    pxSource.mRowPicture(pxSource.mTree->model()->index(tRow, 0));
        const QString tHead = cxReport::mxDateLine(QDateTime::currentDateTime()) + pxSource.mHead;
        return cxReport::mxHtmlPage(pxSource.mTitle.toHtmlEscaped(), cxReport::mxHtmlRows(tTable),
                                    tHead, gProductName.toHtmlEscaped(),
                                    QString::fromUtf8(kbBuildSettings::ProductUrl));
    }
    if (pxFilter.contains(QLatin1String("csv"))) {
        const QChar tSeparator = pxFilter.contains(QLatin1String("tab")) ? QLatin1Char('\t')
                                                                         : QLatin1Char(',');
        return cxReport::mxCsv(tTable, tSeparator);
    }
    return QString();
}

void cxToolsGui::mxSaveReport(bool pxFullOrCompact)
{
    const sxReportSource tSource = mxReportSource(pxFullOrCompact);
    if (tSource.mTree == nullptr)
        return;
    if (tSource.mSubmit->text() == tr("Cancel") &&
        !cxFunctionsGui::mxConfirm(
            mMainWindow, tr("The tool is still in progress... \n\nYou should save the results when "
                            "they are fully complete. Are you sure you want to continue?")))
        return;

    QString tFilter;
    const QString tFileName = mxSaveFileDialog(
        tr("Save Report"), cxReport::mxProposedFileName(tSource.mTitle, QDateTime::currentDateTime()),
        tr("HTML file (*.html);;CSV tab delimited (*.csv);;CSV comma delimited (*.csv)"), &tFilter);
    if (tFileName.isEmpty())
        return;
    cxTextFile::mxWriteOrReport(mMainWindow, tFileName, mxReportText(tSource, tFilter));
}
