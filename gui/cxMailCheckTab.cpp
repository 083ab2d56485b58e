/*
 * Runs a mail check for each domain the user lists and shows the outcomes as rows of a tree.
 * Submitting reads and tests the fields, builds the rows, makes one question object for the run
 * and one check per row, and only then starts the checks. Each result finds its row again by the
 * row's id, fills the cells and stores the page for the detail pane. Submitting while a run is
 * under way cancels it instead. The question object and the thread pool are shared by the run's
 * checks, which governs the order of the shutdown.
 */
#include "gui/cxMailCheckTab.h"

#include "gui/cxFormHistoryFile.h"
#include "gui/cxMailCheckPage.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolsGui.h"
#include "tools/cxMailCheck.h"
#include "tools/cxMailDns.h"
#include "tools/cxMailFindings.h"
#include "tools/cxResolvConf.h"

#include <QSettings>
#include <QStandardItemModel>
#include <QTreeView>

namespace {
constexpr int kFirstCheckColumn = 3; // after Domain, Verdict, Findings
constexpr int kWorkerThreads = 16;   // DNS checks under way at once, of all domains
constexpr int kQuestionLimitMs = 4000; // each DNS question's
// DANE's TLSA records are validated from the DNS Lookup tab's trust anchor (empty: the root's).
const char kTrustAnchorKey[] = "DnsLookup/TrustAnchorFile";
} // namespace

cxMailCheckTab::cxMailCheckTab(cxToolsGui* pxShared)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_MailCheck_Tab,
                                     tForm->uxTools_MailCheck_QTreeView,
                                     tForm->uxTools_MailCheck_QTextEdit,
                                     tForm->uxTools_MailCheck_QLineEdit,
                                     tForm->uxTools_MailCheck_SubmitBtn,
                                     tForm->uxTools_MailCheck_SaveReportBtn,
                                     tForm->uxTools_MailCheck_ListEditBtn,
                                     tForm->uxTools_MailCheck_OptionsBox};
                },
                "MailCheck", QT_TRANSLATE_NOOP("cxToolsGui", "Mail Check"), 0)
{
    mWorkers.setMaxThreadCount(kWorkerThreads);
}

cxMailCheckTab::~cxMailCheckTab()
{
    // The workers' questions are bounded by their time limit; those not begun fail at once.
    if (mRun)
        mRun->mxCancel();
    // Drops the work that has not begun, then waits for the rest. The wait has to happen here:
    // members are destroyed in reverse order, mRun before mWorkers, so the pool's own destructor
    // would wait only after the questions had gone.
    mWorkers.clear();
    mWorkers.waitForDone();
}

QList<QPair<QString, QLineEdit*>> cxMailCheckTab::mxRememberedFields() const
{
    // mxWire reads and mxStoreHistory writes through this one list, so a field added here is both
    // restored and saved. Changing a key loses what was stored under the old one.
    return {{QStringLiteral("MailCheck_DkimSelectors"), ui->uxTools_MailCheck_DkimSelectors_QLineEdit},
            {QStringLiteral("MailCheck_SenderIp"), ui->uxTools_MailCheck_SenderIp_QLineEdit},
            {QStringLiteral("MailCheck_MailFrom"), ui->uxTools_MailCheck_MailFrom_QLineEdit},
            {QStringLiteral("MailCheck_Helo"), ui->uxTools_MailCheck_Helo_QLineEdit}};
}

void cxMailCheckTab::mxWire(QSettings& pxHistory)
{
    // A field never stored keeps the form's text ("postmaster").
    for (const auto& tField : mxRememberedFields())
        if (pxHistory.contains(tField.first))
            tField.second->setText(cxFormHistoryFile::mxText(pxHistory.value(tField.first)));
    // The fixed titles must number kFirstCheckColumn, because mxOnResult counts the check columns
    // from there.
    QStringList tHeader{tr("Domain"), tr("Verdict"), tr("Findings")};
    tHeader << cxMailFindings::mxChecks();
    mxSetHeader(tHeader, {170, 120, 60});
    // The check columns are hidden, not left out: mxOnResult fills them like the others.
    for (int tColumn = kFirstCheckColumn; tColumn < tHeader.size(); ++tColumn)
        mxWidgets().mTree->setColumnHidden(tColumn, true);
}

void cxMailCheckTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    for (const auto& tField : mxRememberedFields())
        pxValues.append({tField.first, tField.second->text()});
}

cxToolTab::sxReportSource cxMailCheckTab::mxReportSource(bool pxFullOrCompact) const
{
    sxReportSource tSource;
    tSource.mTitle = tr("Mail Check Report");
    tSource.mDetails = pxFullOrCompact;
    return tSource;
}

void cxMailCheckTab::mxCancel()
{
    // mxSubmit calls this only while a run is under way, so mRun is set. The questions are
    // cancelled first, then the checks are deleted so that they send no more results, and last the
    // rows still open are marked. A check that is already gone left a null pointer, which delete
    // accepts.
    mRun->mxCancel();
    for (const QPointer<cxMailCheck>& tCheck : qAsConst(mChecks))
        delete tCheck.data();
    mChecks.clear();
    mxMarkFinal(true, QModelIndex());
}

void cxMailCheckTab::mxSubmit()
{
    if (mxIsRunning()) {
        mxCancel();
        return;
    }
    const QStringList tDomains = mxReadHostList();
    if (tDomains.isEmpty())
        return;
    sxMailCheckRequest tRequest;
    const QString tSenderIp = ui->uxTools_MailCheck_SenderIp_QLineEdit->text().trimmed();
    // The condition also stores the parsed address in the request; an empty field leaves it unset.
    // Like the test for domains, it comes before mxBuildRows, so a mistyped address does not cost
    // the user the results on show.
    if (!tSenderIp.isEmpty() && !tRequest.mSender.mIp.setAddress(tSenderIp)) {
        mxShowTooltip(tr("The sender IP \"%1\" is not an IPv4 or IPv6 address.").arg(tSenderIp));
        return;
    }
    tRequest.mSender.mLocalPart = ui->uxTools_MailCheck_MailFrom_QLineEdit->text().trimmed();
    tRequest.mSender.mHelo = ui->uxTools_MailCheck_Helo_QLineEdit->text().trimmed();
    const QList<QStandardItem*> tRows = mxBuildRows(tDomains, kFirstCheckColumn + cxMailFindings::mxChecks().size());
    sxDnsQuestion tServer;
    tServer.mServerAddress = cxResolvConf::mxSystemNameServer();
    tServer.mServerName = tServer.mServerAddress;
    tServer.mTimeoutMs = kQuestionLimitMs;
    const QSettings tConf(cxFormHistoryFile::mxReadablePath(mShared->mxFormHistoryPath()), QSettings::IniFormat);
    // A new object for each run, so the questions are asked afresh and a changed trust anchor
    // takes effect with the next submit.
    mRun = std::make_unique<cxMailDns>(tServer, cxFormHistoryFile::mxText(tConf.value(QLatin1String(kTrustAnchorKey))));
    // Blank entries are dropped: "a, ,b" gives the selectors "a" and "b", and an empty field gives
    // none.
    for (const QString& tSelector : ui->uxTools_MailCheck_DkimSelectors_QLineEdit->text().split(QLatin1Char(',')))
        if (!tSelector.trimmed().isEmpty())
            tRequest.mDkimSelectors << tSelector.trimmed();
    mChecks.clear();
    for (QStandardItem* tRow : tRows) {
        const quint32 tRowId = tRow->data(eRole_Id).toUInt();
        // Only the domain changes from one check to the next; the sender and the selectors are the
        // same for the whole run.
        tRequest.mDomain = tRow->text();
        auto* tCheck = new cxMailCheck(this, tRequest, *mRun, &mWorkers);
        // Captures the row's id and not its item, because the item may have been deleted by the
        // time the result comes.
        connect(tCheck, &cxMailCheck::mxSig_Result, this,
                [this, tRowId](const sxMailCheckResult& pxResult) { mxOnResult(tRowId, pxResult); });
        mChecks.append(tCheck);
    }
    mShared->mxAddToHistory(tDomains);
    // The job must be running with its number of rows before a check starts, so that even an
    // immediate result is counted.
    mxJob()->mxStart(tRows.size());
    for (const QPointer<cxMailCheck>& tCheck : qAsConst(mChecks))
        tCheck->mxStart();
}

void cxMailCheckTab::mxOnResult(quint32 pxRowId, const sxMailCheckResult& pxResult)
{
    QStandardItem* tFirst = mxRowOfId(pxRowId);
    if (!tFirst)
        return; // the rows belong to a newer run
    auto* tModel = qobject_cast<QStandardItemModel*>(mxWidgets().mTree->model());
    const int tRow = tFirst->row();
    // The domain is escaped here, whereas the page is finished markup and must not be escaped
    // again.
    tFirst->setData(mxDetailHead(tr("Mail Check of %1").arg(pxResult.mDomain.toHtmlEscaped()),
                                 cxMailCheckPage::mxPage(pxResult)),
                    eRole_DetailHead);
    tModel->item(tRow, 1)->setText(cxMailCheckPage::mxVerdictCell(pxResult));
    // With an error the count and the check columns stay empty, so that a failed check does not
    // read as one with 0 findings.
    tModel->item(tRow, 2)->setText(pxResult.mError.isEmpty() ? QString::number(cxMailFindings::mxCount(pxResult.mFindings))
                                                             : QString());
    const QStringList& tChecks = cxMailFindings::mxChecks();
    // The header was built from this same list, so check 2 belongs in column 3 + 2 = 5.
    for (int tIndex = 0; tIndex < tChecks.size(); ++tIndex)
        tModel->item(tRow, kFirstCheckColumn + tIndex)
            ->setText(pxResult.mError.isEmpty()
                          ? cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(
                                cxMailFindings::mxOfCheck(pxResult.mFindings, tChecks.at(tIndex))))
                          : QString());
    // Ends this one row; mxCancel passes true and no index to end those still open.
    mxMarkFinal(false, tFirst->index());
    mxShowRowResult(tFirst);
}
