#pragma once
#include <QString>

// Reads the DNS Lookup tab's server field: "System resolver" or nothing for the system's
// resolver, else an address with an optional port ("192.0.2.53", "192.0.2.53:5353",
// "2001:db8::53", "[2001:db8::53]:5353").
class cxDnsServerText
{
public:
    // False for a text that is neither; pxAddress is then empty. True with pxAddress empty
    // for the system resolver.
    static bool mxRead(const QString& pxText, QString* pxAddress, quint16* pxPort);
    static QString mxSystemResolver();
};
