#include "gui/cxRoundTripSeries.h"

#include <QtMath>

void cxRoundTripSeries::mxAddReply(double pxMs)
{
    mMs.append(pxMs);
    ++mReplies;
    mSumMs += pxMs;
    mSumSqMs += pxMs * pxMs;
    mMaxMs = qMax(mMaxMs, pxMs);
}

void cxRoundTripSeries::mxAddLoss()
{
    mMs.append(-1);
}

double cxRoundTripSeries::mxAverageMs() const
{
    return mReplies ? mSumMs / mReplies : 0;
}

double cxRoundTripSeries::mxDeviationMs() const
{
    if (!mReplies)
        return 0;
    const double tMean = mxAverageMs();
    return qSqrt(qMax(0.0, mSumSqMs / mReplies - tMean * tMean));
}
