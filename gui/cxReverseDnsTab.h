#pragma once
#include "gui/cxToolTab.h"

class cxDnsAsker;
class cxHostLookupPool;

// The Reverse DNS tab: one engine per entry, all started at once (the lookup pool bounds how many
// ask together); each reports once.
class cxReverseDnsTab : public cxToolTab
{
    Q_OBJECT
public:
    // pxPool resolves the entries' names and addresses.
    cxReverseDnsTab(cxToolsGui* pxShared, cxHostLookupPool* pxPool);

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxReverseDns_Query(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;

public Q_SLOTS:
    void mxReverseDns_Query();
    // Called once by each engine; ignored when its row has gone with a newer run.
    void mxReverseDns_ResultsToGui(quint32 pxRowId, QString pxHost, QString pxHostIp,
                                   QString pxHostName, QString pxHostNameIp, QString pxFinalResult);

private:
    cxHostLookupPool* mPool;
    // Asks a server the user named, for every run of the tab.
    cxDnsAsker* mAsker = nullptr;
};
