#pragma once
#include "dns/sxDnsServerAnswer.h"

#include <QByteArray>

// Reads one DNS message from its wire form (RFC 1035, EDNS RFC 6891, extended errors RFC 8914)
// into an answer record. Pure: no clock, no network; a message it cannot read gives mError.
class cxDnsAnswerReader
{
public:
    static sxDnsServerAnswer mxRead(const QByteArray& pxWire);
};
