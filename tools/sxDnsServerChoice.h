#pragma once
#include <QString>

// The server the DNS Lookup tab's server field names (cxDnsServerText).
struct sxDnsServerChoice
{
    enum eMode {
        eMode_SystemResolver,   // the system's resolver, as the host's configuration names it
        eMode_Address,          // one server, asked directly over UDP (TCP for a truncated answer)
        eMode_AllAuthoritative, // every server of the name's zone's NS set, each asked directly
        eMode_Tls,              // one server, asked over TLS (tls://ADDRESS[:PORT][#NAME])
        eMode_Https             // one server, asked over HTTPS (https://HOST[:PORT]/PATH)
    };
    eMode mMode = eMode_SystemResolver;
    QString mAddress; // eMode_Address, eMode_Tls: numeric IPv4 or IPv6 address, no brackets; else empty
    quint16 mPort = 53; // the server's port: 53, 853 over TLS and 443 over HTTPS unless given
    QString mTlsName;   // eMode_Tls: the name the certificate must carry, lower case (empty: the
                        // address); eMode_Https: the address's host
    QString mUrl;       // eMode_Https: the address in full, "/dns-query" where it gave no path
};
