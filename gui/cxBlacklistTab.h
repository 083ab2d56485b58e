#pragma once
#include "gui/cxToolTab.h"

#include <QList>
#include <QMultiMap>
#include <QPointer>

class cxDnsAsker;
class cxDnsBlacklistCodes;
class cxDnsBlacklistHealth;
class QDnsMailExchangeRecord;
class QStandardItem;
struct sxBlacklistCheckReport;
struct sxBlacklistResolver;
struct sxBlacklistZoneResult;
class cxHostLookupPool;
class cxToolCheckBase_DnsBlackList;
class cxToolCheckBase_MxBlackListTest;

// The Blacklist Lookup tab: one DNS blacklist check (or mail-server test) per host, its
// progress and final reports into the host's row.
class cxBlacklistTab : public cxToolTab
{
    Q_OBJECT
public:
    // pxPool resolves the hosts and the zones' names.
    cxBlacklistTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool);

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxBlacklist_Start(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;

    // zone -> [default flag, display name, website(, specific page)], in zone order
    const QMultiMap<QString, QStringList> mDefaultBlacklists;

public Q_SLOTS:
    void mxBlacklist_Start(bool pxInitiatedFromMenu = false);
    void mxBlacklist_SetDefBlacklists();

private:
    void mxBlacklist_Cancel();
    // The reports of the checks and mail-server tests, each into the row of pxRowId; ignored
    // when that row has gone with a newer run.
    void mxBlacklist_OnCheck(quint32 pxRowId, const sxBlacklistCheckReport& pxReport, bool pxFinal);
    void mxBlacklist_OnFailed(quint32 pxRowId, const QString& pxError);
    void mxBlacklist_OnMailServers(quint32 pxRowId, const QList<QDnsMailExchangeRecord>& pxRecords);
    void mxBlacklist_OnServer(quint32 pxRowId, const sxBlacklistCheckReport& pxServer, bool pxFinal);
    void mxBlacklist_OnServerFailed(quint32 pxRowId, const sxBlacklistCheckReport& pxServer,
                                    const QString& pxError);
    void mxBlacklist_OnMailServersFinished(quint32 pxRowId, const QList<sxBlacklistZoneResult>& pxResults);
    // Connects the reports of a check or test to the row of pxRowId.
    void mxBlacklist_Connect(cxToolCheckBase_DnsBlackList* pxCheck, quint32 pxRowId);
    void mxBlacklist_Connect(cxToolCheckBase_MxBlackListTest* pxTest, quint32 pxRowId);
    static QString mxBlacklist_HostTitle(const sxBlacklistCheckReport& pxReport);
    // Names a public resolver that some of pxZones are known to refuse, before the run starts;
    // true when it did (the run then starts at the next press with the same choice).
    bool mxNamesPublicResolver(const sxBlacklistResolver& pxResolver, const QStringList& pxZones,
                               const cxDnsBlacklistCodes& pxCodes);
    // A mail server's heading: numbered when its check is done, else the in-progress icon.
    static QString mxBlacklist_ServerHeading(const QStandardItem* pxFirst, const sxBlacklistCheckReport& pxServer,
                                             bool pxDone);
    // The row's page: its head (title, warning, MX table), then pxBody; the tail after it.
    void mxBlacklist_Show(QStandardItem* pxFirst, const QString& pxTitle, const QString& pxBody,
                          const QString& pxTail);
    // The host is finished: its counts (or "?" without results) and its text pxText.
    void mxBlacklist_Finish(QStandardItem* pxFirst, const QString& pxText,
                            const QList<sxBlacklistZoneResult>* pxResults);

    cxHostLookupPool* mPool;
    QList<QPointer<cxToolCheckBase_DnsBlackList>> mBlacklist_Checks;   // running direct checks
    QList<QPointer<cxToolCheckBase_MxBlackListTest>> mBlacklist_MxTests; // running mail-server tests
    // The zones' RFC 5782 test points of the current run, asked once for all its checks.
    QPointer<cxDnsBlacklistHealth> mBlacklist_Health;
    // Asks a resolver the user named, for every run of the tab.
    cxDnsAsker* mBlacklist_Asker = nullptr;
    // The public resolver and zones last named before a run: asked again alike, the run starts.
    QString mBlacklist_PublicNamed;
};
