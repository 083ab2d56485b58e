#pragma once
#include <QString>

// One question to one server, as cxDnsClient asks it.
struct sxDnsQuestion
{
    // How the question travels: UDP, then TCP when the answer comes truncated (RFC 7766); over
    // TLS (RFC 7858); over HTTPS (RFC 8484).
    enum eTransport { Plain, Tls, Https };

    QString mServerName;     // the server as the user named it; shown beside its address
    QString mServerAddress;  // numeric IPv4 or IPv6 address, no brackets; Https: set by the client
    quint16 mPort = 53;      // the server's port
    eTransport mTransport = Plain;
    QString mTlsName;        // Tls: the name the certificate must carry; empty: the address
    QString mUrl;            // Https: the server's https:// address, its host named in the certificate
    QString mTrustFile;      // Tls, Https: PEM certificates trusted beside the system's; may be empty
    QString mName;           // the name asked for, in presentation form
    QString mType;           // record type mnemonic as in a zone file ("A", "SOA", "HTTPS", "TYPE65")
    bool mRecursionDesired = true; // the RD bit
    bool mDnssecOk = false;  // the DO bit of the EDNS record
    quint16 mUdpSize = 1232; // EDNS UDP payload size offered, bytes
    int mTimeoutMs = 5000;   // limit of each exchange (UDP, then TCP if truncated; TLS; HTTPS), ms

    // The server as the answers name it: "ADDRESS", or "ADDRESS#PORT" off port 53.
    QString mxAddressText() const;
};
