#pragma once
#include <netinet/in.h>

#include <cstdint>

// One echo request the parent asks for: where to, with which header fields and how much payload.
// The identifier is the helper's own, never the parent's.
struct sxHelperRequest
{
    int mFamily = 0;               // AF_INET or AF_INET6
    in_addr mAddress4{};           // destination when AF_INET
    in6_addr mAddress6{};          // destination when AF_INET6
    std::uint32_t mScopeId = 0;    // interface index of a link-local IPv6 destination; 0: none
    std::uint8_t mHopLimit = 0;    // IPv4 TTL or IPv6 hop limit, 1 to 255
    std::uint16_t mSequence = 0;   // echo header sequence number
    std::uint16_t mPayloadBytes = 0; // payload length in bytes; the helper fills it with spaces
};
