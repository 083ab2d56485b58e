#pragma once
#include "tools/sxMailFinding.h"

#include <QString>
#include <QStringList>

class cxMailDns;

// DKIM keys by RFC 6376 3.6.1: the key record at SELECTOR._domainkey.DOMAIN for each selector
// named and a few common ones (selectors cannot be listed); its version, key type (rsa, or
// ed25519 of RFC 8463), a revoked key (empty p=) and an RSA key's size (RFC 8301: under 1024
// bits a Problem, under 2048 a Warning). Asks DNS through pxDns, so it blocks: it runs on a
// worker thread.
class cxDkimKeyCheck
{
public:
    static const QStringList& mxCommonSelectors();
    static sxMailFindings mxCheck(cxMailDns& pxDns, const QString& pxDomain, const QStringList& pxSelectors);
    // One key record's text; pxName is where it was found.
    static sxMailFindings mxJudge(const QString& pxText, const QString& pxName);
};
