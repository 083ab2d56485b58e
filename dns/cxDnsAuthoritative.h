#pragma once
#include "dns/sxDnsAuthoritativeAnswers.h"
#include "dns/sxDnsQuestion.h"

#include <QString>
#include <QStringList>

class cxDnssecValidators;

// Asks every authoritative server of a name's zone directly: the zone, its NS set and the
// servers' addresses (both families) come from the system's resolver (the name servers of
// resolv.conf), then each server is asked, without recursion, for the zone's SOA and NS set and
// for each type. A server that does not answer the SOA is asked nothing more. Blocks its
// caller within bounded time: it runs on a worker thread.
class cxDnsAuthoritative
{
public:
    // pxQuestion gives the name, the time limit and the DO bit; its server is not used.
    // Each answer is validated through pxValidators (the run's; null: no validation) from
    // pxTrustAnchorFile, as for cxDnssecValidator.
    static sxDnsAuthoritativeAnswers mxAsk(const sxDnsQuestion& pxQuestion, const QStringList& pxTypes,
                                           cxDnssecValidators* pxValidators, const QString& pxTrustAnchorFile);
};
