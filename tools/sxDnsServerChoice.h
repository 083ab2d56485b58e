#pragma once
#include <QString>

// The server the DNS Lookup tab's server field names (cxDnsServerText).
struct sxDnsServerChoice
{
    enum eMode {
        eMode_SystemResolver,   // the system's resolver, as the host's configuration names it
        eMode_Address,          // one server, asked directly
        eMode_AllAuthoritative  // every server of the name's zone's NS set, each asked directly
    };
    eMode mMode = eMode_SystemResolver;
    QString mAddress; // eMode_Address: numeric IPv4 or IPv6 address, no brackets; else empty
    quint16 mPort = 53; // eMode_Address: the server's port
};
