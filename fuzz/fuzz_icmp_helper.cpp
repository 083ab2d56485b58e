// Feeds arbitrary bytes to the ICMP helper's readers: the first byte picks a request line of
// the parent or a datagram of either raw socket.
#include "icmphelper/cxHelperReplyReader.h"
#include "icmphelper/cxHelperRequestParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] % 3) {
    case 0: {
        sxHelperRequest request;
        cxHelperRequestParser::mxParse(reinterpret_cast<const char*>(rest), length, request);
        break;
    }
    case 1: cxHelperReplyReader::mxReadIpv4(rest, length); break;
    default: cxHelperReplyReader::mxReadIpv6(rest, length); break;
    }
    return 0;
}
