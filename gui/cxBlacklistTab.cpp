#include "gui/cxBlacklistTab.h"

#include "app/kbGlobals.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxHostList.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolsGui.h"
#include "tools/cxDnsBlacklistCodes.h"
#include "tools/cxDnsBlacklistHealth.h"
#include "tools/cxDnsBlacklistTable.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"
#include "tools/cxToolCheckBase_MxBlackListTest.h"
#include "gui/cxWhoisPage.h"
#include "ui_cxQMainWindow.h"

#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace {
enum eBlacklistRole {
    eRole_ColourKey = Qt::UserRole + 4, // on the count cells: the report's colour of the cell
    eRole_Sections = Qt::UserRole + 5,  // mail-server mode: finished server sections (HTML)
    eRole_Servers = Qt::UserRole + 6    // mail-server mode: number of finished servers
};
const char* const kHourglassHeading = "<img src=:r/img/hourglass_12.png>&nbsp;";
} // namespace

cxBlacklistTab::cxBlacklistTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool)
    : cxToolTab(pxShared,
                {pxShared->mxForm()->uxTools_Blacklist_Tab,
                 pxShared->mxForm()->uxTools_Blacklist_QTreeView,
                 pxShared->mxForm()->uxTools_Blacklist_QTextBrowser,
                 pxShared->mxForm()->uxTools_Blacklist_QLineEdit,
                 pxShared->mxForm()->uxTools_Blacklist_SubmitBtn,
                 pxShared->mxForm()->uxTools_Blacklist_SaveReportBtn,
                 pxShared->mxForm()->uxTools_Blacklist_ListEditBtn,
                 pxShared->mxForm()->uxTools_Blacklist_CheckMailservers},
                "Blacklist", QT_TRANSLATE_NOOP("cxToolsGui", "Blacklist Lookup"),
                eFlag_PaneFollowsEnd),
      mDefaultBlacklists(cxDnsBlacklistTable::mxWellKnown()),
      mPool(pxPool)
{
}

void cxBlacklistTab::mxWire(QSettings& pxHistory)
{
    mxSetHeader({tr("Host"), tr("Listed"), tr("Offline"), tr("Not Listed")}, {0, 55, 55, 55});
    ui->uxTools_Blacklist_QTreeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(ui->uxTools_BlackList_Servers, &QLineEdit::returnPressed,
            ui->uxTools_Blacklist_SubmitBtn, &QPushButton::click, Qt::QueuedConnection);
    connect(ui->uxTools_Blacklist_Servers_ListEditBtn, &QPushButton::clicked, mShared,
            &cxToolsGui::mxOnListEditBtn);
    mShared->mxWatchFieldLength(ui->uxTools_BlackList_Servers);
    const QString tBlacklists =
        cxFormHistoryFile::mxText(pxHistory.value(QStringLiteral("Blacklist_Dnsbl")));
    if (tBlacklists.isEmpty())
        mxBlacklist_SetDefBlacklists();
    else
        ui->uxTools_BlackList_Servers->setText(tBlacklists);
    if (pxHistory.contains(QStringLiteral("Blacklist_CheckMx")))
        ui->uxTools_Blacklist_CheckMailservers->setChecked(
            pxHistory.value(QStringLiteral("Blacklist_CheckMx")).toBool());
    connect(ui->uxTools_Blacklist_Servers_DefaultListBtn, &QToolButton::clicked, this,
            &cxBlacklistTab::mxBlacklist_SetDefBlacklists);
}

void cxBlacklistTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    pxValues.append({QStringLiteral("Blacklist_Dnsbl"), ui->uxTools_BlackList_Servers->text()});
    pxValues.append({QStringLiteral("Blacklist_CheckMx"),
                     ui->uxTools_Blacklist_CheckMailservers->isChecked() ? QStringLiteral("true")
                                                                          : QStringLiteral("false")});
}

cxToolTab::sxReportSource cxBlacklistTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("DNS Blacklist Lookup Report");
    tSource.mDetails = pxFullOrCompact;
    tSource.mColours = true;
    return tSource;
}

void cxBlacklistTab::mxBlacklist_SetDefBlacklists()
{
    ui->uxTools_BlackList_Servers->setText(cxDnsBlacklistTable::mxDefaultZones(mDefaultBlacklists));
}

void cxBlacklistTab::mxBlacklist_Cancel()
{
    for (const QPointer<cxToolCheckBase_DnsBlackList>& tCheck : qAsConst(mBlacklist_Checks))
        if (tCheck)
            tCheck->mxCancel();
    for (const QPointer<cxToolCheckBase_MxBlackListTest>& tTest : qAsConst(mBlacklist_MxTests))
        if (tTest)
            tTest->mxCancel();
    mxMarkFinal(true, QModelIndex());
}

void cxBlacklistTab::mxBlacklist_Start(bool pxInitiatedFromMenu)
{
    if (mxIsRunning()) {
        mxBlacklist_Cancel();
        if (!pxInitiatedFromMenu)
            return;
    }

    const QStringList tHosts = cxHostList::mxParse(ui->uxTools_Blacklist_QLineEdit->text());
    const QStringList tZones = cxHostList::mxParse(ui->uxTools_BlackList_Servers->text());
    if (tHosts.isEmpty() || tZones.isEmpty()) {
        mxShowTooltip(tr("Please enter at least one DNS Blacklist Server."));
        return;
    }

    mBlacklist_Checks.clear();
    mBlacklist_MxTests.clear();
    if (mBlacklist_Health)
        mBlacklist_Health->deleteLater();
    // Read anew for every run: codes the user adds take effect without a restart.
    const auto tCodes = std::make_shared<const cxDnsBlacklistCodes>(cxDnsBlacklistCodes::mxLoad(
        QDir(gDataDirectory).filePath(QStringLiteral("dnsblcodes.dat"))));
    mBlacklist_Health = new cxDnsBlacklistHealth(this, tCodes, 10000, 1);
    const bool tMailServers = ui->uxTools_Blacklist_CheckMailservers->isChecked();
    const quint8 tMode = quint8(ui->uxTools_Blacklist_Mode->currentIndex());
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 4);
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        const QString tHost = tRows.at(tIndex)->text();
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        const auto tReport = [this, tRowId](QString pxError, QStringList pxListed,
                                            QStringList pxNotListed, QStringList pxOffline,
                                            QStringList pxInfo) {
            mxBlacklist_ResultsToGui(tRowId, pxError, pxListed, pxNotListed, pxOffline, pxInfo);
        };
        if (tMailServers) {
            auto* tTest = new cxToolCheckBase_MxBlackListTest(this, mPool, tHost, tZones, tMode);
            tTest->mHealth = mBlacklist_Health;
            tTest->mCodes = tCodes;
            mBlacklist_MxTests.append(tTest);
            connect(tTest, &cxToolCheckBase_MxBlackListTest::mxSig_Result, this, tReport);
            QTimer::singleShot(tIndex * 1000, tTest, &cxToolCheckBase_MxBlackListTest::mxStart);
        } else {
            auto* tCheck = new cxToolCheckBase_DnsBlackList(this, mPool, tHost, tZones,
                                                            10000, 1, tMode, true);
            tCheck->mDetailedReporting = true;
            tCheck->mHealth = mBlacklist_Health;
            tCheck->mCodes = tCodes;
            mBlacklist_Checks.append(tCheck);
            connect(tCheck, &cxToolCheckBase_DnsBlackList::mxSig_Result, this, tReport);
            QTimer::singleShot(tIndex * 1000, tCheck, &cxToolCheckBase_DnsBlackList::mxStart);
        }
    }
    mShared->mxAddToHistory(tHosts);
    mxJob()->mxStart(tRows.size());
}

QString cxBlacklistTab::mxBlacklist_Section(const QString& pxHeading, const QStringList& pxListed,
                                        const QStringList& pxNotListed,
                                        const QStringList& pxOffline) const
{
    const QList<QPair<const QStringList*, QString>> tLists{
        {&pxListed, QStringLiteral("<img src=:r/img/x_12.png> Listed")},
        {&pxOffline, QStringLiteral("<img src=:r/img/q_12.png> Offline")},
        {&pxNotListed, QStringLiteral("<img src=:r/img/ok_12.png> OK")}};
    QString tRows;
    for (const auto& tList : tLists) {
        for (const QString& tEntry : *tList.first) {
            // zone,ttl[,reason]: the reason is free text and may hold commas of its own
            const QString tZone = tEntry.section(QLatin1Char(','), 0, 0);
            const QString tReason = tEntry.section(QLatin1Char(','), 2);
            QString tZoneCell = tZone.toHtmlEscaped();
            QString tSite = QStringLiteral("N/A");
            const auto tKnown = mDefaultBlacklists.constFind(tZone);
            if (tKnown != mDefaultBlacklists.cend()) {
                tZoneCell = tKnown.value().value(1) + QStringLiteral(" (") + tZoneCell + QStringLiteral(")");
                tSite = QStringLiteral("http://") + tKnown.value().value(2) + QStringLiteral(" ");
            }
            tRows += QStringLiteral("<tr> <td>%1</td> <td>%2</td> <td>%3</td> <td>%4</td> </tr>")
                         .arg(tZoneCell, tList.second, tReason.toHtmlEscaped(), tSite);
        }
    }
    if (tRows.isEmpty())
        return QString();
    return QStringLiteral("%1 <TABLE cellspacing=0 cellpadding=6 border=1><tr><th bgcolor='gainsboro'>%2"
                          "</th><th bgcolor='gainsboro'>%3</th><th bgcolor='gainsboro'>%4</th><th "
                          "bgcolor='gainsboro'>%5</th></tr>%6</TABLE><br>")
        .arg(pxHeading, tr("Blacklist"), tr("Status"), tr("Reason"), tr("Blacklist Site"), tRows);
}

void cxBlacklistTab::mxBlacklist_SetCounts(QStandardItem* pxFirstCell, const QStringList& pxCounts)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Blacklist_QTreeView->model());
    const QIcon tIcons[] = {cxIconSet::mxIcons().x, cxIconSet::mxIcons().q, cxIconSet::mxIcons().ok};
    const int tColourKeys[] = {20, 3, 21};
    for (int tColumn = 1; tColumn <= 3; ++tColumn) {
        QStandardItem* tCell = tModel->item(pxFirstCell->row(), tColumn);
        tCell->setText(pxCounts.at(tColumn - 1));
        if (pxCounts.at(tColumn - 1) == QLatin1String("?"))
            continue;
        tCell->setIcon(tIcons[tColumn - 1]);
        tCell->setData(tColourKeys[tColumn - 1], eRole_ColourKey);
    }
}

void cxBlacklistTab::mxBlacklist_ResultsToGui(quint32 pxRowId, QString txErrorString, QStringList mxServers_WhereIsListed,
                                          QStringList mxServers_WhereIsNotListed,
                                          QStringList mxServers_NotConnected,
                                          QStringList pxHost_ResolvedIp_MxRec)
{
    const QStringList& tInfo = pxHost_ResolvedIp_MxRec;
    QTreeView* tTree = ui->uxTools_Blacklist_QTreeView;
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return; // the tree was cleared by a new run

    const QString tHostTitle = tInfo.value(1).isEmpty()
                                   ? tInfo.value(0)
                                   : tInfo.value(0) + QStringLiteral(" (") + tInfo.value(1) + QStringLiteral(")");
    const QString tTitle = ui->uxTools_Blacklist_CheckMailservers->isChecked()
                               ? tr("Result of DNS Blacklist Lookup for all %1's mailservers").arg(tInfo.value(0).toHtmlEscaped())
                               : tr("Result of DNS Blacklist Lookup for %1").arg(tHostTitle.toHtmlEscaped());
    QString tHead = mxDetailHead(tTitle, QString());

    QString tHeading;
    bool tBuildsSection = true;
    if (!tInfo.value(2).isEmpty()) {
        tHead += tr("MX records (mailservers) that will be tested: <br>%1<br><hr>").arg(tInfo.value(2));
        if (tInfo.value(3).isEmpty())
            tBuildsSection = false;
        else
            tHeading = tr("<p><img src=:r/img/hourglass_12.png>&nbsp; Blacklist Lookup for <b>%1</b> (%2)")
                           .arg(tInfo.value(3).toHtmlEscaped(), tInfo.value(4).toHtmlEscaped()) +
                       QStringLiteral("<p>");
    }
    const QString tDone = tFirst->data(eRole_Sections).toString();
    const QString tSection = tBuildsSection ? mxBlacklist_Section(tHeading, mxServers_WhereIsListed,
                                                                  mxServers_WhereIsNotListed,
                                                                  mxServers_NotConnected)
                                            : QString();
    QString tPage = tHead + tDone + tSection;
    QString tTail;

    const QModelIndex tIndex = tFirst->index();
    if (txErrorString == QLatin1String("@F")) {
        tFirst->setText(tHostTitle + QStringLiteral(" "));
        mxBlacklist_SetCounts(tFirst, {QString::number(mxServers_WhereIsListed.size()),
                                       QString::number(mxServers_NotConnected.size()),
                                       QString::number(mxServers_WhereIsNotListed.size())});
        tTail = tr("<p>--<br>Finished.");
        mxMarkFinal(false, tIndex);
    } else if (txErrorString == QLatin1String("@C") || txErrorString.startsWith(QLatin1String("@E"))) {
        const int tServer = tFirst->data(eRole_Servers).toInt() + 1;
        const QString tNumber = QString::number(tServer) + QStringLiteral(". ");
        QString tFinished = txErrorString == QLatin1String("@C")
                                ? tSection
                                : tHeading + txErrorString.mid(2).toHtmlEscaped();
        tFinished.replace(QLatin1String(kHourglassHeading), tNumber);
        tFirst->setData(tDone + tFinished, eRole_Sections);
        tFirst->setData(tServer, eRole_Servers);
    } else if (txErrorString.isEmpty()) {
        tTail = tr("<br><br>Querying the next blacklist server...");
    } else {
        tPage += txErrorString.toHtmlEscaped();
        mxBlacklist_SetCounts(tFirst, {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")});
        mxMarkFinal(false, tIndex);
    }

    tPage = cxWhoisPage::mxLinkify(tPage);
    tFirst->setData(tPage, eRole_DetailHead);
    tFirst->setData(tTail, eRole_DetailTail);
    QTextEdit* tPane = ui->uxTools_Blacklist_QTextBrowser;
    if (!tTree->selectionModel()->hasSelection()) {
        tTree->setCurrentIndex(tIndex);
    } else if (tTree->currentIndex() == tIndex) {
        tPane->setHtml(tPage + tTail);
        tPane->moveCursor(QTextCursor::End);
    }
}
