/*
 * Reads the Windows performance counter; the difference of two values divided by the frequency
 * gives seconds.
 */
#include "platform/cxPerformanceCounter.h"

#include <windows.h>

qint64 cxPerformanceCounter::mxCounter()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

qint64 cxPerformanceCounter::mxFrequency()
{
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
}
