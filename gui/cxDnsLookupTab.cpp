#include "gui/cxDnsLookupTab.h"

#include "dialogs/cxFunctionsGui.h"
#include "dns/cxDnsAsker.h"
#include "dns/cxDnsServerComparison.h"
#include "dns/cxDnsSystemServers.h"
#include "gui/cxDnsLookupPage.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "tools/cxDnsLookup.h"
#include "tools/cxDnsServerText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QSettings>
#include <QStandardItemModel>

cxDnsLookupTab::cxDnsLookupTab(cxToolsGui* pxShared)
    : cxToolTab(pxShared,
                [tForm = pxShared->mxForm()] {
                    return sxWidgets{tForm->uxTools_DnsLookup_Tab,
                                     tForm->uxTools_DnsLookup_QTreeView,
                                     tForm->uxTools_DnsLookup_QTextEdit,
                                     tForm->uxTools_DnsLookup_QLineEdit,
                                     tForm->uxTools_DnsLookup_SubmitBtn,
                                     tForm->uxTools_DnsLookup_SaveReportBtn,
                                     tForm->uxTools_DnsLookup_ListEditBtn,
                                     nullptr};
                },
                "DnsLookup", QT_TRANSLATE_NOOP("cxToolsGui", "DNS Lookup"), 0)
{
}

namespace {
const char kServerKey[] = "DnsLookup_Server";
const char kValidateKey[] = "DnsLookup_Validate";
const char kTrustAnchorKey[] = "DnsLookup/TrustAnchorFile"; // beside the form history
const char kTlsTrustKey[] = "DnsLookup/TlsTrustFile";       // likewise
const uint kFirstClientOnlyType = 10; // the record-type box's first code the toolkit cannot ask
} // namespace

void cxDnsLookupTab::mxWire(QSettings& pxHistory)
{
    const QString tServer = cxFormHistoryFile::mxText(pxHistory.value(QLatin1String(kServerKey)));
    ui->uxTools_DnsLookup_Server_QComboBox->setItemText(0, cxDnsServerText::mxSystemResolver());
    ui->uxTools_DnsLookup_Server_QComboBox->setItemText(1, cxDnsServerText::mxAllAuthoritative());
    if (!tServer.isEmpty())
        ui->uxTools_DnsLookup_Server_QComboBox->setCurrentText(tServer);
    ui->uxTools_DnsLookup_Validate_QCheckBox->setChecked(pxHistory.value(QLatin1String(kValidateKey)).toBool());
    const QSettings tConf(cxFormHistoryFile::mxReadablePath(mShared->mxFormHistoryPath()), QSettings::IniFormat);
    mTrustAnchorFile = cxFormHistoryFile::mxText(tConf.value(QLatin1String(kTrustAnchorKey)));
    mTlsTrustFile = cxFormHistoryFile::mxText(tConf.value(QLatin1String(kTlsTrustKey)));
    mxSetHeader({tr("Host Name"), tr("Result")}, {150, 200});
    const QStringList tRecordTypes = {tr("All"), QStringLiteral("A"), QStringLiteral("AAAA"),
                                      QStringLiteral("CNAME"), QStringLiteral("MX"),
                                      QStringLiteral("NS"), QStringLiteral("PTR"),
                                      QStringLiteral("SRV"), QStringLiteral("TXT"),
                                      QStringLiteral("SOA"), QStringLiteral("CAA"),
                                      QStringLiteral("DS"), QStringLiteral("DNSKEY"),
                                      QStringLiteral("TLSA"), QStringLiteral("HTTPS"),
                                      QStringLiteral("SVCB"), QStringLiteral("NAPTR")};
    // From kFirstClientOnlyType on, the system resolver's types are asked by the DNS client.
    const uint tRecordCodes[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int tIndex = 0; tIndex < tRecordTypes.size(); ++tIndex)
        ui->uxTools_DnsLookup_RecordsCombo->addItem(tRecordTypes.at(tIndex), tRecordCodes[tIndex]);
}

void cxDnsLookupTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    pxValues.append({QLatin1String(kServerKey), ui->uxTools_DnsLookup_Server_QComboBox->currentText()});
    pxValues.append({QLatin1String(kValidateKey), ui->uxTools_DnsLookup_Validate_QCheckBox->isChecked()
                                                      ? QStringLiteral("true")
                                                      : QStringLiteral("false")});
    if (!mTrustAnchorFile.isEmpty())
        pxValues.append({QLatin1String(kTrustAnchorKey), mTrustAnchorFile});
    if (!mTlsTrustFile.isEmpty())
        pxValues.append({QLatin1String(kTlsTrustKey), mTlsTrustFile});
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
    sxDnsServerChoice tServer;
    if (!cxDnsServerText::mxRead(ui->uxTools_DnsLookup_Server_QComboBox->currentText(), &tServer)) {
        cxFunctionsGui::mxError(mxWidgets().mTree->window(), tr("The server \"%1\" is no address. Give an address with an "
                                                   "optional port, tls://ADDRESS#NAME, an https:// address, or choose the system resolver or all authoritative servers.")
                                                    .arg(ui->uxTools_DnsLookup_Server_QComboBox->currentText()));
        return;
    }
    if (tServer.mMode == sxDnsServerChoice::eMode_SystemResolver
        && ui->uxTools_DnsLookup_RecordsCombo->currentData().toUInt() >= kFirstClientOnlyType) {
        // The system's own name servers, asked by the DNS client as the toolkit cannot.
        QString tError;
        const QList<sxDnsQuestion> tSystem = cxDnsSystemServers::mxQuestions(sxDnsQuestion(), &tError);
        if (tSystem.isEmpty()) {
            cxFunctionsGui::mxError(mxWidgets().mTree->window(), tError);
            return;
        }
        tServer.mMode = sxDnsServerChoice::eMode_Address;
        tServer.mAddress = tSystem.first().mServerAddress;
        tServer.mPort = tSystem.first().mPort;
    }
    const QList<QStandardItem*> tRows = mxBuildRows(tHosts, 2);
    if (tServer.mMode != sxDnsServerChoice::eMode_SystemResolver) {
        mServerRows.clear(); // answers of an earlier run find no row
        mAuthoritativeRows.clear();
        mxAsker()->mxNewRun();
        if (tServer.mMode == sxDnsServerChoice::eMode_AllAuthoritative)
            mxAskAuthoritative(tRows, mxAskedTypes());
        else
            mxAskServer(tRows, mxAskedTypes(), tServer);
        mShared->mxAddToHistory(tHosts);
        return;
    }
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

QStringList cxDnsLookupTab::mxAskedTypes() const
{
    // The combo box's items other than "All" are the type names.
    QComboBox* tTypes = ui->uxTools_DnsLookup_RecordsCombo;
    QStringList tAsked;
    for (int tIndex = 1; tIndex < tTypes->count(); ++tIndex)
        if (tTypes->currentIndex() == 0 || tTypes->currentIndex() == tIndex)
            tAsked << tTypes->itemText(tIndex);
    return tAsked;
}

cxDnsAsker* cxDnsLookupTab::mxAsker()
{
    if (!mAsker) {
        mAsker = new cxDnsAsker(this);
        connect(mAsker, &cxDnsAsker::mxSig_Answered, this, &cxDnsLookupTab::mxOnServerAnswer);
        connect(mAsker, &cxDnsAsker::mxSig_AuthoritativeAnswered, this, &cxDnsLookupTab::mxOnAuthoritativeAnswers);
    }
    return mAsker;
}

void cxDnsLookupTab::mxAskServer(const QList<QStandardItem*>& pxRows, const QStringList& pxTypes,
                                 const sxDnsServerChoice& pxServer)
{
    const bool tValidate = ui->uxTools_DnsLookup_Validate_QCheckBox->isChecked();
    for (QStandardItem* tRow : pxRows) {
        const quint32 tRowId = tRow->data(eRole_Id).toUInt();
        sxServerRow& tServerRow = mServerRows[tRowId];
        tServerRow.mHost = tRow->text();
        tServerRow.mMissing = pxTypes.size();
        for (int tIndex = 0; tIndex < pxTypes.size(); ++tIndex) {
            cxDnsServerPage::sxTypeAnswer tSlot;
            tSlot.mType = pxTypes.at(tIndex);
            tSlot.mValidated = tValidate;
            tServerRow.mAnswers << tSlot;
            sxDnsQuestion tQuestion;
            tQuestion.mServerName = ui->uxTools_DnsLookup_Server_QComboBox->currentText().trimmed();
            tQuestion.mServerAddress = pxServer.mAddress;
            tQuestion.mPort = pxServer.mPort;
            tQuestion.mTransport = pxServer.mMode == sxDnsServerChoice::eMode_Tls     ? sxDnsQuestion::Tls
                                   : pxServer.mMode == sxDnsServerChoice::eMode_Https ? sxDnsQuestion::Https
                                                                                      : sxDnsQuestion::Plain;
            tQuestion.mTlsName = pxServer.mTlsName;
            tQuestion.mUrl = pxServer.mUrl;
            tQuestion.mTrustFile = mTlsTrustFile;
            tQuestion.mName = tServerRow.mHost;
            tQuestion.mType = tSlot.mType;
            tQuestion.mDnssecOk = tValidate;
            mxAsker()->mxAsk(quint64(tRowId) << 16 | quint64(tIndex), tQuestion, tValidate, mTrustAnchorFile);
        }
    }
}

void cxDnsLookupTab::mxOnServerAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer,
                                      const sxDnssecVerdict& pxVerdict)
{
    const quint32 tRowId = quint32(pxId >> 16);
    const int tIndex = int(pxId & 0xffff);
    const auto tFound = mServerRows.find(tRowId);
    if (tFound == mServerRows.end() || tIndex >= tFound->mAnswers.size())
        return; // the rows belong to a newer run
    tFound->mAnswers[tIndex].mAnswer = pxAnswer;
    tFound->mAnswers[tIndex].mVerdict = pxVerdict;
    if (--tFound->mMissing > 0)
        return;
    const sxServerRow tDone = tFound.value();
    mServerRows.erase(tFound);
    const QStringList tProblems = cxDnsServerPage::mxProblems(tDone.mAnswers, false, {}, {});
    mxShowServerRow(tRowId, tDone.mHost,
                    tProblems.isEmpty() ? cxDnsServerPage::mxResultText(tDone.mAnswers)
                                        : cxDnsServerPage::mxProblemText(tProblems),
                    cxDnsServerPage::mxPage(tDone.mAnswers), tProblems);
}

void cxDnsLookupTab::mxAskAuthoritative(const QList<QStandardItem*>& pxRows, const QStringList& pxTypes)
{
    const bool tValidate = ui->uxTools_DnsLookup_Validate_QCheckBox->isChecked();
    for (QStandardItem* tRow : pxRows) {
        const quint32 tRowId = tRow->data(eRole_Id).toUInt();
        mAuthoritativeRows.insert(tRowId, tRow->text());
        sxDnsQuestion tQuestion;
        tQuestion.mName = tRow->text();
        tQuestion.mDnssecOk = tValidate;
        mxAsker()->mxAskAuthoritative(tRowId, tQuestion, pxTypes, tValidate, mTrustAnchorFile);
    }
}

void cxDnsLookupTab::mxOnAuthoritativeAnswers(quint64 pxId, const sxDnsAuthoritativeAnswers& pxAnswers)
{
    const quint32 tRowId = quint32(pxId);
    const QString tHost = mAuthoritativeRows.take(tRowId);
    if (tHost.isEmpty())
        return; // the rows belong to a newer run
    const QList<cxDnsServerPage::sxTypeAnswer> tSections = cxDnsServerPage::mxSections(pxAnswers);
    const QStringList tDifferences = cxDnsServerComparison::mxDifferences(pxAnswers);
    const QStringList tProblems = cxDnsServerPage::mxProblems(tSections, true, tDifferences, pxAnswers.mError);
    mxShowServerRow(tRowId, tHost,
                    tProblems.isEmpty() ? cxDnsServerPage::mxResultText(tSections)
                                        : cxDnsServerPage::mxProblemText(tProblems),
                    cxDnsServerPage::mxAuthoritativeHead(pxAnswers, tDifferences) + cxDnsServerPage::mxPage(tSections),
                    tProblems);
}

void cxDnsLookupTab::mxShowServerRow(quint32 pxRowId, const QString& pxHost, const QString& pxResult,
                                     const QString& pxPage, const QStringList& pxProblems)
{
    mxDnsLookup_ResultsToGui(pxRowId, pxHost, pxResult, pxPage);
    QStandardItem* tRow = mxRowOfId(pxRowId);
    if (tRow && !pxProblems.isEmpty())
        tRow->setIcon(cxIconSet::mxIcons().excl);
}
