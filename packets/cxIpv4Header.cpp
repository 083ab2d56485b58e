/*
 * Measures an IPv4 header from its first byte.
 */
#include "packets/cxIpv4Header.h"

std::size_t cxIpv4Header::mxLength(const std::uint8_t* pxData, std::size_t pxLength)
{
    if (pxLength < MinimumLength || (pxData[0] >> 4) != 4)
        return 0;
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
    const std::size_t headerLength = std::size_t(pxData[0] & 0x0f) * 4;
    if (headerLength < MinimumLength || headerLength > pxLength)
        return 0;
    return headerLength;
}
