#pragma once
#include "icmp/cxMicroTime.h"

#include <QString>
#include <QtGlobal>

// One datagram that answers an echo request, as a transport hands it to its engine.
struct sxIcmpArrival
{
    quint16 mIdentifier = 0;  // of the request it answers: whose request it was
    quint16 mSequence = 0;    // of the request it answers
    bool mOursAlone = false;  // the socket hears only its own engine's requests (the kernel's
                              // datagram sockets rewrite the identifier, the ICMP helper chooses
                              // its own): mIdentifier says nothing
    cxMicroTime mStamp;       // the kernel's arrival time where it keeps one, else the receive's
    quint8 mType = 0;         // ICMP type; ICMPv6 types mapped (cxIcmpProtocol)
    QString mSource;          // the answering host or router; empty when unknown
    quint16 mBytes = 0;       // payload bytes of a reply; 0 for a router's report
    quint32 mTtl = 0;         // TTL or hop limit of the answer; 0 where none is delivered
};
