#pragma once
#include "icmphelper/sxHelperReply.h"

#include <cstddef>
#include <optional>

// Reads what a raw socket received. Only answers to echo requests pass: an echo reply, or a
// destination unreachable or time exceeded (IPv6 also packet too big) quoting an echo request;
// the helper forwards nothing else of the machine's ICMP traffic.
// Pure functions: no sockets, no clock, never a read past pxLength.
class cxHelperReplyReader
{
public:
    // A raw IPv4 socket delivers the IPv4 header in front of the ICMP message.
    static std::optional<sxHelperReply> mxReadIpv4(const std::uint8_t* pxData, std::size_t pxLength);
    // A raw ICMPv6 socket delivers the ICMPv6 message alone; the source comes from recvmsg.
    static std::optional<sxHelperReply> mxReadIpv6(const std::uint8_t* pxData, std::size_t pxLength);

private:
    static std::uint16_t mxWord(const std::uint8_t* pxData)
    {
        return std::uint16_t((pxData[0] << 8) | pxData[1]);
    }
};
