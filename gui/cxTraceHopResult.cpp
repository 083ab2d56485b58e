#include "gui/cxTraceHopResult.h"

#include "gui/cxRoundTripText.h"

QString cxTraceHopResult::mxHopText(const sxTraceHop& pxHop)
{
    switch (pxHop.mKind) {
    case sxTraceHop::ePinging: return QStringLiteral("Pinging...");
    case sxTraceHop::eUnresolved:
        return QStringLiteral("The DNS Name '%1' could not be resolved to an IP address.")
            .arg(pxHop.mText);
    case sxTraceHop::eCounted:
        return pxHop.mResponder.isEmpty() ? QStringLiteral("No response from host")
                                          : pxHop.mResponder;
    case sxTraceHop::eUnreachable:
        return QStringLiteral("Destination host unreachable\nreported by %1").arg(pxHop.mText);
    case sxTraceHop::eNotValid: return QStringLiteral("Destination specified is not valid.");
    case sxTraceHop::eFault: return "Error: " + pxHop.mText;
    }
    return QString();
}

QStringList cxTraceHopResult::mxCells(const sxTraceHop& pxHop)
{
    if (pxHop.mKind == sxTraceHop::eCounted)
        return mxStatistics(pxHop);
    QStringList cells{mxHopText(pxHop)};
    for (int i = 1; i < 10; ++i)
        cells << QString();
    return cells;
}

QStringList cxTraceHopResult::mxStatistics(const sxTraceHop& pxHop)
{
    const sxPingSummary& counts = pxHop.mCounts;
    const bool none = counts.mReceived < 1;
    QString last;
    if (!none) {
        switch (pxHop.mLast) {
        case sxTraceHop::eLast_TimedOut: last = QStringLiteral("--"); break;
        case sxTraceHop::eLast_Reply: last = cxRoundTripText::mxMs(pxHop.mLastMs); break;
        case sxTraceHop::eLast_Other: last = cxRoundTripText::mxMs(-1.0); break;
        }
    }
    return {mxHopText(pxHop),
            cxRoundTripText::mxLoss(counts.mReceived, counts.mSent) + "%",
            cxRoundTripText::mxMs(counts.mAverageMs),
            QString(),
            QString::number(counts.mSent),
            QString::number(counts.mReceived),
            last,
            none ? QString() : cxRoundTripText::mxMs(counts.mMinMs),
            none ? QString() : cxRoundTripText::mxMs(counts.mMaxMs),
            cxRoundTripText::mxDeviation(counts.mDeviationMs)};
}
