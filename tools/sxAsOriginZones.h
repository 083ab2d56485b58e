#pragma once
#include <QString>

// The DNS zones of the origin service that says who announces an address and what an AS is
// called. Names without a trailing dot.
struct sxAsOriginZones
{
    QString mOrigin = QStringLiteral("origin.asn.cymru.com");   // IPv4: reversed octets under it
    QString mOrigin6 = QStringLiteral("origin6.asn.cymru.com"); // IPv6: reversed nibbles under it
    QString mNames = QStringLiteral("asn.cymru.com");           // AS names: "AS<n>" under it
};
