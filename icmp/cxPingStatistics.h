#pragma once
#include "icmp/sxPingStruct.h"

#include <QString>

// The arithmetic of ping runs and traced hops, over the counters of one record.
class cxPingStatistics
{
public:
    // Counts one successful reply of round-trip time pxMs (received, minimum, maximum, sum, list).
    static void mxAddRoundTrip(sxPingStruct& pxRecord, double pxMs);
    // Percent lost, no decimals; "100" when nothing was received.
    static QString mxLossText(qint64 pxReceived, qint64 pxSent);
    // Mean of the round-trip list; 0 when it is empty.
    static double mxAverage(const sxPingStruct& pxRecord);
    // Population standard deviation, two decimals; empty when nothing was received.
    static QString mxDeviationText(const sxPingStruct& pxRecord);
    static QString mxMs(double pxMs) { return QString::number(pxMs, 'f', 1); }
};
