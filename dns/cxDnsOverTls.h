#pragma once
#include "dns/sxDnsQuestion.h"

#include <QByteArray>
#include <QString>

// One exchange of DNS over TLS (RFC 7858): a TLS connection whose certificate must name the
// question's TLS name (or its address) and be trusted (cxDnsTlsTrust), the query and the answer
// each behind its two-byte length (RFC 7766 section 8), all within the question's time limit.
// Blocks its caller, on a worker thread; its socket lives and ends there.
class cxDnsOverTls
{
public:
    // The answer's bytes, or empty with pxError set.
    static QByteArray mxExchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion, QString* pxError);
};
