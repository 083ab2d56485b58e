#pragma once
#include <cstdint>

// What one received ICMP or ICMPv6 message says about an echo request of the helper's.
struct sxHelperReply
{
    std::uint8_t mType = 0;        // outer type as on the wire (ICMPv6 types stay ICMPv6)
    std::uint8_t mCode = 0;        // outer code
    std::uint16_t mIdentifier = 0; // from the echo reply, or from the echo request an error quotes
    std::uint16_t mSequence = 0;   // likewise
    std::uint16_t mBytes = 0;      // message length less the ICMP header, in bytes
    std::uint8_t mHopLimit = 0;    // IPv4: TTL of the outer header; IPv6: left to the caller
    std::uint8_t mSource[16] = {}; // IPv4: the outer header's source, first 4 bytes
    bool mQuoted = false;          // an error quoting the request, not the echo reply itself
    std::uint8_t mQuotedDestination[16] = {}; // an error's: the quoted request's destination
                                              // (IPv4 in the first 4 bytes)
};
