#pragma once
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

// What one received ICMP datagram says about the echo request it answers.
struct sxIcmpReply
{
    quint8 mType = 0;          // outer type; ICMPv6 types mapped to their IPv4 equivalents
    quint16 mIdentifier = 0;   // from the echo header, or from the quoted one of an error
    quint16 mSequence = 0;     // likewise
    quint16 mBytes = 0;        // datagram length less the headers in front of the payload
    quint8 mTtl = 0;           // outer IPv4 TTL; 0 for ICMPv6
    QString mSourceIp;         // outer IPv4 source, dotted decimal; empty for ICMPv6
};

// Pure functions over the received bytes: no clock, no sockets, never a read past the end.
// A datagram too short or malformed for the reads gives no result.
class cxIcmpDatagramParser
{
public:
    // A raw IPv4 socket delivers the IPv4 header in front of the ICMP message.
    static std::optional<sxIcmpReply> mxParseIpv4(const quint8* pxData, std::size_t pxLength);
    // An ICMP datagram socket delivers the ICMP message alone: an echo reply.
    static std::optional<sxIcmpReply> mxParseIcmpv4Message(const quint8* pxData,
                                                           std::size_t pxLength);
    // A raw ICMPv6 socket delivers the ICMPv6 message alone.
    static std::optional<sxIcmpReply> mxParseIpv6(const quint8* pxData, std::size_t pxLength);

    static quint8 mxMapIpv6Type(quint8 pxType);

private:
    static QString mxDottedQuad(const quint8* pxAddress); // four address bytes, "a.b.c.d"
    static quint16 mxWord(const quint8* pxData) { return quint16((pxData[0] << 8) | pxData[1]); }
};
