#pragma once
#include <cstddef>
#include <cstdint>

// The IPv4 header that a raw socket delivers in front of an ICMP message, and the one that an
// ICMP error quotes. Plain C++, read alike by the engine and by the ICMP helper (which has no
// Qt): no clock, no sockets, never a read past pxLength.
class cxIpv4Header
{
public:
    static constexpr std::size_t MinimumLength = 20;     // bytes, a header without options
    static constexpr std::size_t TtlOffset = 8;          // one byte
    static constexpr std::size_t ProtocolOffset = 9;     // one byte, 1 for ICMP
    static constexpr std::size_t SourceOffset = 12;      // four bytes
    static constexpr std::size_t DestinationOffset = 16; // four bytes

    // The length in bytes of the IPv4 header at the start of pxData, options included; 0 unless
    // pxData holds a whole one (version 4, 20 to 60 bytes, all of them within pxLength).
    static std::size_t mxLength(const std::uint8_t* pxData, std::size_t pxLength);
};
