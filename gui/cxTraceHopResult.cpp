/*
 * Turns one hop record into the ten texts of its row and the ten values the columns sort by. The
 * two lists are built separately but share their positions: entry 5 of mxCells and entry 5 of
 * mxSortKeys both hold the received count. A change of column order therefore has to be made in
 * both. Nothing is kept between calls.
 */
#include "gui/cxTraceHopResult.h"

#include "gui/cxRoundTripText.h"
#include "gui/cxToolTreeModel.h"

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
    // Nine blanks after the text make ten entries, as many as mxStatistics returns, so both kinds
    // of row use the same positions.
    for (int i = 1; i < 10; ++i)
        cells << QString();
    return cells;
}

QStringList cxTraceHopResult::mxStatistics(const sxTraceHop& pxHop)
{
    const sxPingSummary& counts = pxHop.mCounts;
    // Without a single reply there is no last, minimum or maximum time, so these three cells stay
    // blank while sent, received and loss still show.
    const bool none = counts.mReceived < 1;
    QString last;
    if (!none) {
        switch (pxHop.mLast) {
        case sxTraceHop::eLast_TimedOut: last = QStringLiteral("--"); break;
        case sxTraceHop::eLast_Reply: last = cxRoundTripText::mxMs(pxHop.mLastMs); break;
        // An outcome that is neither a reply nor a timeout has no time of its own; a negative one
        // is handed to the formatter instead.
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

QVariantList cxTraceHopResult::mxSortKeys(const sxTraceHop& pxHop)
{
    QVariantList keys;
    for (int i = 0; i < 10; ++i)
        keys << QVariant();
    if (pxHop.mKind != sxTraceHop::eCounted)
        return keys;
    const sxPingSummary& counts = pxHop.mCounts;
    if (!pxHop.mResponder.isEmpty())
        keys[0] = cxToolTreeModel::mxHostKey(pxHop.mResponder);
    // Loss and counts are set before the check for replies, so a silent hop can still be sorted by
    // them.
    keys[1] = cxRoundTripText::mxLossPercent(counts.mReceived, counts.mSent);
    keys[4] = counts.mSent;
    keys[5] = counts.mReceived;
    if (counts.mReceived < 1)
        return keys; // no time to sort by
    keys[2] = counts.mAverageMs;
    // After a timeout the cell shows "--" and its key stays invalid.
    if (pxHop.mLast == sxTraceHop::eLast_Reply)
        keys[6] = pxHop.mLastMs;
    keys[7] = counts.mMinMs;
    keys[8] = counts.mMaxMs;
    keys[9] = counts.mDeviationMs;
    return keys;
}
