#pragma once
#include <QString>

// One question to one server, as cxDnsClient asks it.
struct sxDnsQuestion
{
    QString mServerName;     // the server as the user named it; shown beside its address
    QString mServerAddress;  // numeric IPv4 or IPv6 address, no brackets
    quint16 mPort = 53;      // the server's port
    QString mName;           // the name asked for, in presentation form
    QString mType;           // record type mnemonic as in a zone file ("A", "SOA", "HTTPS", "TYPE65")
    bool mRecursionDesired = true; // the RD bit
    bool mDnssecOk = false;  // the DO bit of the EDNS record
    quint16 mUdpSize = 1232; // EDNS UDP payload size offered, bytes
    int mTimeoutMs = 5000;   // limit of each exchange (UDP, then TCP if truncated), ms
};
