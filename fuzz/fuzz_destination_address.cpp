// Feeds arbitrary text to the engine's address reading. Aborts when an address it reads does
// not read back as itself from its own text (what a run shows is what it sends to), or when
// an IPv4-mapped address stays IPv6.
#include "icmp/cxDestinationAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const std::optional<asio::ip::address> address = cxDestinationAddress::mxParse(text);
    if (!address)
        return 0;
    if (address->is_v6() && address->to_v6().is_v4_mapped())
        std::abort();
    const std::optional<asio::ip::address> again =
        cxDestinationAddress::mxParse(QString::fromStdString(address->to_string()));
    if (!again || *again != *address)
        std::abort();
    return 0;
}
