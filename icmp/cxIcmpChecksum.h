#pragma once
#include <QtGlobal>

#include <cstddef>

// The Internet checksum of RFC 1071, the same for ICMP and ICMPv6 messages.
class cxIcmpChecksum
{
public:
    // Sum of big-endian 16-bit words (an odd last byte is the high byte of a final word),
    // folded twice and complemented. The caller zeroes the checksum field first.
    static quint16 mxCompute(const quint8* pxData, std::size_t pxLength);
};
