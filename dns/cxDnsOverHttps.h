#pragma once
#include "dns/sxDnsQuestion.h"

#include <QByteArray>
#include <QString>

// One exchange of DNS over HTTPS (RFC 8484): the query POSTed as application/dns-message to
// the question's https:// address, HTTP/2 where the server offers it, its certificate checked
// as for TLS (cxDnsTlsTrust), no redirect followed, at most 64 KiB of answer, all within the
// question's time limit. The host's address is looked up first and connected to, so that the
// answer can name it. Blocks its caller, on a worker thread: the look-up's event loop and the
// HTTP client (cxHttp::mxExchange) live and end there.
class cxDnsOverHttps
{
public:
    static constexpr int cMaxAnswerBytes = 65535;

    // The answer's bytes, or empty with pxError set; pxAddress gets the address connected to
    // (empty when the host could not be looked up).
    static QByteArray mxExchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion, QString* pxAddress,
                                 QString* pxError);
};
