#pragma once
#include <QString>

// How round trips, losses and deviations read in the Ping and Traceroute tabs and their reports.
class cxRoundTripText
{
public:
    // One decimal from 1 ms on; under it three, so that a LAN's round trips tell apart
    // ("0.042"). 0 (no reply counted) and negative marks keep one.
    static QString mxMs(double pxMs)
    {
        return QString::number(pxMs, 'f', pxMs > 0 && pxMs < 1 ? 3 : 1);
    }
    // Percent lost; 100 when nothing was received.
    static double mxLossPercent(qint64 pxReceived, qint64 pxSent);
    // The same as text, no decimals.
    static QString mxLoss(qint64 pxReceived, qint64 pxSent);
    // Two decimals; empty for a negative deviation (nothing received).
    static QString mxDeviation(double pxMs);
};
