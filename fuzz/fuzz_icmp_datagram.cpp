// Feeds arbitrary datagrams to both receive parsers; the first byte picks the family.
#include "icmp/cxIcmpDatagramParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8* datagram = data + 1;
    const std::size_t length = size - 1;
    if (data[0] & 1)
        cxIcmpDatagramParser::mxParseIpv6(datagram, length);
    else
        cxIcmpDatagramParser::mxParseIpv4(datagram, length);
    return 0;
}
