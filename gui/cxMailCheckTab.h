#pragma once
#include "gui/cxToolTab.h"

#include <QList>
#include <QPointer>

class cxMailCheck;
class cxMailQuestions;
struct sxMailCheckResult;

// The Mail Check tab: one check per domain (cxMailCheck), all at once, their questions asked
// once per run through the tab's cxMailQuestions; a row per domain with its verdict and count, and a
// hidden column per check with that check's verdict, which the reports carry.
class cxMailCheckTab : public cxToolTab
{
    Q_OBJECT
public:
    explicit cxMailCheckTab(cxToolsGui* pxShared);

    void mxWire(QSettings& pxHistory) override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    void mxSubmit() override;
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;

private:
    void mxCancel();
    void mxOnResult(quint32 pxRowId, const sxMailCheckResult& pxResult);

    cxMailQuestions* mDns;
    QList<QPointer<cxMailCheck>> mChecks; // of the current run
};
