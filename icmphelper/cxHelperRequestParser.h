#pragma once
#include "icmphelper/sxHelperRequest.h"

#include <cstddef>

// Reads one request line of the parent, without its line end:
//   echo ADDRESS HOPLIMIT SEQUENCE PAYLOAD
// ADDRESS is numeric only (dotted-quad IPv4, or IPv6 with an optional numeric %SCOPE): the
// helper resolves no names and reads no interface table. Fields are plain decimal, one blank
// apart; the echo identifier is the helper's own, not the parent's to choose. Any other verb is
// refused: the helper sends echo requests and nothing else.
// A pure function: no sockets, no clock, never a read past pxLength.
class cxHelperRequestParser
{
public:
    enum class exResult {
        Ok,
        Malformed,   // not four fields of the right form, an unknown verb, or a NUL byte
        Family,      // the address is neither IPv4 nor IPv6
        Range        // hop limit, sequence or payload out of range
    };
    static constexpr std::size_t MaxLineBytes = 96;         // longest request line
    static constexpr std::uint16_t MaxPayload4 = 65507;    // 65535 less IPv4 and ICMP headers
    static constexpr std::uint16_t MaxPayload6 = 65527;    // 65535 less the ICMPv6 header

    static exResult mxParse(const char* pxLine, std::size_t pxLength, sxHelperRequest& txRequest);
    static const char* mxReason(exResult pxResult); // one word for the "refused" reply
};
