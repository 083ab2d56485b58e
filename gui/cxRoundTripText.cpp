/*
 * Turns packet counts and deviations into the figures shown for them.
 */
#include "gui/cxRoundTripText.h"

double cxRoundTripText::mxLossPercent(qint64 pxReceived, qint64 pxSent)
{
    // With nothing received it does not divide, so pxSent may then be 0; 3 received of 4 give 25.
    return pxReceived < 1 ? 100.0 : 100.0 - double(pxReceived) / double(pxSent) * 100.0;
}

QString cxRoundTripText::mxLoss(qint64 pxReceived, qint64 pxSent)
{
    return QString::number(mxLossPercent(pxReceived, pxSent), 'f', 0);
}

QString cxRoundTripText::mxDeviation(double pxMs)
{
    return pxMs < 0 ? QString() : QString::number(pxMs, 'f', 2);
}
