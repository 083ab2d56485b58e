#pragma once
#include "gui/cxToolTab.h"

// The DNS Lookup tab: one lookup engine per host, started a second apart; each reports once.
class cxDnsLookupTab : public cxToolTab
{
    Q_OBJECT
public:
    explicit cxDnsLookupTab(cxToolsGui* pxShared);

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxDnsLookup_Query(); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;

public Q_SLOTS:
    void mxDnsLookup_Query();
    // Called once by each lookup engine; ignored when its row has gone with a newer run.
    void mxDnsLookup_ResultsToGui(quint32 pxRowId, QString pxHost, QString QuickList,
                                  QString pxFinalResult);
};
