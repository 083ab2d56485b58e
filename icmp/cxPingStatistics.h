#pragma once
#include "icmp/sxPingResult.h"
#include "icmp/sxPingStruct.h"

// The arithmetic of ping runs and traced hops, over the counters of one record.
class cxPingStatistics
{
public:
    // Counts one successful reply of round-trip time pxMs (received, minimum, maximum, sum, list).
    static void mxAddRoundTrip(sxPingStruct& pxRecord, double pxMs);
    // Mean of the round-trip list; 0 when it is empty.
    static double mxAverage(const sxPingStruct& pxRecord);
    // Population standard deviation; -1 when nothing was received.
    static double mxDeviation(const sxPingStruct& pxRecord);
    // The record's counts after pxSent requests.
    static sxPingSummary mxSummary(const sxPingStruct& pxRecord, qint64 pxSent);
};
