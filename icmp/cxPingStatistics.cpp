#include "icmp/cxPingStatistics.h"

#include <cmath>

void cxPingStatistics::mxAddRoundTrip(sxPingStruct& pxRecord, double pxMs)
{
    ++pxRecord.mReceived;
    if (pxMs < pxRecord.mMinRtt || pxRecord.mMinRtt == -1.0)
        pxRecord.mMinRtt = pxMs;
    if (pxMs > pxRecord.mMaxRtt || pxRecord.mMaxRtt == -1.0)
        pxRecord.mMaxRtt = pxMs;
    pxRecord.mRttSum += pxMs;
    pxRecord.mRttList.append(pxMs);
}

double cxPingStatistics::mxAverage(const sxPingStruct& pxRecord)
{
    if (pxRecord.mRttList.isEmpty())
        return 0.0;
    return pxRecord.mRttSum / pxRecord.mRttList.size();
}

double cxPingStatistics::mxDeviation(const sxPingStruct& pxRecord)
{
    if (pxRecord.mReceived < 1 || pxRecord.mRttList.isEmpty())
        return -1.0;
    const double average = mxAverage(pxRecord);
    double squares = 0.0;
    for (double t : pxRecord.mRttList)
        squares += (t - average) * (t - average);
    return std::sqrt(squares / pxRecord.mRttList.size());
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
