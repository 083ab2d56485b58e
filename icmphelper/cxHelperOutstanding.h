#pragma once
#include <cstdint>
#include <vector>

// The echo requests the helper has sent and not yet seen answered, one a sequence number (the
// identifier is the helper's own): where each went and when. An answer is passed on to the
// parent only when it matches a request still waiting here, which it then takes, so each
// request passes one answer at most and an answer to anyone else's request passes none.
// A pure class: the caller gives the clock.
class cxHelperOutstanding
{
public:
    // How long a request waits for its answer: the longest reply time-out of a ping run; a
    // later answer is dropped.
    static constexpr std::uint64_t ExpiryNs = 60'000'000'000;

    cxHelperOutstanding();

    // A request went out at pxNowNs (monotonic, nanoseconds) to pxAddress (4 bytes for
    // AF_INET, 16 for AF_INET6), with pxScopeId for a link-local IPv6 address (0: none); it
    // replaces an older request with the same sequence number.
    void mxAdd(std::uint16_t pxSequence, int pxFamily, const std::uint8_t* pxAddress,
               std::uint32_t pxScopeId, std::uint64_t pxNowNs);
    // True if an answer about the request pxSequence to pxAddress matches one still waiting,
    // which it takes. pxScopeId is where an echo reply came from (0: not known, as for an
    // error, whose quote carries none); it must match a request's own scope.
    bool mxTake(std::uint16_t pxSequence, int pxFamily, const std::uint8_t* pxAddress,
                std::uint32_t pxScopeId, std::uint64_t pxNowNs);

private:
    struct sxRequest
    {
        std::uint64_t mSentNs = 0;       // monotonic send time, nanoseconds
        std::uint32_t mScopeId = 0;      // interface of a link-local IPv6 destination; 0: none
        std::uint8_t mAddress[16] = {};  // destination; IPv4 in the first 4 bytes
        std::uint8_t mFamily = 0;        // 4 or 6; 0: nothing waits under this sequence
    };
    std::vector<sxRequest> mRequests; // by sequence number, all 65536 made at the start
};
