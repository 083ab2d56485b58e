/*
 * Finds out whether a blacklist zone answers sensibly by asking it for one entry it must list and
 * one it must not. mxRequest starts both queries and stores them in mTests under a key of entry
 * kind and zone; mxHealth later derives the verdict from their results, without storing it. Each
 * decided query is passed on as mxSig_Decided, after which a receiver can call mxHealth and turn
 * the verdict into words with mxReason.
 */
#include "tools/cxDnsBlacklistHealth.h"

#include "tools/cxDnsBlacklistQuery.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"

#include <QHostAddress>

namespace {
// Test point that a working list lists, and the one it must not list, as asked and as named.
struct sxTestPoints {
    const char* mustList;
    const char* mustNotList;
    const char* mustListName;
    const char* mustNotListName;
};
// Indexed by eEntry, so the rows must stay in the order IPv4, IPv6, name; the letters in mxKey
// depend on the same order.
const sxTestPoints kTestPoints[] = {
    {"127.0.0.2", "127.0.0.1", "127.0.0.2", "127.0.0.1"},
    {"::ffff:7f00:2", "::ffff:7f00:1", "::FFFF:7F00:2", "::FFFF:7F00:1"},
    {"test.", "invalid.", "TEST", "INVALID"}};

QString mxPrefix(const char* pxTestPoint, cxDnsBlacklistHealth::eEntry pxEntry)
{
    // Names already end in the dot that joins them to the zone: "test." and "bl.example" make
    // "test.bl.example".
    if (pxEntry == cxDnsBlacklistHealth::eEntry_Name)
        return QString::fromLatin1(pxTestPoint);
    return cxToolCheckBase_DnsBlackList::mxQueryPrefix(QHostAddress(QString::fromLatin1(pxTestPoint)));
}
} // namespace

cxDnsBlacklistHealth::cxDnsBlacklistHealth(QObject* pxParent,
                                           std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                                           const sxBlacklistResolver& pxResolver, int pxTimeoutMs,
                                           quint8 pxRetries)
    : QObject(pxParent), mCodes(std::move(pxCodes)), mResolver(pxResolver),
      mTimeoutMs(pxTimeoutMs), mRetries(pxRetries)
{
}

QString cxDnsBlacklistHealth::mxKey(const QString& pxZone, eEntry pxEntry)
{
    // Lower case makes zones that differ only in case share one test: "BL.Example" as IPv4 gives
    // "4 bl.example".
    return QString("46n"[pxEntry]) + ' ' + pxZone.toLower();
}

void cxDnsBlacklistHealth::mxRequest(const QString& pxZone, eEntry pxEntry)
{
    const QString key = mxKey(pxZone, pxEntry);
    if (mTests.contains(key))
        return;
    const sxTestPoints& points = kTestPoints[pxEntry];
    // Both pointers are set before either query starts, because mxHealth uses them unchecked once
    // the key exists. The queries are children of this object and live as long as it does.
    sxZoneTest& test = mTests[key];
    test.mMustList = new cxDnsBlacklistQuery(this, mxPrefix(points.mustList, pxEntry), pxZone,
                                             mCodes, mResolver, mTimeoutMs, mRetries, false);
    test.mMustNotList = new cxDnsBlacklistQuery(this, mxPrefix(points.mustNotList, pxEntry),
                                                pxZone, mCodes, mResolver, mTimeoutMs,
                                                mRetries, false);
    for (cxDnsBlacklistQuery* query : {test.mMustList, test.mMustNotList}) {
        // Connected before the start, so that no decision can be missed.
        connect(query, &cxDnsBlacklistQuery::mxSig_Decided, this,
                [this, pxZone] { mxOnDecided(pxZone); });
        query->mxStart();
    }
}

cxDnsBlacklistHealth::eHealth cxDnsBlacklistHealth::mxHealth(const QString& pxZone,
                                                             eEntry pxEntry) const
{
    const auto test = mTests.constFind(mxKey(pxZone, pxEntry));
    if (test == mTests.cend() || !test->mMustList->mxIsDecided()
        || !test->mMustNotList->mxIsDecided())
        return eHealth_Pending;
    // Checked first: a zone that lists the forbidden entry is reported as listing everything,
    // whatever the other test point says.
    if (test->mMustNotList->mxResult().outcome == sxBlacklistZoneResult::eOutcome_Listed)
        return eHealth_ListsEverything;
    // Only a clear "no such name" says the test entry is missing; no answer says nothing.
    if (test->mMustList->mxResult().outcome == sxBlacklistZoneResult::eOutcome_NotListed)
        return eHealth_MissesTestPoint;
    return eHealth_Sound;
}

QString cxDnsBlacklistHealth::mxReason(eHealth pxHealth, eEntry pxEntry)
{
    const sxTestPoints& points = kTestPoints[pxEntry];
    switch (pxHealth) {
    case eHealth_ListsEverything:
        return (pxEntry == eEntry_Name ? tr("lists every name (RFC 5782 test point %1 is listed)")
                                       : tr("lists every address (RFC 5782 test point %1 is listed)"))
            .arg(QLatin1String(points.mustNotListName));
    case eHealth_MissesTestPoint:
        return tr("RFC 5782 test point %1 is not listed").arg(QLatin1String(points.mustListName));
    default:
        return QString();
    }
}

void cxDnsBlacklistHealth::mxOnDecided(const QString& pxZone)
{
    // Sent once for each of the two queries, so after the first one mxHealth still gives
    // eHealth_Pending. The signal does not tell the kind of entry.
    emit mxSig_Decided(pxZone);
}
