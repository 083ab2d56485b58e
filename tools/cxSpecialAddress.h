#pragma once
#include <QHostAddress>
#include <QString>

// The blocks of IANA's special-purpose address registries (RFC 6890 and the RFCs that added to
// them) and the multicast ranges, each with the label a hop or host shows without asking anyone:
// "private (RFC 1918)". Pure.
class cxSpecialAddress
{
public:
    // The label of the narrowest block holding pxAddress (an IPv4-mapped address as IPv4);
    // empty for an address in none.
    static QString mxLabel(const QHostAddress& pxAddress);
};
