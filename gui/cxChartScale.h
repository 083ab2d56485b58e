#pragma once

// The axis steps both charts use: 1, 2 or 5 times a power of ten.
class cxChartScale
{
public:
    // The smallest such step that is at least pxValue; 1 for nothing to show.
    static double mxNiceCeiling(double pxValue);
};
