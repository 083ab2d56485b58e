/*
 * Turns one request line into an sxHelperRequest, or into the reason why it is refused. mxParse
 * cuts the line into five fields, reads the three numbers, then the address, and compares the
 * ranges last, because the payload limit depends on the address family. A line with several faults
 * therefore reports Malformed before Family and Family before Range.
 */
#include "icmphelper/cxHelperRequestParser.h"

#include <arpa/inet.h>

#include <cstring>
#include <string_view>

namespace {
// Splits off the next blank-separated field; an empty field (two blanks) makes the line malformed.
bool nextField(std::string_view& pxRest, std::string_view& txField)
{
    if (pxRest.empty())
        return false;
    const std::size_t blank = pxRest.find(' ');
    txField = pxRest.substr(0, blank);
    pxRest = blank == std::string_view::npos ? std::string_view() : pxRest.substr(blank + 1);
    // A blank with nothing after it is refused here, so a line ending in a blank is malformed even
    // when its last field is good.
    return !txField.empty() && (blank == std::string_view::npos || !pxRest.empty());
}

// Plain decimal digits, at most five, no sign.
bool number(std::string_view pxText, std::uint32_t pxMax, std::uint32_t& txValue, bool& txRange)
{
    // Five digits hold 65535 and cannot overflow the sum. So 70000 is read and marked out of
    // range, while 100000 is not a number here and makes the line malformed.
    if (pxText.empty() || pxText.size() > 5)
        return false;
    std::uint32_t value = 0;
    for (const char c : pxText) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + std::uint32_t(c - '0');
    }
    // The flag is set but never cleared, so one flag can gather the outcome of several calls.
    if (value > pxMax)
        txRange = true;
    txValue = value;
    return true;
}

cxHelperRequestParser::exResult address(std::string_view pxText, sxHelperRequest& txRequest)
{
    // Room for the longest IPv6 text, a % sign, five scope digits and the NUL that inet_pton
    // needs, as the view itself has no terminator.
    char text[INET6_ADDRSTRLEN + 8];
    if (pxText.size() >= sizeof text)
        return cxHelperRequestParser::exResult::Family;
    std::memcpy(text, pxText.data(), pxText.size());
    text[pxText.size()] = '\0';
    if (inet_pton(AF_INET, text, &txRequest.mAddress4) == 1) {
        txRequest.mFamily = AF_INET;
        return cxHelperRequestParser::exResult::Ok;
    }
    // The scope is cut off before the address is read, because inet_pton accepts no %SCOPE.
    char* scope = std::strchr(text, '%');
    if (scope) {
        *scope++ = '\0';
        std::uint32_t index = 0;
        bool range = false;
        // Interface indexes are small; anything but digits is a name, which is not read here.
        if (!number(scope, 99999, index, range) || index == 0)
            return cxHelperRequestParser::exResult::Family;
        txRequest.mScopeId = index;
    }
    if (inet_pton(AF_INET6, text, &txRequest.mAddress6) != 1)
        return cxHelperRequestParser::exResult::Family;
    txRequest.mFamily = AF_INET6;
    return cxHelperRequestParser::exResult::Ok;
}
} // namespace

cxHelperRequestParser::exResult cxHelperRequestParser::mxParse(const char* pxLine,
                                                               std::size_t pxLength,
                                                               sxHelperRequest& txRequest)
{
    // Cleared first, so nothing of an earlier line remains. After a result other than Ok the
    // request may be partly filled and must not be used.
    txRequest = sxHelperRequest();
    // A NUL would end the address early for inet_pton and pass what follows it unread.
    if (pxLength > MaxLineBytes || std::memchr(pxLine, '\0', pxLength))
        return exResult::Malformed;
    std::string_view rest(pxLine, pxLength);
    std::string_view fields[5];
    for (std::string_view& field : fields)
        if (!nextField(rest, field))
            return exResult::Malformed;
    if (!rest.empty() || fields[0] != "echo")
        return exResult::Malformed;

    std::uint32_t values[3] = {};
    bool range = false;
    const std::uint32_t limits[3] = {255, 65535, 65535};
    for (int i = 0; i < 3; ++i)
        if (!number(fields[2 + i], limits[i], values[i], range))
            return exResult::Malformed;
    const exResult where = address(fields[1], txRequest);
    if (where != exResult::Ok)
        return where;
    const std::uint32_t maxPayload = txRequest.mFamily == AF_INET ? MaxPayload4 : MaxPayload6;
    // A payload of 65520 passes the common limit of 65535 and then fits IPv6 (65527) but not IPv4
    // (65507).
    if (range || values[0] == 0 || values[2] > maxPayload)
        return exResult::Range;
    txRequest.mHopLimit = std::uint8_t(values[0]);
    txRequest.mSequence = std::uint16_t(values[1]);
    txRequest.mPayloadBytes = std::uint16_t(values[2]);
    return exResult::Ok;
}

const char* cxHelperRequestParser::mxReason(exResult pxResult)
{
    switch (pxResult) {
    case exResult::Ok: return "ok";
    case exResult::Malformed: return "malformed";
    case exResult::Family: return "family";
    case exResult::Range: return "range";
    }
    // Reached only by a value outside the enumeration.
    return "malformed";
}
