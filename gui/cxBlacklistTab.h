#pragma once
#include "gui/cxToolTab.h"

#include <QList>
#include <QMultiMap>
#include <QPointer>

class cxDnsBlacklistHealth;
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
    // A check's report into the row of pxRowId; ignored when that row has gone with a newer run.
    void mxBlacklist_ResultsToGui(quint32 pxRowId, QString txErrorString,
                                  QStringList mxServers_WhereIsListed,
                                  QStringList mxServers_WhereIsNotListed,
                                  QStringList mxServers_NotConnected,
                                  QStringList pxHost_ResolvedIp_MxRec);
    void mxBlacklist_SetDefBlacklists();

private:
    void mxBlacklist_Cancel();
    QString mxBlacklist_Section(const QString& pxHeading, const QStringList& pxListed,
                                const QStringList& pxNotListed, const QStringList& pxOffline) const;
    void mxBlacklist_SetCounts(QStandardItem* pxFirstCell, const QStringList& pxCounts);

    cxHostLookupPool* mPool;
    QList<QPointer<cxToolCheckBase_DnsBlackList>> mBlacklist_Checks;   // running direct checks
    QList<QPointer<cxToolCheckBase_MxBlackListTest>> mBlacklist_MxTests; // running mail-server tests
    // The zones' RFC 5782 test points of the current run, asked once for all its checks.
    QPointer<cxDnsBlacklistHealth> mBlacklist_Health;
};
