#pragma once
#include <QString>

// How round trips, losses and deviations read in the Ping and Traceroute tabs and their reports.
class cxRoundTripText
{
public:
    static QString mxMs(double pxMs) { return QString::number(pxMs, 'f', 1); }
    // Percent lost, no decimals; "100" when nothing was received.
    static QString mxLoss(qint64 pxReceived, qint64 pxSent);
    // Two decimals; empty for a negative deviation (nothing received).
    static QString mxDeviation(double pxMs);
};
