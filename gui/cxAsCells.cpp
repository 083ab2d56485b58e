/*
 * Turns the state of an address's AS lookup into the text of its cells and tooltip. The functions
 * keep nothing between calls: each reads the hop it is given, and mxAs and mxDetails hand over to
 * mxWhyNone when there is no origin to show.
 */
#include "gui/cxAsCells.h"

#include <QStringList>

namespace {
QString asText(quint32 pxAsn)
{
    return QStringLiteral("AS") + QString::number(pxAsn);
}
}

QString cxAsCells::mxAs(const sxAsHop& pxHop)
{
    if (pxHop.mState == sxAsHop::eState_Found) {
        QStringList tAsns;
        for (quint32 tAsn : pxHop.mxAsns())
            tAsns << asText(tAsn);
        return tAsns.join(QStringLiteral(", "));
    }
    // A block of one's own network keeps its label where no service names it.
    if (pxHop.mState != sxAsHop::eState_Asking && !pxHop.mSpecialLabel.isEmpty())
        return pxHop.mSpecialLabel;
    // Empty while the state is eState_Asking, even for a hop that has a special label: the label
    // waits until the lookup has ended.
    return mxWhyNone(pxHop);
}

QString cxAsCells::mxWhyNone(const sxAsHop& pxHop)
{
    switch (pxHop.mState) {
    case sxAsHop::eState_TimedOut: return QStringLiteral("AS lookup timed out");
    case sxAsHop::eState_Failed: return QStringLiteral("AS lookup failed: ") + pxHop.mError;
    case sxAsHop::eState_NotAnnounced: return QStringLiteral("no origin AS announced");
    // Asking and Found end here, and so does a state added later without a case of its own.
    default: return QString();
    }
}

QString cxAsCells::mxName(const sxAsHop& pxHop)
{
    QStringList tNames;
    // An AS without a name leaves no gap, so the second name need not belong to the second number
    // of mxAs.
    for (const sxAsName& tName : pxHop.mNames)
        if (tName.mFound && !tName.mName.isEmpty())
            tNames << tName.mName;
    return tNames.join(QStringLiteral(", "));
}

QString cxAsCells::mxDetails(const sxAsHop& pxHop)
{
    if (pxHop.mState != sxAsHop::eState_Found)
        return mxWhyNone(pxHop);
    QStringList tLines;
    for (const sxAsOrigin& tOrigin : pxHop.mOrigins) {
        QStringList tAsns;
        for (quint32 tAsn : tOrigin.mAsns)
            tAsns << asText(tAsn);
        QStringList tFacts;
        for (const QString& tFact : {tOrigin.mPrefix, tOrigin.mCountry, tOrigin.mRegistry})
            if (!tFact.isEmpty())
                tFacts << tFact;
        if (tOrigin.mAllocated.isValid())
            tFacts << QStringLiteral("allocated ") + tOrigin.mAllocated.toString(Qt::ISODate);
        tLines << tAsns.join(QLatin1Char(' ')) + QStringLiteral(": ") + tFacts.join(QStringLiteral(", "));
    }
    return tLines.join(QLatin1Char('\n'));
}
