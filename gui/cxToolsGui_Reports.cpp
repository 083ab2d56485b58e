#include "gui/cxToolsGui.h"

#include "app/kbGlobals.h"
#include "dialogs/cxTextFile.h"
#include "gui/cxFunctionsGui.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxReport.h"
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
    const QWidget* tPage = ui->uxTools_TabWidget->currentWidget();
    sxReportSource tSource;
    tSource.mDetails = pxFullOrCompact;
    if (tPage == ui->uxTools_Ping_Tab) {
        tSource.mTree = ui->uxTools_Ping_QTreeView;
        tSource.mSubmit = ui->uxTools_Ping_SubmitBtn;
        tSource.mTitle = tr("Ping Report");
        tSource.mHead =
            tr("<b>Options</b>: Rounds: %1, Reply Timeout: %2, Time Between Rounds: %3, Bytes: %4 <p>")
                .arg(ui->uxTools_Ping_RetriesField->text(), ui->uxTools_Ping_ReplyTimeoutField->text(),
                     ui->uxTools_Ping_TimeBetweenRetriesField->text(),
                     ui->uxTools_Ping_BytesField->text());
    } else if (tPage == ui->uxTools_Trace_Tab) {
        const QString tHost = ui->uxTools_Trace_HostQLineEdit->text();
        tSource.mTree = ui->uxTools_Trace_QTreeView;
        tSource.mSubmit = ui->uxTools_Trace_SubmitBtn;
        tSource.mTitle = tr("Traceroute Report for ") + tHost;
        tSource.mHead = tr("<b>Host: </b>") + tHost.toHtmlEscaped() + QStringLiteral("<p>");
        tSource.mDetails = false;
    } else if (tPage == ui->uxTools_DnsLookup_Tab) {
        tSource.mTree = ui->uxTools_DnsLookup_QTreeView;
        tSource.mSubmit = ui->uxTools_DnsLookup_SubmitBtn;
        tSource.mTitle = tr("DNS Lookup Report");
        // The details hold everything the "Result" column sums up.
        tSource.mLeftOutColumn = pxFullOrCompact ? 1 : -1;
    } else if (tPage == ui->uxTools_ReverseDns_Tab) {
        tSource.mTree = ui->uxTools_ReverseDns_QTreeView;
        tSource.mSubmit = ui->uxTools_ReverseDns_SubmitBtn;
        tSource.mTitle = tr("Reverse DNS Report");
    } else if (tPage == ui->uxTools_WhoisIp_Tab) {
        tSource.mTree = ui->uxTools_WhoisIp_QTreeView;
        tSource.mSubmit = ui->uxTools_WhoisIp_SubmitBtn;
        tSource.mTitle = tr("IP Whois Report");
    } else if (tPage == ui->uxTools_WhoisDomain_Tab) {
        tSource.mTree = ui->uxTools_WhoisDomain_QTreeView;
        tSource.mSubmit = ui->uxTools_WhoisDomain_SubmitBtn;
        tSource.mTitle = tr("Domain Whois Report");
    } else if (tPage == ui->uxTools_PortScan_Tab) {
        tSource.mTree = ui->uxTools_PortScan_QTreeView;
        tSource.mSubmit = ui->uxTools_PortScan_SubmitBtn;
        tSource.mTitle = tr("Port Scan Report");
        tSource.mDetails = true; // the tree holds only the host; the ports are in the details
    } else if (tPage == ui->uxTools_Blacklist_Tab) {
        tSource.mTree = ui->uxTools_Blacklist_QTreeView;
        tSource.mSubmit = ui->uxTools_Blacklist_SubmitBtn;
        tSource.mTitle = tr("DNS Blacklist Lookup Report");
        tSource.mColours = true;
    }
    return tSource;
}

QString cxToolsGui::mxReportText(const sxReportSource& pxSource, const QString& pxFilter) const
{
    const sxReportTable tTable = cxReport::mxTableFromModel(
        pxSource.mTree->model(), pxSource.mDetails, pxSource.mLeftOutColumn, pxSource.mColours);
    if (pxFilter.contains(QLatin1String("html"))) {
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
