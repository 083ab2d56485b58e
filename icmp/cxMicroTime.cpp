#include "icmp/cxMicroTime.h"

#include "platform/cxPerformanceCounter.h"

void cxMicroTime::mxStart()
{
    mFrequency = cxPerformanceCounter::mxFrequency();
    mStartCounter = cxPerformanceCounter::mxCounter();
    mStartTimeUs = 0.0;
    mStopTimeUs = 0.0;
    mStopCounter = 0;
    mStopped = false;
    mInactive = false;
}

void cxMicroTime::mxRestart()
{
    mStopped = false;
    mStartCounter = cxPerformanceCounter::mxCounter();
}

double cxMicroTime::mxMicroseconds(qint64 pxCounter, qint64 pxFrequency)
{
    return 1000000.0 / double(pxFrequency) * double(pxCounter);
}

double cxMicroTime::mxElapsedMs()
{
    if (mInactive)
        return 0.0;
    if (!mStopped)
        mStopCounter = cxPerformanceCounter::mxCounter();
    mStartTimeUs = mxMicroseconds(mStartCounter, mFrequency);
    mStopTimeUs = mxMicroseconds(mStopCounter, mFrequency);
    return (mStopTimeUs - mStartTimeUs) * 0.001;
}

double cxMicroTime::mxRoundTripMs(const cxMicroTime& pxRequest)
{
    mStopTimeUs = mxMicroseconds(mStartCounter, mFrequency);
    mStartTimeUs = mxMicroseconds(pxRequest.mStartCounter, pxRequest.mFrequency);
    // A reply stamp taken back to the kernel's arrival time comes from the wall clock, converted;
    // it can land a few microseconds before the request's own stamp, but no reply comes before
    // its request.
    return qMax(0.0, (mStopTimeUs - mStartTimeUs) * 0.001);
}
