#pragma once
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QTimer>

#include "dns/sxDnsQuestion.h"
#include "dns/sxDnsServerAnswer.h"
#include "tools/sxReverseDnsResult.h"

class cxDnsAsker;
class cxHostLookupPool;
class QHostAddress;

// Translates one address (or the address of one name) into its host name and checks that the
// name leads back to the same address. Each step goes through the host lookup pool and has its
// own time limit, counted from when the pool starts the step's request (not while it waits in
// the pool's queue); the steps are recorded one by one and reported once, by mxSig_Result.
// Deletes itself after that report. With an asker, every step asks the server pxServer names
// instead (its A and AAAA records for a name, PTR for an address), within the same limit.
class cxReverseDns : public QObject
{
    Q_OBJECT
public:
    // Starts at once: the pool decides how many hosts are resolved at a time.
    // pxServer: the server's name as the user gave it, address and port; the rest is the run's.
    cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool,
                 cxDnsAsker* pxAsker = nullptr, const sxDnsQuestion& pxServer = sxDnsQuestion());

Q_SIGNALS:
    void mxSig_Result(QString pxHost, sxReverseDnsResult pxResult);

public Q_SLOTS:
    void mxStart();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxTimeout(const QString& pxReason = QString());
    void mxProcessResult(bool pxSuccessful = true);
    void mxOnLookupStarted(qint32 pxLookupId);

private:
    // The steps' outcomes, whichever resolver gave them; pxReason names the server's error.
    void mxNameAddresses(const QList<QHostAddress>& pxAddresses, const QString& pxReason);
    void mxReverseOutcome(sxReverseDnsStep::eKind pxKind, const QString& pxName, const QString& pxReason);
    void mxForwardAddresses(const QList<QHostAddress>& pxAddresses, const QString& pxReason);
    // The step's question, to the pool or the server.
    enum eAsk { eAsk_Name, eAsk_Reverse, eAsk_Forward };
    void mxAsk(eAsk pxAsk, const QString& pxName);
    void mxOnServerAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer);
    // Why the server gave nothing usable, for the page; empty when it answered.
    QString mxServerReason(const sxDnsServerAnswer& pxAnswer) const;
    // Only the answer to the latest request counts; anything after the report is dropped.
    bool mxIsAwaited(const QHostInfo& pxQHostInfo) const;
    void mxRequest(qint32 pxRequestId); // waits for that request; its limit starts with it

    QString mHost;                 // entry as typed, address or name
    void mxStep(sxReverseDnsStep::eKind pxKind, const QString& pxName = QString(),
                const QString& pxAddress = QString(), bool pxIpv6 = false,
                const QString& pxReason = QString());

    sxReverseDnsResult mResult;    // the addresses and name so far, and the steps
    bool mPending = false;         // a pool request is outstanding
    QTimer mTimeoutTimer;          // limits each step
    qint32 mRequestId = 0;         // pool id of the latest request
    qint32 mTimeoutMs = 10000;     // limit of one step, ms
    cxHostLookupPool* mPool;
    cxDnsAsker* mAsker;            // null: the pool's system resolver
    sxDnsQuestion mServer;         // with mAsker: the server asked
    QList<quint64> mAskedIds;      // the server's questions of this step, in asking order
    QList<sxDnsServerAnswer> mAnswers; // their answers so far, by index into mAskedIds
    eAsk mAsked = eAsk_Name;       // the step the server's questions belong to
};
