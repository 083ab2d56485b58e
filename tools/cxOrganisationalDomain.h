#pragma once
#include <QString>

// The organisational domain of a name (RFC 7489 3.2): its public suffix by the Public Suffix
// List (libpsl, from the system's copy of the list) and one label more.
class cxOrganisationalDomain
{
public:
    static QString mxOf(const QString& pxDomain);
};
