#pragma once
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"

#include <QString>

// Validates the answer to a question from a trust anchor (RFC 4033 to 4035) with libunbound,
// which asks the question's server for the answer and every key and DS record on the way.
// Blocks its caller within a bounded time: it runs on a worker thread.
class cxDnssecValidator
{
public:
    // pxTrustAnchorFile: DNSKEY or DS records in zone-file form; empty for the root's anchor.
    static sxDnssecVerdict mxValidate(const sxDnsQuestion& pxQuestion, const QString& pxTrustAnchorFile);
};
