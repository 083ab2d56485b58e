#pragma once
#include "gui/cxToolTab.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QThreadPool>

#include <memory>

class QLineEdit;
class cxMailCheck;
class cxMailDns;
struct sxMailCheckResult;

// The Mail Check tab: one check per domain (cxMailCheck), all at once, their DNS questions asked
// once per run through the run's cxMailDns, on the tab's worker threads; a row per domain with
// its verdict and count, and a hidden column per check with that check's verdict, which the
// reports carry.
class cxMailCheckTab : public cxToolTab
{
    Q_OBJECT
public:
    explicit cxMailCheckTab(cxToolsGui* pxShared);
    ~cxMailCheckTab() override;

    void mxWire(QSettings& pxHistory) override;
    void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const override;
    void mxSubmit() override;
    sxReportSource mxReportSource(bool pxFullOrCompact) const override;

private:
    // The fields kept in the form history, by key.
    QList<QPair<QString, QLineEdit*>> mxRememberedFields() const;
    void mxCancel();
    void mxOnResult(quint32 pxRowId, const sxMailCheckResult& pxResult);

    QThreadPool mWorkers;             // the DNS checks of every run
    std::unique_ptr<cxMailDns> mRun;  // the current run's questions; null before the first
    QList<QPointer<cxMailCheck>> mChecks; // of the current run
};
