/*
 * Turns the bytes of a received ICMP or ICMPv6 message into the type, identifier and sequence
 * number by which a reply is matched to its request. Each parser checks the length before it
 * reads, then takes the two numbers from an echo header: the message's own, or for unreachable and
 * time-exceeded reports the one in the quoted request. Nothing is kept between calls.
 */
#include "icmp/cxIcmpDatagramParser.h"

#include "icmp/cxIcmpProtocol.h"
#include "packets/cxIpv4Header.h"

namespace {
constexpr std::size_t IcmpHeaderLength = 8;
constexpr std::size_t Ipv6HeaderLength = 40;
}

QString cxIcmpDatagramParser::mxDottedQuad(const quint8* pxAddress)
{
    // Every datagram has its source written out, both engines' copies alike: plain digits cost
    // a fraction of formatting through QString::arg.
    char text[16];
    // Four parts of three digits and three dots fill 15 chars at most; the length is passed on, so
    // no terminator is needed.
    char* end = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0)
            *end++ = '.';
        const unsigned value = pxAddress[part];
        if (value >= 100)
            *end++ = char('0' + value / 100);
        // Tests the whole value, not the digit, so 105 keeps its middle zero while 7 gets no
        // leading one.
        if (value >= 10)
            *end++ = char('0' + value / 10 % 10);
        *end++ = char('0' + value % 10);
    }
    return QString::fromLatin1(text, int(end - text));
}

std::optional<sxIcmpReply> cxIcmpDatagramParser::mxParseIpv4(const quint8* pxData,
                                                             std::size_t pxLength)
{
    const std::size_t headerLength = cxIpv4Header::mxLength(pxData, pxLength);
    if (headerLength == 0 || pxLength < headerLength + IcmpHeaderLength)
        return std::nullopt;

    sxIcmpReply reply;
    const quint8* icmp = pxData + headerLength;
    reply.mType = icmp[0];
    // Cannot wrap below zero after the check above: 84 bytes with a 20-byte header leave 56.
    reply.mBytes = quint16(pxLength - headerLength - IcmpHeaderLength);
    reply.mTtl = pxData[cxIpv4Header::TtlOffset];
    reply.mSourceIp = mxDottedQuad(pxData + cxIpv4Header::SourceOffset);

    const quint8* echo = icmp;
    if (reply.mType == cxIcmpProtocol::Unreachable || reply.mType == cxIcmpProtocol::TimeExceeded) {
        const quint8* inner = icmp + IcmpHeaderLength;
        const std::size_t innerLength = pxLength - headerLength - IcmpHeaderLength;
        const std::size_t innerHeaderLength = cxIpv4Header::mxLength(inner, innerLength);
        // The quoted IPv4 header has a length of its own. With two 20-byte headers a report needs
        // 20 + 8 + 20 + 8 = 56 bytes.
        if (innerHeaderLength == 0 || innerLength < innerHeaderLength + IcmpHeaderLength)
            return std::nullopt;
        echo = inner + innerHeaderLength;
    }
    reply.mIdentifier = mxWord(echo + 4);
    reply.mSequence = mxWord(echo + 6);
    return reply;
}

std::optional<sxIcmpReply> cxIcmpDatagramParser::mxParseIcmpv4Message(const quint8* pxData,
                                                                      std::size_t pxLength)
{
    if (pxLength < IcmpHeaderLength)
        return std::nullopt;
    sxIcmpReply reply;
    reply.mType = pxData[0];
    reply.mIdentifier = mxWord(pxData + 4);
    reply.mSequence = mxWord(pxData + 6);
    reply.mBytes = quint16(pxLength - IcmpHeaderLength);
    return reply;
}

std::optional<sxIcmpReply> cxIcmpDatagramParser::mxParseIpv6(const quint8* pxData,
                                                             std::size_t pxLength)
{
    if (pxLength < IcmpHeaderLength)
        return std::nullopt;

    sxIcmpReply reply;
    const quint8 type = pxData[0];
    reply.mBytes = quint16(pxLength - IcmpHeaderLength);

    const quint8* echo = pxData;
    if (type == cxIcmpProtocol::Ipv6Unreachable || type == cxIcmpProtocol::Ipv6TimeExceeded) {
        // The quoted request starts behind the report's 8 bytes, its echo header another 40 on, so
        // 56 bytes are the least.
        if (pxLength < IcmpHeaderLength + Ipv6HeaderLength + IcmpHeaderLength)
            return std::nullopt;
        echo = pxData + IcmpHeaderLength + Ipv6HeaderLength;
    }
    // Mapped only after the test on the wire type: 3 is time exceeded in ICMPv6 but unreachable in
    // IPv4.
    reply.mType = mxMapIpv6Type(type);
    reply.mIdentifier = mxWord(echo + 4);
    reply.mSequence = mxWord(echo + 6);
    return reply;
}

quint8 cxIcmpDatagramParser::mxMapIpv6Type(quint8 pxType)
{
    using namespace cxIcmpProtocol;
    switch (pxType) {
    case Ipv6Unreachable: return Unreachable;
    case Ipv6TimeExceeded: return TimeExceeded;
    case Ipv6ParameterProblem: return ParameterProblem;
    case Ipv6EchoRequest: return EchoRequest;
    case Ipv6EchoReply: return EchoReply;
    case Ipv6Redirect: return Redirect;
    // A type without a counterpart keeps its ICMPv6 number.
    default: return pxType;
    }
}
