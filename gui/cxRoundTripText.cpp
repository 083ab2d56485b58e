#include "gui/cxRoundTripText.h"

QString cxRoundTripText::mxLoss(qint64 pxReceived, qint64 pxSent)
{
    if (pxReceived < 1)
        return QStringLiteral("100");
    return QString::number(100.0 - double(pxReceived) / double(pxSent) * 100.0, 'f', 0);
}

QString cxRoundTripText::mxDeviation(double pxMs)
{
    return pxMs < 0 ? QString() : QString::number(pxMs, 'f', 2);
}
