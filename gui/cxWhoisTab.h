#pragma once
#include "gui/cxToolTab.h"

#include <QList>
#include <QPointer>

class cxHostLookupPool;
class cxWhois;
struct sxWhoisResult;

// The Domain Whois or the IP Whois tab, one tool in two modes: one cxWhois query per entry,
// its result into the entry's row; Submit cancels a running run.
class cxWhoisTab : public cxToolTab
{
    Q_OBJECT
public:
    // pxDomainMode: the Domain Whois tab, else the IP Whois tab. pxPool resolves the servers.
    cxWhoisTab(cxToolsGui* pxShared, bool pxDomainMode, cxHostLookupPool* pxPool);

    void mxWire(QSettings& pxHistory) override;
    void mxSubmit() override { mxWhoisQuery(QString(), mDomainMode); }
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;

public Q_SLOTS:
    void mxWhoisQuery(QString pxHost, bool pxDomainOrIp);
    void mxWhoisDomain_DblClick(QModelIndex pxQModelIndex);
    // Called once by each query; ignored when its row has gone with a newer run.
    void mxWhoisResults_ToGui(quint32 pxRowId, const sxWhoisResult& pxResult);

private:
    // Ends every query of the run at once: their connections and look-ups go with them.
    void mxCancel();

    bool mDomainMode;
    cxHostLookupPool* mPool;
    QList<QPointer<cxWhois>> mQueries; // the run's queries still to report
};
