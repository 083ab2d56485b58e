#include "tools/cxDnsBlacklistHealth.h"

#include "tools/cxDnsBlacklistQuery.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"

#include <QHostAddress>

cxDnsBlacklistHealth::cxDnsBlacklistHealth(QObject* pxParent, int pxTimeoutMs, quint8 pxRetries)
    : QObject(pxParent), mTimeoutMs(pxTimeoutMs), mRetries(pxRetries)
{
}

QString cxDnsBlacklistHealth::mxKey(const QString& pxZone, bool pxIpv6)
{
    return (pxIpv6 ? QStringLiteral("6 ") : QStringLiteral("4 ")) + pxZone.toLower();
}

void cxDnsBlacklistHealth::mxRequest(const QString& pxZone, bool pxIpv6)
{
    const QString key = mxKey(pxZone, pxIpv6);
    if (mTests.contains(key))
        return;
    const QString mustList = pxIpv6 ? QStringLiteral("::ffff:7f00:2") : QStringLiteral("127.0.0.2");
    const QString mustNotList = pxIpv6 ? QStringLiteral("::ffff:7f00:1") : QStringLiteral("127.0.0.1");
    sxZoneTest& test = mTests[key];
    test.mMustList = new cxDnsBlacklistQuery(
        this, cxToolCheckBase_DnsBlackList::mxQueryPrefix(QHostAddress(mustList)) + pxZone,
        mTimeoutMs, mRetries, false);
    test.mMustNotList = new cxDnsBlacklistQuery(
        this, cxToolCheckBase_DnsBlackList::mxQueryPrefix(QHostAddress(mustNotList)) + pxZone,
        mTimeoutMs, mRetries, false);
    for (cxDnsBlacklistQuery* query : {test.mMustList, test.mMustNotList}) {
        connect(query, &cxDnsBlacklistQuery::mxSig_Decided, this,
                [this, pxZone] { mxOnDecided(pxZone); });
        query->mxStart();
    }
}

cxDnsBlacklistHealth::eHealth cxDnsBlacklistHealth::mxHealth(const QString& pxZone,
                                                             bool pxIpv6) const
{
    const auto test = mTests.constFind(mxKey(pxZone, pxIpv6));
    if (test == mTests.cend() || !test->mMustList->mxIsDecided()
        || !test->mMustNotList->mxIsDecided())
        return eHealth_Pending;
    if (test->mMustNotList->mxVerdict() == cxDnsBlacklistQuery::eVerdict_Listed)
        return eHealth_ListsEverything;
    // Only a clear "no such name" says the test entry is missing; no answer says nothing.
    if (test->mMustList->mxVerdict() == cxDnsBlacklistQuery::eVerdict_NotListed)
        return eHealth_MissesTestPoint;
    return eHealth_Sound;
}

QString cxDnsBlacklistHealth::mxReason(eHealth pxHealth, bool pxIpv6)
{
    switch (pxHealth) {
    case eHealth_ListsEverything:
        return tr("lists every address (RFC 5782 test point %1 is listed)")
            .arg(pxIpv6 ? QStringLiteral("::FFFF:7F00:1") : QStringLiteral("127.0.0.1"));
    case eHealth_MissesTestPoint:
        return tr("RFC 5782 test point %1 is not listed")
            .arg(pxIpv6 ? QStringLiteral("::FFFF:7F00:2") : QStringLiteral("127.0.0.2"));
    default:
        return QString();
    }
}

void cxDnsBlacklistHealth::mxOnDecided(const QString& pxZone)
{
    emit mxSig_Decided(pxZone);
}
