/*
 * Turns the bytes of a received ICMP or ICMPv6 message into an sxHelperReply, or into nullopt when
 * they do not answer an echo request. Both readers check the length before they read, then point
 * echo at the message that carries the identifier and sequence: the reply itself, or the request
 * quoted inside an error. The last two reads are thereby the same in both cases.
 */
#include "icmphelper/cxHelperReplyReader.h"

#include "packets/cxIpv4Header.h"

#include <cstring>

namespace {
constexpr std::size_t IcmpHeaderLength = 8;
constexpr std::size_t Ipv6HeaderLength = 40;
constexpr std::size_t Ipv6DestinationOffset = 24;
constexpr std::uint8_t EchoReply4 = 0, Unreachable4 = 3, EchoRequest4 = 8, TimeExceeded4 = 11;
constexpr std::uint8_t Unreachable6 = 1, TooBig6 = 2, TimeExceeded6 = 3, ParameterProblem6 = 4;
constexpr std::uint8_t EchoRequest6 = 128, EchoReply6 = 129;
constexpr std::uint8_t NextHeaderIcmpv6 = 58;
} // namespace

std::optional<sxHelperReply> cxHelperReplyReader::mxReadIpv4(const std::uint8_t* pxData,
                                                             std::size_t pxLength)
{
    const std::size_t headerLength = cxIpv4Header::mxLength(pxData, pxLength);
    // A header length of 0 is refused; the second test guarantees the eight ICMP bytes read below.
    if (headerLength == 0 || pxLength < headerLength + IcmpHeaderLength)
        return std::nullopt;
    const std::uint8_t* icmp = pxData + headerLength;
    sxHelperReply reply;
    reply.mType = icmp[0];
    reply.mCode = icmp[1];
    // A datagram of 84 bytes with a 20-byte header gives 84 - 20 - 8 = 56. For an error this
    // counts the quoted datagram, not an echo payload.
    reply.mBytes = std::uint16_t(pxLength - headerLength - IcmpHeaderLength);
    reply.mHopLimit = pxData[cxIpv4Header::TtlOffset];
    std::memcpy(reply.mSource, pxData + cxIpv4Header::SourceOffset, 4);
    const std::uint8_t* echo = icmp;
    if (reply.mType == Unreachable4 || reply.mType == TimeExceeded4) {
        const std::uint8_t* inner = icmp + IcmpHeaderLength;
        const std::size_t innerLength = pxLength - headerLength - IcmpHeaderLength;
        const std::size_t innerHeaderLength = cxIpv4Header::mxLength(inner, innerLength);
        // The quote must reach through its own IP header and eight ICMP bytes, since the
        // identifier and sequence lie in bytes 4 to 7 of the quoted request.
        if (innerHeaderLength == 0 || innerLength < innerHeaderLength + IcmpHeaderLength
            || inner[cxIpv4Header::ProtocolOffset] != 1 /* ICMP */)
            return std::nullopt;
        echo = inner + innerHeaderLength;
        if (echo[0] != EchoRequest4)
            return std::nullopt;
        reply.mQuoted = true;
        // The outer source is whoever reported the error, so the request's own target has to come
        // from the quoted header.
        std::memcpy(reply.mQuotedDestination, inner + cxIpv4Header::DestinationOffset, 4);
    } else if (reply.mType != EchoReply4) {
        return std::nullopt;
    }
    reply.mIdentifier = mxWord(echo + 4);
    reply.mSequence = mxWord(echo + 6);
    return reply;
}

std::optional<sxHelperReply> cxHelperReplyReader::mxReadIpv6(const std::uint8_t* pxData,
                                                             std::size_t pxLength)
{
    if (pxLength < IcmpHeaderLength)
        return std::nullopt;
    sxHelperReply reply;
    reply.mType = pxData[0];
    reply.mCode = pxData[1];
    reply.mBytes = std::uint16_t(pxLength - IcmpHeaderLength);
    const std::uint8_t* echo = pxData;
    if (reply.mType == Unreachable6 || reply.mType == TooBig6 || reply.mType == TimeExceeded6
        || reply.mType == ParameterProblem6) {
        // At least 8 + 40 + 8 = 56 bytes are needed. The quoted ICMPv6 message must follow the
        // fixed header directly: with an extension header between them, the next-header byte
        // differs and the quote is refused.
        if (pxLength < IcmpHeaderLength + Ipv6HeaderLength + IcmpHeaderLength
            || pxData[IcmpHeaderLength + 6] != NextHeaderIcmpv6)
            return std::nullopt;
        echo = pxData + IcmpHeaderLength + Ipv6HeaderLength;
        if (echo[0] != EchoRequest6)
            return std::nullopt;
        reply.mQuoted = true;
        std::memcpy(reply.mQuotedDestination, pxData + IcmpHeaderLength + Ipv6DestinationOffset, 16);
    } else if (reply.mType != EchoReply6) {
        return std::nullopt;
    }
    reply.mIdentifier = mxWord(echo + 4);
    reply.mSequence = mxWord(echo + 6);
    return reply;
}
