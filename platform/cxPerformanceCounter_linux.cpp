#include "platform/cxPerformanceCounter.h"

#include <time.h>

// CLOCK_MONOTONIC in nanoseconds: one tick is one nanosecond.
qint64 cxPerformanceCounter::mxCounter()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 cxPerformanceCounter::mxFrequency()
{
    return 1000000000;
}
