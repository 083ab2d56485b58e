#include "icmphelper/cxHelperRateLimit.h"

namespace {
constexpr std::uint64_t Nano = 1000000000;

// Adds pxElapsedNs worth of pxRate to a bucket, up to pxBurst.
void refill(std::uint64_t& pxTokensNano, std::uint64_t pxElapsedNs, std::uint32_t pxRate,
            std::uint32_t pxBurst)
{
    const std::uint64_t full = std::uint64_t(pxBurst) * Nano;
    pxTokensNano += pxElapsedNs * pxRate;
    if (pxTokensNano > full)
        pxTokensNano = full;
}
} // namespace

bool cxHelperRateLimit::mxTake(std::uint64_t pxNowNs, std::uint32_t pxBytes)
{
    if (!mStarted) {
        mStarted = true;
        mSendsNano = std::uint64_t(Burst) * Nano;
        mBytesNano = std::uint64_t(ByteBurst) * Nano;
    } else if (pxNowNs > mLastNs) {
        // Elapsed time is capped at a second: more could only overflow, never add a token.
        const std::uint64_t elapsed = pxNowNs - mLastNs < Nano ? pxNowNs - mLastNs : Nano;
        refill(mSendsNano, elapsed, Rate, Burst);
        refill(mBytesNano, elapsed, ByteRate, ByteBurst);
    }
    mLastNs = pxNowNs;
    const std::uint64_t bytesNano = std::uint64_t(pxBytes) * Nano;
    if (mSendsNano < Nano || mBytesNano < bytesNano)
        return false;
    mSendsNano -= Nano;
    mBytesNano -= bytesNano;
    return true;
}
