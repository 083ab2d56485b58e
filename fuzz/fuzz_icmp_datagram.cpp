// Feeds arbitrary datagrams to the receive parsers; the first byte picks the socket kind.
#include "icmp/cxIcmpDatagramParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8* datagram = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] % 3) {
    case 0: cxIcmpDatagramParser::mxParseIpv4(datagram, length); break;
    case 1: cxIcmpDatagramParser::mxParseIpv6(datagram, length); break;
    default: cxIcmpDatagramParser::mxParseIcmpv4Message(datagram, length); break;
    }
    return 0;
}
