#pragma once
#include "tools/sxDnsServerChoice.h"

#include <QString>

// Reads the DNS Lookup tab's server field: "System resolver" or nothing for the system's
// resolver, "All authoritative servers", an address with an optional port ("192.0.2.53",
// "192.0.2.53:5353", "2001:db8::53", "[2001:db8::53]:5353"); DNS over TLS as tls:// and such an
// address, with the certificate's name after '#' ("tls://192.0.2.53#dns.example", port 853
// unless given); DNS over HTTPS as an https:// address ("https://dns.example/dns-query").
class cxDnsServerText
{
public:
    // False for a text that is none of these; pxChoice is then the system resolver's.
    static bool mxRead(const QString& pxText, sxDnsServerChoice* pxChoice);
    static QString mxSystemResolver();
    static QString mxAllAuthoritative();
};
