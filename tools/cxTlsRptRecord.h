#pragma once
#include "tools/sxMailFinding.h"

#include <QString>

class cxMailDns;

// SMTP TLS reporting by RFC 8460: the one v=TLSRPTv1 record at _smtp._tls.DOMAIN and its rua
// destinations (mailto: or https:). Asks DNS through pxDns, so it blocks: it runs on a worker
// thread.
class cxTlsRptRecord
{
public:
    // pxPolicyInUse: the domain has MTA-STS or DANE, so a missing record is a Warning, else
    // the check is only Info ("Not checked").
    static sxMailFindings mxCheck(cxMailDns& pxDns, const QString& pxDomain, bool pxPolicyInUse);
    static sxMailFindings mxJudge(const QString& pxText);
};
