/*
 * Runs the blacklist lookup for a list of hosts, showing each host as a tree row with three counts
 * and an HTML page. mxBlacklist_Start reads the form, builds the rows and starts one check per
 * row, either a direct check or a mail-server test. Their signals come back with the row's id to
 * the mxBlacklist_On handlers, which redraw the page through mxBlacklist_Show and close the row
 * through mxBlacklist_Finish. What a row gathers between signals is kept in the item roles of its
 * first cell. The checks of a run share one code table, one resolver choice and one health object.
 */
#include "gui/cxBlacklistTab.h"

#include "dialogs/cxHostRanges.h"
#include "dns/cxDnsAsker.h"
#include "gui/cxBlacklistPage.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxHostList.h"
#include "gui/cxIconSet.h"
#include "gui/cxListFields.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxToolsGui.h"
#include "gui/cxWhoisPage.h"
#include "process/sxAppContext.h"
#include "tools/cxDnsBlacklistCodes.h"
#include "tools/cxDnsBlacklistHealth.h"
#include "tools/cxDnsBlacklistTable.h"
#include "tools/cxPublicResolvers.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"
#include "tools/cxToolCheckBase_MxBlackListTest.h"

#include <QDir>
#include <QHostAddress>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace {
// Values kept on the tree's items. Each number must differ from the other roles set on the same
// item, such as eRole_Id and eRole_Host, or one value would overwrite the other.
enum eBlacklistRole {
    eRole_ColourKey = Qt::UserRole + 4, // on the count cells: the report's colour of the cell
    eRole_Sections = Qt::UserRole + 5,  // mail-server mode: finished server sections (HTML)
    eRole_Servers = Qt::UserRole + 6,   // mail-server mode: number of finished servers
    eRole_MxTable = Qt::UserRole + 7,   // mail-server mode: the MX table (HTML)
    eRole_Rewritten = Qt::UserRole + 8, // bool: an answer for the row came from a rewriting resolver
    eRole_MailServers = Qt::UserRole + 9 // bool: the row tests the host's mail servers
};
// Shared by mxWire, which reads the choice, and mxStoreHistory, which writes it, so that both use
// the same key.
const char kResolverKey[] = "Blacklist_Resolver";
} // namespace

// The default zones are loaded once here and stay for the life of the tab: cxBlacklistPage only
// refers to them. The pool is handed on to each check.
cxBlacklistTab::cxBlacklistTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_Blacklist_Tab,
                                     tForm->uxTools_Blacklist_QTreeView,
                                     tForm->uxTools_Blacklist_QTextBrowser,
                                     tForm->uxTools_Blacklist_QLineEdit,
                                     tForm->uxTools_Blacklist_SubmitBtn,
                                     tForm->uxTools_Blacklist_SaveReportBtn,
                                     tForm->uxTools_Blacklist_ListEditBtn,
                                     tForm->uxTools_Blacklist_CheckMailservers};
                },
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
    const QString tCountTips[] = {
        tr("Zone results that list the host: one per blacklist and address checked"),
        tr("Zone results without a usable answer: one per blacklist and address checked"),
        tr("Zone results that do not list the host: one per blacklist and address checked")};
    // Tip 0 belongs to column 1: the host column has no tip, hence the shift by one.
    for (int tColumn = 1; tColumn <= 3; ++tColumn)
        ui->uxTools_Blacklist_QTreeView->model()->setHeaderData(tColumn, Qt::Horizontal, tCountTips[tColumn - 1],
                                                                Qt::ToolTipRole);
    // Queued, so the click runs from the event loop after the key press has been dealt with, not
    // in the middle of it.
    connect(ui->uxTools_BlackList_Servers, &QLineEdit::returnPressed,
            ui->uxTools_Blacklist_SubmitBtn, &QPushButton::click, Qt::QueuedConnection);
    connect(ui->uxTools_Blacklist_Servers_ListEditBtn, &QPushButton::clicked, mShared->mxListFields(),
            &cxListFields::mxOnListEditBtn);
    mShared->mxListFields()->mxWatchFieldLength(ui->uxTools_BlackList_Servers);
    const QString tBlacklists =
        cxFormHistoryFile::mxText(pxHistory.value(QStringLiteral("Blacklist_Dnsbl")));
    // An empty list is treated like a missing one: a user who clears the field and restarts finds
    // the default zones again.
    if (tBlacklists.isEmpty())
        mxBlacklist_SetDefBlacklists();
    else
        ui->uxTools_BlackList_Servers->setText(tBlacklists);
    // Without a stored value the box keeps the state the form gave it; reading a missing key would
    // give false and clear it.
    if (pxHistory.contains(QStringLiteral("Blacklist_CheckMx")))
        ui->uxTools_Blacklist_CheckMailservers->setChecked(
            pxHistory.value(QStringLiteral("Blacklist_CheckMx")).toBool());
    connect(ui->uxTools_Blacklist_Servers_DefaultListBtn, &QToolButton::clicked, this,
            &cxBlacklistTab::mxBlacklist_SetDefBlacklists);
    mxWireResolver(ui->uxTools_Blacklist_Resolver_QComboBox, pxHistory, kResolverKey);
}

// The keys must match those read in mxWire. The check box is written as "true" or "false", which
// QVariant's toBool reads back.
void cxBlacklistTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    pxValues.append({QStringLiteral("Blacklist_Dnsbl"), ui->uxTools_BlackList_Servers->text()});
    pxValues.append({QStringLiteral("Blacklist_CheckMx"),
                     ui->uxTools_Blacklist_CheckMailservers->isChecked() ? QStringLiteral("true")
                                                                          : QStringLiteral("false")});
    pxValues.append({QLatin1String(kResolverKey), ui->uxTools_Blacklist_Resolver_QComboBox->currentText()});
}

cxToolTab::sxReportSource cxBlacklistTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("DNS Blacklist Lookup Report");
    tSource.mDetails = pxFullOrCompact;
    tSource.mColours = true;
    return tSource;
}

// Replaces whatever the field holds, including zones the user typed. It serves both the button and
// a first start without a stored list.
void cxBlacklistTab::mxBlacklist_SetDefBlacklists()
{
    ui->uxTools_BlackList_Servers->setText(cxDnsBlacklistTable::mxDefaultZones(mDefaultBlacklists));
}

// Stops the checks of both kinds, since a run may mix them. The pointers are QPointers, which turn
// null when a check is deleted, so finished checks that are gone are skipped. The invalid index
// stands for no single row; a row that ends by itself passes its own index in mxBlacklist_Finish.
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
    // During a run the button means stop and ends here. A start from the menu cancels the old run
    // and goes on with the new one.
    if (mxIsRunning()) {
        mxBlacklist_Cancel();
        if (!pxInitiatedFromMenu)
            return;
    }

    const quint8 tMode = quint8(ui->uxTools_Blacklist_Mode->currentIndex());
    const QStringList tTyped = cxHostList::mxParse(ui->uxTools_Blacklist_QLineEdit->text());
    const QStringList tZones = cxHostList::mxParse(ui->uxTools_BlackList_Servers->text());
    if (tTyped.isEmpty() || tZones.isEmpty()) {
        mxShowTooltip(tr("Please enter at least one DNS Blacklist Server."));
        return;
    }
    // Blocks and ranges stand for addresses, which only the IP mode asks about.
    const cxHostRanges::sxExpanded tExpanded =
        tMode == 0 ? cxHostRanges::mxExpand(tTyped) : cxHostRanges::sxExpanded{tTyped, QString()};
    // The checks down to the public resolver question return before the old lists and rows are
    // touched, so a refused start leaves the last results on screen.
    if (!tExpanded.mNotice.isEmpty()) {
        mxShowTooltip(tExpanded.mNotice);
        return;
    }
    const QStringList& tHosts = tExpanded.mHosts;
    sxBlacklistResolver tResolver;
    if (!mxReadResolver(ui->uxTools_Blacklist_Resolver_QComboBox, &tResolver.mChoice))
        return;
    // Read anew for every run: codes the user adds take effect without a restart.
    const auto tCodes = std::make_shared<const cxDnsBlacklistCodes>(cxDnsBlacklistCodes::mxLoad(
        QDir(gApp.mDataDirectory).filePath(QStringLiteral("dnsblcodes.dat"))));
    if (mxNamesPublicResolver(tResolver, tZones, *tCodes))
        return;
    // Only a chosen resolver needs a name and an asker. The asker is made at first use, belongs to
    // the tab and is used again by later runs.
    if (!tResolver.mxIsSystem()) {
        tResolver.mName = ui->uxTools_Blacklist_Resolver_QComboBox->currentText().trimmed();
        if (!mBlacklist_Asker)
            mBlacklist_Asker = new cxDnsAsker(this);
        tResolver.mAsker = mBlacklist_Asker;
    }

    // Clearing drops only the pointers and deletes no check.
    mBlacklist_Checks.clear();
    mBlacklist_MxTests.clear();
    // The old health object goes through deleteLater, that is, from the event loop and not in the
    // middle of this call. The new one starts without anything learned in the former run.
    if (mBlacklist_Health)
        mBlacklist_Health->deleteLater();
    mBlacklist_Health = new cxDnsBlacklistHealth(this, tCodes, tResolver, 10000, 1);
    const bool tMailServers = ui->uxTools_Blacklist_CheckMailservers->isChecked();
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 4);
    for (int tIndex = 0; tIndex < tRows.size(); ++tIndex) {
        const QString tHost = tRows.at(tIndex)->text();
        // The checks are tied to the row by this id rather than by the item's pointer, which would
        // dangle once a new run has cleared the tree.
        const quint32 tRowId = tRows.at(tIndex)->data(eRole_Id).toUInt();
        // An address has no mail servers: it is checked as itself.
        const bool tTestsMailServers = tMailServers && QHostAddress(tHost).isNull();
        tRows.at(tIndex)->setData(tTestsMailServers, eRole_MailServers);
        if (tTestsMailServers) {
            auto* tTest = new cxToolCheckBase_MxBlackListTest(this, mPool, tHost, tZones, tMode);
            // Health, codes and resolver are set and the signals connected before mxStart, so that
            // nothing runs without them and no early signal is lost.
            tTest->mHealth = mBlacklist_Health;
            tTest->mCodes = tCodes;
            tTest->mResolver = tResolver;
            mBlacklist_MxTests.append(tTest);
            mxBlacklist_Connect(tTest, tRowId);
            tTest->mxStart();
        } else {
            // The 10000 and the 1 are the same values the health object got above; change them
            // together.
            auto* tCheck = new cxToolCheckBase_DnsBlackList(this, mPool, tHost, tZones,
                                                            10000, 1, tMode, true);
            tCheck->mDetailedReporting = true;
            tCheck->mHealth = mBlacklist_Health;
            tCheck->mCodes = tCodes;
            tCheck->mResolver = tResolver;
            mBlacklist_Checks.append(tCheck);
            mxBlacklist_Connect(tCheck, tRowId);
            tCheck->mxStart();
        }
    }
    mShared->mxAddToHistory(tTyped);
    // The job is given the number of rows: a host tested through several mail servers still counts
    // once.
    mxJob()->mxStart(tRows.size());
}

// Progress and finish share one handler and differ only in the last flag. The id is captured by
// value, and "this" as the context ends the connections when the tab is destroyed.
void cxBlacklistTab::mxBlacklist_Connect(cxToolCheckBase_DnsBlackList* pxCheck, quint32 pxRowId)
{
    connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Progress, this,
            [this, pxRowId](const sxBlacklistCheckReport& pxReport) { mxBlacklist_OnCheck(pxRowId, pxReport, false); });
    connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Finished, this,
            [this, pxRowId](const sxBlacklistCheckReport& pxReport) { mxBlacklist_OnCheck(pxRowId, pxReport, true); });
    connect(pxCheck, &cxToolCheckBase_DnsBlackList::mxSig_Failed, this,
            [this, pxRowId](const sxBlacklistCheckReport&, const QString& pxError) {
                mxBlacklist_OnFailed(pxRowId, pxError);
            });
}

// The server signals fill sections of the page, while only mxSig_Finished and mxSig_Failed close
// the row. A failed server therefore does not end the host's test.
void cxBlacklistTab::mxBlacklist_Connect(cxToolCheckBase_MxBlackListTest* pxTest, quint32 pxRowId)
{
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_MailServers, this,
            [this, pxRowId](const QString&, const QList<QDnsMailExchangeRecord>& pxRecords) {
                mxBlacklist_OnMailServers(pxRowId, pxRecords);
            });
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_ServerProgress, this,
            [this, pxRowId](const QString&, const sxBlacklistCheckReport& pxServer) {
                mxBlacklist_OnServer(pxRowId, pxServer, false);
            });
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_ServerFinished, this,
            [this, pxRowId](const QString&, const sxBlacklistCheckReport& pxServer) {
                mxBlacklist_OnServer(pxRowId, pxServer, true);
            });
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_ServerFailed, this,
            [this, pxRowId](const QString&, const sxBlacklistCheckReport& pxServer, const QString& pxError) {
                mxBlacklist_OnServerFailed(pxRowId, pxServer, pxError);
            });
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_Finished, this,
            [this, pxRowId](const QString&, const QList<sxBlacklistZoneResult>& pxResults) {
                mxBlacklist_OnMailServersFinished(pxRowId, pxResults);
            });
    connect(pxTest, &cxToolCheckBase_MxBlackListTest::mxSig_Failed, this,
            [this, pxRowId](const QString&, const QString& pxError) { mxBlacklist_OnFailed(pxRowId, pxError); });
}

// Returns true to hold the run back once, when the chosen address belongs to a known public
// operator and at least one of the zones refuses some resolvers. The same address and zones are
// not held back a second time in a row, which is how pressing Lookup again asks anyway.
bool cxBlacklistTab::mxNamesPublicResolver(const sxBlacklistResolver& pxResolver,
                                           const QStringList& pxZones, const cxDnsBlacklistCodes& pxCodes)
{
    const QString tOperator = cxPublicResolvers::mxOperator(pxResolver.mChoice.mAddress);
    QStringList tRefusing;
    for (const QString& tZone : pxZones)
        if (pxCodes.mxRefusesSomeResolvers(tZone))
            tRefusing << tZone;
    // The hosts are not part of the key, so other hosts with the same zones start at once. A
    // changed zone list or resolver asks again, and only the latest pair is remembered: going from
    // A to B and back to A asks a third time.
    const QString tNamed = pxResolver.mChoice.mAddress + QLatin1Char(' ') + pxZones.join(QLatin1Char(','));
    if (tOperator.isEmpty() || tRefusing.isEmpty() || mBlacklist_PublicNamed == tNamed)
        return false;
    mBlacklist_PublicNamed = tNamed;
    mxShowTooltip(tr("%1 is a public resolver (%2), which %3 does not answer: those lists would read Offline. "
                     "Choose your own resolver, or press Lookup again to ask anyway.")
                      .arg(pxResolver.mChoice.mAddress, tOperator, tRefusing.join(QStringLiteral(", "))));
    return true;
}

QString cxBlacklistTab::mxBlacklist_HostTitle(const sxBlacklistCheckReport& pxReport)
{
    return pxReport.addresses.isEmpty()
               ? pxReport.host
               : pxReport.host + QStringLiteral(" (") + pxReport.addresses.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Rebuilds the whole page of a row and shows it. pxTitle is plain text and is escaped here; pxBody
// and pxTail are HTML, so callers must escape foreign text in them first.
void cxBlacklistTab::mxBlacklist_Show(QStandardItem* pxFirst, const QString& pxTitle,
                                  const QString& pxBody, const QString& pxTail)
{
    const QString tWarning = pxFirst->data(eRole_Rewritten).toBool() ? cxBlacklistPage::mxRewrittenWarning()
                                                                     : QString();
    // A mail-server row takes its title from the stored host and ignores pxTitle, which is why its
    // handlers can pass an empty one.
    const QString tTitle =
        pxFirst->data(eRole_MailServers).toBool()
            ? tr("Result of DNS Blacklist Lookup for all %1's mailservers").arg(pxFirst->data(eRole_Host).toString().toHtmlEscaped())
            : tr("Result of DNS Blacklist Lookup for %1").arg(pxTitle.toHtmlEscaped());
    QString tMxPart;
    // The MX table is read from the row each time, so it stays on top of the page through all
    // later redraws.
    if (!pxFirst->data(eRole_MxTable).toString().isEmpty())
        tMxPart = tr("MX records (mailservers) that will be tested: <br>%1<br><hr>").arg(pxFirst->data(eRole_MxTable).toString());
    // Links are made over the finished HTML, which relies on the blanks that cxBlacklistPage puts
    // after addresses and cell texts. The tail is kept apart and gets no links.
    const QString tPage = cxWhoisPage::mxLinkify(mxDetailHead(tTitle, tWarning) + tMxPart + pxBody);
    pxFirst->setData(tPage, eRole_DetailHead);
    pxFirst->setData(pxTail, eRole_DetailTail);
    mxShowRowResult(pxFirst);
}

// Closes a row. A null pxResults means the lookup failed: the counts read "?" and the host's text
// stays. An empty list is not a failure and gives three zeros.
void cxBlacklistTab::mxBlacklist_Finish(QStandardItem* pxFirst, const QString& pxText,
                                    const QList<sxBlacklistZoneResult>* pxResults)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(ui->uxTools_Blacklist_QTreeView->model());
    // From here on the row's text may carry addresses, so the handlers take the host from
    // eRole_Host instead.
    if (pxResults)
        pxFirst->setText(pxText + QStringLiteral(" "));
    const cxBlacklistPage::sxCounts tCounts = cxBlacklistPage::mxCounts(pxResults ? *pxResults : QList<sxBlacklistZoneResult>());
    // The three arrays run in the order of columns 1 to 3: listed, offline, not listed. A change
    // of column order must change them all.
    const int tValues[] = {tCounts.listed, tCounts.offline, tCounts.notListed};
    const QIcon tIcons[] = {cxIconSet::mxIcons().x, cxIconSet::mxIcons().q, cxIconSet::mxIcons().ok};
    const int tColourKeys[] = {20, 3, 21};
    for (int tColumn = 1; tColumn <= 3; ++tColumn) {
        QStandardItem* tCell = tModel->item(pxFirst->row(), tColumn);
        if (!pxResults) {
            tCell->setText(QStringLiteral("?"));
            continue;
        }
        tCell->setText(QString::number(tValues[tColumn - 1]));
        // Stored as a number beside the text, because as text "10" would come before "9".
        tCell->setData(tValues[tColumn - 1], cxToolTreeModel::kSortKeyRole);
        // No list lists the host: nothing red.
        if (tColumn == 1 && tValues[0] == 0)
            continue;
        // Offline and Not Listed get their icon and colour even at 0.
        tCell->setIcon(tIcons[tColumn - 1]);
        tCell->setData(tColourKeys[tColumn - 1], eRole_ColourKey);
    }
    // Reached by failed and finished rows alike, after the cells are filled.
    mxMarkFinal(false, pxFirst->index());
}

// Handles both progress and the end of a direct check. The table is built from this report alone,
// so results missing from it would vanish from the page.
void cxBlacklistTab::mxBlacklist_OnCheck(quint32 pxRowId, const sxBlacklistCheckReport& pxReport, bool pxFinal)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return; // the tree was cleared by a new run
    // Only ever set to true, so the warning stays for the rest of the row's life. It must come
    // before mxBlacklist_Show, which reads it.
    if (cxBlacklistPage::mxRewritten(pxReport.results))
        tFirst->setData(true, eRole_Rewritten);
    const QString tTitle = mxBlacklist_HostTitle(pxReport);
    const QString tSection = cxBlacklistPage(mDefaultBlacklists).mxSection(QString(), pxReport.results);
    mxBlacklist_Show(tFirst, tTitle, tSection,
                     pxFinal ? tr("<p>--<br>Finished.") : tr("<br><br>Querying the next blacklist server..."));
    if (pxFinal)
        mxBlacklist_Finish(tFirst, tTitle, &pxReport.results);
}

// Serves both kinds of check. Sections of servers already finished stay above the error; a direct
// check has none, so its page shows the error alone.
void cxBlacklistTab::mxBlacklist_OnFailed(quint32 pxRowId, const QString& pxError)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return;
    const QString tHost = tFirst->data(eRole_Host).toString();
    mxBlacklist_Show(tFirst, tHost, tFirst->data(eRole_Sections).toString() + pxError.toHtmlEscaped(), QString());
    mxBlacklist_Finish(tFirst, tHost, nullptr);
}

void cxBlacklistTab::mxBlacklist_OnMailServers(quint32 pxRowId, const QList<QDnsMailExchangeRecord>& pxRecords)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return;
    // Stored before the redraw, since mxBlacklist_Show takes the table from the row. The body is
    // still empty, as no server has reported.
    tFirst->setData(cxBlacklistPage::mxMxTable(pxRecords), eRole_MxTable);
    mxBlacklist_Show(tFirst, QString(), QString(), QString());
}

// A finished server gets the next number, a running one an hourglass. With two servers finished
// the heading starts with "3. ", so it has to be made before the caller raises eRole_Servers.
QString cxBlacklistTab::mxBlacklist_ServerHeading(const QStandardItem* pxFirst, const sxBlacklistCheckReport& pxServer,
                                              bool pxDone)
{
    const QString tMark = pxDone ? QString::number(pxFirst->data(eRole_Servers).toInt() + 1) + QStringLiteral(". ")
                                 : QStringLiteral("<img src=:r/img/hourglass_12.png>&nbsp;");
    return QStringLiteral("<p>") + tMark
           + tr(" Blacklist Lookup for <b>%1</b> (%2)")
                 .arg(pxServer.host.toHtmlEscaped(), pxServer.addresses.join(QStringLiteral(", ")).toHtmlEscaped())
           + QStringLiteral("<p>");
}

// Shows one server's section below those already finished. An unfinished section is drawn but not
// stored, so the next report replaces it instead of adding a copy.
void cxBlacklistTab::mxBlacklist_OnServer(quint32 pxRowId, const sxBlacklistCheckReport& pxServer, bool pxFinal)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return;
    if (cxBlacklistPage::mxRewritten(pxServer.results))
        tFirst->setData(true, eRole_Rewritten);
    const QString tDone = tFirst->data(eRole_Sections).toString();
    const QString tSection = cxBlacklistPage(mDefaultBlacklists)
                                 .mxSection(mxBlacklist_ServerHeading(tFirst, pxServer, pxFinal), pxServer.results);
    if (pxFinal) {
        // Only a final report joins the stored sections. The count goes up after the heading was
        // made, ready for the next server.
        tFirst->setData(tDone + tSection, eRole_Sections);
        tFirst->setData(tFirst->data(eRole_Servers).toInt() + 1, eRole_Servers);
        mxBlacklist_Show(tFirst, QString(), tDone + tSection, QString());
        return;
    }
    mxBlacklist_Show(tFirst, QString(), tDone + tSection, tr("<br><br>Querying the next blacklist server..."));
}

// Puts the error where the table of zones would be and counts the server as done, so the numbering
// goes on. The row stays open for the servers that follow.
void cxBlacklistTab::mxBlacklist_OnServerFailed(quint32 pxRowId, const sxBlacklistCheckReport& pxServer,
                                                const QString& pxError)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return;
    const QString tDone = tFirst->data(eRole_Sections).toString() + mxBlacklist_ServerHeading(tFirst, pxServer, true)
                          + pxError.toHtmlEscaped();
    tFirst->setData(tDone, eRole_Sections);
    tFirst->setData(tFirst->data(eRole_Servers).toInt() + 1, eRole_Servers);
    mxBlacklist_Show(tFirst, QString(), tDone, QString());
}

// Ends a mail-server row. The page comes from the sections stored by the server handlers and the
// counts from pxResults, so the tables are not built a second time.
void cxBlacklistTab::mxBlacklist_OnMailServersFinished(quint32 pxRowId, const QList<sxBlacklistZoneResult>& pxResults)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return;
    mxBlacklist_Show(tFirst, QString(), tFirst->data(eRole_Sections).toString(), tr("<p>--<br>Finished."));
    mxBlacklist_Finish(tFirst, tFirst->data(eRole_Host).toString(), &pxResults);
}
