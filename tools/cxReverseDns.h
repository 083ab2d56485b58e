#pragma once
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QTimer>

#include "tools/sxReverseDnsResult.h"

class cxHostLookupPool;

// Translates one address (or the address of one name) into its host name and checks that the
// name leads back to the same address. Each step goes through the host lookup pool and has its
// own time limit, counted from when the pool starts the step's request (not while it waits in
// the pool's queue); the steps are recorded one by one and reported once, by mxSig_Result.
// Deletes itself after that report.
class cxReverseDns : public QObject
{
    Q_OBJECT
public:
    // Starts at once: the pool decides how many hosts are resolved at a time.
    cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool);

Q_SIGNALS:
    void mxSig_Result(QString pxHost, sxReverseDnsResult pxResult);

public Q_SLOTS:
    void mxStart();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxTimeout();
    void mxProcessResult(bool pxSuccessful = true);
    void mxOnLookupStarted(qint32 pxLookupId);

private:
    // Only the answer to the latest request counts; anything after the report is dropped.
    bool mxIsAwaited(const QHostInfo& pxQHostInfo) const;
    void mxRequest(qint32 pxRequestId); // waits for that request; its limit starts with it

    QString mHost;                 // entry as typed, address or name
    void mxStep(sxReverseDnsStep::eKind pxKind, const QString& pxName = QString(),
                const QString& pxAddress = QString(), bool pxIpv6 = false);

    sxReverseDnsResult mResult;    // the addresses and name so far, and the steps
    bool mPending = false;         // a pool request is outstanding
    QTimer mTimeoutTimer;          // limits each step
    qint32 mRequestId = 0;         // pool id of the latest request
    qint32 mTimeoutMs = 10000;     // limit of one step, ms
    cxHostLookupPool* mPool;
};
