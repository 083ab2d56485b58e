#pragma once
#include <QtGlobal>

// The high-resolution counter behind every time stamp of the program.
class cxPerformanceCounter
{
public:
    static qint64 mxCounter();   // current value, in ticks
    static qint64 mxFrequency(); // ticks per second
};
