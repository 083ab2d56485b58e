#pragma once
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnsQuestion.h"

#include <QByteArray>

// Asks one server one question: over UDP, and again over TCP when the answer comes truncated
// (RFC 7766), or over TLS (cxDnsOverTls) or HTTPS (cxDnsOverHttps), each exchange within the
// question's time limit. Blocks its caller: it runs on a worker thread (cxDnsAsker), never on
// the window's.
class cxDnsClient
{
public:
    static sxDnsServerAnswer mxAsk(const sxDnsQuestion& pxQuestion);
    // The question's wire form with message ID pxId; empty when the name or type is not valid.
    static QByteArray mxQueryWire(const sxDnsQuestion& pxQuestion, quint16 pxId);
};
