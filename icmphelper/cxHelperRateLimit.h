#pragma once
#include <cstdint>

// A token bucket over sends: Burst sends at once, then Rate a second. A refused send is
// reported to the parent, never queued.
class cxHelperRateLimit
{
public:
    static constexpr std::uint32_t Rate = 5000;  // sends a second, sustained
    static constexpr std::uint32_t Burst = 5000; // sends allowed back to back

    // True if a send is allowed at pxNowNs (a monotonic clock, nanoseconds); takes its token.
    bool mxTake(std::uint64_t pxNowNs);

private:
    std::uint64_t mLastNs = 0;        // monotonic time of the last refill, nanoseconds
    std::uint64_t mTokensNano = 0;    // tokens left, in billionths of a token
    bool mStarted = false;            // the bucket starts full at the first send
};
