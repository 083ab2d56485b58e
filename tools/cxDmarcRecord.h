#pragma once
#include "tools/sxMailFinding.h"

#include <QString>

class cxMailDns;

// DMARC by RFC 7489: the one record at _dmarc.DOMAIN or, without one, at the organisational
// domain's (6.6.3); its policy (p, sp, pct), and the report destinations (rua, ruf), those of
// another organisation with their authorisation record (7.1). Unknown tags are ignored. Asks
// DNS through pxDns, so it blocks: it runs on a worker thread.
class cxDmarcRecord
{
public:
    static sxMailFindings mxCheck(cxMailDns& pxDns, const QString& pxDomain);
    // The record's text alone; pxForSubdomain: it is the organisational domain's record, read
    // for a subdomain (sp applies).
    static sxMailFindings mxJudge(const QString& pxText, bool pxForSubdomain);
};
