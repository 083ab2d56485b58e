#pragma once
#include <QString>

class QHostAddress;
class QUrl;

// Where an RDAP address that a remote answer named (a registry's link to its registrar) may
// lead: port 443 only, and never to this machine or the local networks around it. The server
// the bootstrap named is trusted as it is. Each check gives the reason for a refusal, empty
// when the address may be asked.
class cxRdapLinkPolicy
{
public:
    // The same scheme, host and port as pxNamed, the bootstrap's own server.
    static bool mxSameServer(const QUrl& pxLink, const QUrl& pxNamed);
    static QString mxPortRefusal(const QUrl& pxLink);
    // For each address the link's host resolves to.
    static QString mxAddressRefusal(const QHostAddress& pxAddress);
};
