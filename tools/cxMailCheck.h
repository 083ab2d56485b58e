#pragma once
#include "tools/cxMailDns.h"
#include "tools/cxMailDnsChecks.h"
#include "tools/cxMailExchanges.h"
#include "tools/sxMailCheckRequest.h"
#include "tools/sxMailCheckResult.h"

#include <QMap>
#include <QSet>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QThreadPool;

// Checks one domain's mail set-up as a sending server meets it. Its MX records and their hosts'
// addresses first; then, all at once, port 25 of each address (cxSmtpProbe, at most
// kMaxAddresses in preference order) and the DNS checks of cxMailDnsChecks, each on a worker
// thread of pxWorkers. Its questions go through readers of the run's cxMailDns, so that what
// several domains share is asked once. Reports once, by mxSig_Result, and deletes itself;
// deleting it earlier drops everything it started.
class cxMailCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAddresses = 8;
    static constexpr int kLimitMs = 40000; // the whole domain, a guard over every step's own

    cxMailCheck(QObject* pxParent, const sxMailCheckRequest& pxRequest, const cxMailDns& pxDns,
                QThreadPool* pxWorkers);

    void mxStart();

Q_SIGNALS:
    void mxSig_Result(sxMailCheckResult pxResult);

private:
    struct sxTlsaOfHost
    {
        sxMailDnsReply mReply;     // the TLSA records at _25._tcp.<host>
        sxDnssecVerdict mVerdict;  // of those records, when there are some
    };
    struct sxExchangesStep
    {
        QString mError; // the domain's MX question got no answer, and why
        cxMailExchanges::sxExchanges mExchanges;
    };
    // pxWork runs on a worker thread with a reader of the run; pxDone gets its result on this
    // object's thread, and the records it read are kept as step pxStep's.
    template <typename T>
    void mxOnWorker(int pxStep, std::function<T(cxMailDns&)> pxWork, std::function<void(const T&)> pxDone);
    static sxExchangesStep mxExchanges(cxMailDns& pxDns, const QString& pxDomain);
    void mxOnExchanges(const sxExchangesStep& pxStep);
    // The TLSA records of each host, validated where there are some (RFC 7672 2.2).
    static QMap<QString, sxTlsaOfHost> mxTlsa(cxMailDns& pxDns, const QStringList& pxHosts);
    // The DANE check's findings, once the sessions are in; pxVouched gets the addresses whose
    // certificate a secure TLSA record matches.
    sxMailFindings mxJudgeDane(QSet<QString>* pxVouched) const;
    // Port 25 of pxAddress, one of pxHost's.
    void mxProbe(const QString& pxHost, const QString& pxAddress);
    // A step has ended; the last one makes the report.
    void mxStepDone();
    void mxReport();

    const sxMailCheckRequest mRequest;
    const cxMailDns mDns;     // a reader of the run, to make more of
    QThreadPool* mWorkers;
    sxMailCheckResult mResult;
    QMap<QString, sxTlsaOfHost> mTlsa;              // by MX host
    QMap<int, QStringList> mRecordsOfStep;          // the records each step read, by step
    QMap<int, cxMailDnsChecks::sxStep> mStepsDone;  // the DNS checks' notes and details, by step
    QTimer mLimit;
    int mPending = 0;      // steps under way
    bool mReported = false;
};
