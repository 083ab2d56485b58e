#pragma once
#include <cstdint>

// Two token buckets over sends, one counting sends and one counting the bytes of the messages
// sent: each allows its burst at once, then its rate a second. A send passes only when both
// hold enough; a refused send takes nothing from either, is reported to the parent and never
// queued. The limits hold per helper: every program run starts its own helpers.
class cxHelperRateLimit
{
public:
    static constexpr std::uint32_t Rate = 5000;           // sends a second, sustained
    static constexpr std::uint32_t Burst = 5000;          // sends allowed back to back
    static constexpr std::uint32_t ByteRate = 1u << 20;   // message bytes a second, sustained
    static constexpr std::uint32_t ByteBurst = 1u << 20;  // message bytes allowed back to back

    // True if a message of pxBytes (ICMP header and payload) may go out at pxNowNs (a monotonic
    // clock, nanoseconds); takes its send and its bytes.
    bool mxTake(std::uint64_t pxNowNs, std::uint32_t pxBytes);

private:
    std::uint64_t mLastNs = 0;        // monotonic time of the last refill, nanoseconds
    std::uint64_t mSendsNano = 0;     // sends left, in billionths of a send
    std::uint64_t mBytesNano = 0;     // bytes left, in billionths of a byte
    bool mStarted = false;            // the buckets start full at the first send
};
