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

QString cxPingStatistics::mxLossText(qint64 pxReceived, qint64 pxSent)
{
    if (pxReceived < 1)
        return QStringLiteral("100");
    return QString::number(100.0 - double(pxReceived) / double(pxSent) * 100.0, 'f', 0);
}

double cxPingStatistics::mxAverage(const sxPingStruct& pxRecord)
{
    if (pxRecord.mRttList.isEmpty())
        return 0.0;
    return pxRecord.mRttSum / pxRecord.mRttList.size();
}

QString cxPingStatistics::mxDeviationText(const sxPingStruct& pxRecord)
{
    if (pxRecord.mReceived < 1 || pxRecord.mRttList.isEmpty())
        return QString();
    const double average = mxAverage(pxRecord);
    double squares = 0.0;
    for (double t : pxRecord.mRttList)
        squares += (t - average) * (t - average);
    return QString::number(std::sqrt(squares / pxRecord.mRttList.size()), 'f', 2);
}
