/*
 * Keeps one slot for each 16-bit sequence number, so an answer finds its request by index, without
 * a search. mxAdd fills the slot; mxTake compares an answer with it and empties it on a match.
 * Family mark 0 means empty, and familyMark never yields it.
 */
#include "icmphelper/cxHelperOutstanding.h"

#include <sys/socket.h>

#include <cstring>

namespace {
std::uint8_t familyMark(int pxFamily)
{
    return pxFamily == AF_INET ? 4 : 6;
}

std::size_t addressBytes(int pxFamily)
{
    return pxFamily == AF_INET ? 4 : 16;
}
} // namespace

cxHelperOutstanding::cxHelperOutstanding() : mRequests(65536) {}

void cxHelperOutstanding::mxAdd(std::uint16_t pxSequence, int pxFamily,
                                const std::uint8_t* pxAddress, std::uint32_t pxScopeId,
                                std::uint64_t pxNowNs)
{
    sxRequest& request = mRequests[pxSequence];
    request = sxRequest();
    request.mSentNs = pxNowNs;
    request.mScopeId = pxScopeId;
    std::memcpy(request.mAddress, pxAddress, addressBytes(pxFamily));
    request.mFamily = familyMark(pxFamily);
}

bool cxHelperOutstanding::mxTake(std::uint16_t pxSequence, int pxFamily,
                                 const std::uint8_t* pxAddress, std::uint32_t pxScopeId,
                                 std::uint64_t pxNowNs)
{
    sxRequest& request = mRequests[pxSequence];
    // An emptied slot fails on its family, so a second answer to one request is refused. The age
    // is unsigned: a clock reading before the send time wraps to a huge age and is refused too.
    if (request.mFamily != familyMark(pxFamily) || pxNowNs - request.mSentNs > ExpiryNs
        || std::memcmp(request.mAddress, pxAddress, addressBytes(pxFamily)) != 0
        || (pxScopeId != 0 && request.mScopeId != 0 && pxScopeId != request.mScopeId))
        return false;
    request = sxRequest();
    return true;
}
