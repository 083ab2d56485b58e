#pragma once
#include "tools/cxMailExchanges.h"
#include "tools/sxMailCheckResult.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class cxMailQuestions;
struct sxDnsServerAnswer;

// Checks one domain's mail set-up as a sending server meets it: its MX records, their hosts'
// addresses and reverse names, and port 25 of each address (cxSmtpProbe, all at once, at most
// kMaxAddresses in preference order). Its questions go through the run's cxMailQuestions, so that
// what several domains share is asked once. Reports once, by mxSig_Result, and deletes itself;
// deleting it earlier ends everything it started.
class cxMailCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAddresses = 8;
    static constexpr int kLimitMs = 40000; // the whole domain, a guard over every step's own

    cxMailCheck(QObject* pxParent, const QString& pxDomain, cxMailQuestions* pxDns);

    void mxStart();

Q_SIGNALS:
    void mxSig_Result(sxMailCheckResult pxResult);

private:
    void mxOnMx(const sxDnsServerAnswer& pxAnswer);
    void mxOnAddresses(int pxHost, const sxDnsServerAnswer& pxAnswer);
    void mxCheckServers();
    void mxCheckReverse(const QString& pxAddress);
    void mxAsk(const QString& pxName, const QString& pxType,
               std::function<void(const sxDnsServerAnswer&)> pxAnswered);
    void mxRecord(const sxDnsServerAnswer& pxAnswer);
    // A step has ended; the last one makes the report.
    void mxStepDone();
    void mxReport();
    // Why an answer is no answer ("No such name (NXDOMAIN)"); empty when it is one.
    static QString mxFailure(const sxDnsServerAnswer& pxAnswer);

    sxMailCheckResult mResult;
    cxMailExchanges::sxExchanges mExchanges;
    cxMailQuestions* mDns;
    QTimer mLimit;
    int mPending = 0;      // steps under way
    bool mReported = false;
    bool mServersBegun = false; // the addresses are in and their checks have started
};
