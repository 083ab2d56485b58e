/*
 * Keeps the mean and spread of a record's round trips as running values, updated with each reply,
 * so that no list of times is needed. mxSummary copies them out beside the caller's count of
 * requests.
 */
#include "icmp/cxPingStatistics.h"

#include <algorithm>
#include <cmath>

void cxPingStatistics::mxAddRoundTrip(sxPingStruct& pxRecord, double pxMs)
{
    ++pxRecord.mReceived;
    // A minimum of -1.0 stands for none yet; without the second test no round trip could fall
    // below it.
    if (pxMs < pxRecord.mMinRtt || pxRecord.mMinRtt == -1.0)
        pxRecord.mMinRtt = pxMs;
    if (pxMs > pxRecord.mMaxRtt || pxRecord.mMaxRtt == -1.0)
        pxRecord.mMaxRtt = pxMs;
    ++pxRecord.mRoundTrips;
    // Welford's method: times of 10 and then 20 give means 10 and 15 and squares 0 and 10 * 5 =
    // 50, so the deviation is sqrt(50 / 2) = 5.
    const double distance = pxMs - pxRecord.mRttMean;
    pxRecord.mRttMean += distance / double(pxRecord.mRoundTrips);
    pxRecord.mRttSquares += distance * (pxMs - pxRecord.mRttMean);
}

double cxPingStatistics::mxAverage(const sxPingStruct& pxRecord)
{
    return pxRecord.mRoundTrips > 0 ? pxRecord.mRttMean : 0.0;
}

double cxPingStatistics::mxDeviation(const sxPingStruct& pxRecord)
{
    if (pxRecord.mReceived < 1 || pxRecord.mRoundTrips < 1)
        return -1.0;
    return std::sqrt(std::max(0.0, pxRecord.mRttSquares) / double(pxRecord.mRoundTrips));
}

sxPingSummary cxPingStatistics::mxSummary(const sxPingStruct& pxRecord, qint64 pxSent)
{
    sxPingSummary summary;
    summary.mSent = pxSent;
    summary.mReceived = pxRecord.mReceived;
    summary.mMinMs = pxRecord.mMinRtt;
    summary.mMaxMs = pxRecord.mMaxRtt;
    summary.mAverageMs = mxAverage(pxRecord);
    summary.mDeviationMs = mxDeviation(pxRecord);
    return summary;
}
