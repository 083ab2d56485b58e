// Feeds arbitrary bytes to the IPv4 header reader that the engine and the helper share; a length
// it gives must be a whole header within the bytes.
#include "packets/cxIpv4Header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::size_t length = cxIpv4Header::mxLength(data, size);
    if (length != 0 && (length < cxIpv4Header::MinimumLength || length > 60 || length > size
                        || length % 4 != 0))
        std::abort();
    return 0;
}
