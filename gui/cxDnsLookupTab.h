#pragma once
#include "gui/cxDnsServerPage.h"
#include "gui/cxToolTab.h"
#include "tools/sxDnsServerChoice.h"

#include <QHash>

class cxDnsAsker;

// The DNS Lookup tab: through the system resolver one lookup engine per host, started a second
// apart, each reporting once; through a chosen server one question per host and record type,
// asked by the tab's DNS client, the row shown once all its answers are in.
class cxDnsLookupTab : public cxToolTab
{
    Q_OBJECT
public:
    explicit cxDnsLookupTab(cxToolsGui* pxShared);

    void mxWire(QSettings& pxHistory) override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    void mxSubmit() override { mxDnsLookup_Query(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;

public Q_SLOTS:
    void mxDnsLookup_Query();
    // Called once by each lookup engine; ignored when its row has gone with a newer run.
    void mxDnsLookup_ResultsToGui(quint32 pxRowId, QString pxHost, QString QuickList,
                                  QString pxFinalResult);

private:
    // A row's answers from a chosen server, in the order of the types asked.
    struct sxServerRow
    {
        QString mHost;
        QList<cxDnsServerPage::sxTypeAnswer> mAnswers;
        int mMissing = 0; // answers not yet in
    };

    // The types the record-type box asks for: its items other than "All", or the one chosen.
    QStringList mxAskedTypes() const;
    cxDnsAsker* mxAsker();
    void mxAskServer(const QList<QStandardItem*>& pxRows, const QStringList& pxTypes,
                     const sxDnsServerChoice& pxServer);
    void mxOnServerAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer,
                          const sxDnssecVerdict& pxVerdict);
    void mxAskAuthoritative(const QList<QStandardItem*>& pxRows, const QStringList& pxTypes);
    void mxOnAuthoritativeAnswers(quint64 pxId, const sxDnsAuthoritativeAnswers& pxAnswers);
    // Shows a row answered by chosen servers; a row with problems gets the warning icon.
    void mxShowServerRow(quint32 pxRowId, const QString& pxHost, const QString& pxResult,
                         const QString& pxPage, const QStringList& pxProblems);

    cxDnsAsker* mAsker = nullptr;
    QHash<quint32, sxServerRow> mServerRows; // by row id, while answers are missing
    QHash<quint32, QString> mAuthoritativeRows; // hosts by row id, while answers are missing
    QString mTrustAnchorFile; // conf.dat's DnsLookup/TrustAnchorFile: empty for the root's key
    QString mTlsTrustFile;    // conf.dat's DnsLookup/TlsTrustFile: PEM certificates trusted beside the system's
};
