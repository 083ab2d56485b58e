#include "icmphelper/cxHelperRateLimit.h"

namespace {
constexpr std::uint64_t Nano = 1000000000;
}

bool cxHelperRateLimit::mxTake(std::uint64_t pxNowNs)
{
    const std::uint64_t full = std::uint64_t(Burst) * Nano;
    if (!mStarted) {
        mStarted = true;
        mTokensNano = full;
    } else if (pxNowNs > mLastNs) {
        // Elapsed time is capped at a second: more could only overflow, never add a token.
        const std::uint64_t elapsed = pxNowNs - mLastNs < Nano ? pxNowNs - mLastNs : Nano;
        mTokensNano += elapsed * Rate;
        if (mTokensNano > full)
            mTokensNano = full;
    }
    mLastNs = pxNowNs;
    if (mTokensNano < Nano)
        return false;
    mTokensNano -= Nano;
    return true;
}
