#pragma once
#include "tools/sxMailCheckInput.h"
#include "tools/sxMailDetail.h"
#include "tools/sxMailFinding.h"

#include <QCoreApplication>
#include <QList>
#include <QVector>

#include <functional>

class cxMailDns;

// The checks of a domain's mail set-up that need its MX addresses and DNS alone: each is a
// blocking function that cxMailCheck runs on a worker thread of its own, asking through a reader
// of the run's cxMailDns. A new check of this kind is one more entry of mxChecks.
class cxMailDnsChecks
{
    Q_DECLARE_TR_FUNCTIONS(cxMailDnsChecks)

public:
    struct sxStep
    {
        sxMailFindings mFindings;
        QStringList mNotes; // lines below the checks', of no check's verdict
        QList<sxMailDetail> mDetails;
    };
    using tCheck = std::function<sxStep(cxMailDns&, const sxMailCheckInput&)>;

    // Reverse DNS, SPF, the SPF result for the user's sender, DMARC, TLS-RPT, DKIM, MTA-STS, and
    // those not built yet ("Not checked" and why).
    static const QVector<tCheck>& mxChecks();

    static sxStep mxReverseDns(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    static sxStep mxSpf(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    // check_host() for the request's sender with MAIL FROM at the domain, a note "SPF result:
    // RESULT — why" (RFC 7208 2.6); nothing without a sender.
    static sxStep mxSenderSpf(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    static sxStep mxDmarc(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    // A missing record matters where MTA-STS (its TXT at _mta-sts) or DANE (TLSA of an MX
    // host) is in use.
    static sxStep mxTlsRpt(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    static sxStep mxDkim(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
    // The TXT record at _mta-sts, and the policy file it announces fetched over HTTPS
    // (cxMtaStsFetch), which the details show as served.
    static sxStep mxMtaSts(cxMailDns& pxDns, const sxMailCheckInput& pxInput);
};
