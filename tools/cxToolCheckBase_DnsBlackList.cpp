/*
 * Checks one host against a list of blacklist zones, one zone at a time. mxStart turns the host
 * into query prefixes, at once or after a lookup through the pool; mxLookupNext takes the next
 * zone and starts one query per prefix; mxDecideZoneWhenReady waits for those queries and the
 * zone's health, stores the results and queues the next round. mPrefixes, mEntries, mEntryKinds
 * and mQueries match by index and must stay in step. Once mDone is set the object has reported and
 * deletes itself, and late calls return early.
 */
#include "tools/cxToolCheckBase_DnsBlackList.h"

#include "lookups/cxHostLookupPool.h"
#include "tools/cxDnsBlacklistQuery.h"

#include <algorithm>

cxToolCheckBase_DnsBlackList::cxToolCheckBase_DnsBlackList(
    QObject* pxParent, cxHostLookupPool* pxPool, const QString& pxHost, const QStringList& pxZones,
    quint32 pxTimeoutMs, quint8 pxRetries, quint8 pxMode, bool pxPutAtFront)
    : QObject(pxParent), mPool(pxPool), mZones(pxZones), mPutAtFront(pxPutAtFront),
      mTimeoutMs(int(pxTimeoutMs)), mRetriesAllowed(pxRetries), mMode(pxMode)
{
    mReport.host = pxHost;
}

cxDnsBlacklistHealth::eEntry cxToolCheckBase_DnsBlackList::mxEntryOf(const QHostAddress& pxAddress)
{
    return pxAddress.protocol() == QAbstractSocket::IPv6Protocol ? cxDnsBlacklistHealth::eEntry_Ipv6
                                                                 : cxDnsBlacklistHealth::eEntry_Ipv4;
}

QString cxToolCheckBase_DnsBlackList::mxQueryPrefix(const QHostAddress& pxAddress)
{
    QString prefix;
    if (pxAddress.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = pxAddress.toIPv4Address();
        for (int shift = 0; shift < 32; shift += 8)
            prefix += QString::number((ip >> shift) & 0xff) + '.';
        return prefix;
    }
    const Q_IPV6ADDR ip = pxAddress.toIPv6Address();
    const QString digits = QByteArray(reinterpret_cast<const char*>(ip.c), 16).toHex();
    // Walks the 32 hex digits backwards, one label each: 2001:db8::1 starts "1.0.0.0." and ends
    // "8.b.d.0.1.0.0.2.".
    for (int i = digits.size() - 1; i >= 0; --i)
        prefix += digits.at(i) + QString('.');
    return prefix;
}

void cxToolCheckBase_DnsBlackList::mxCancel()
{
    // With no zones left mxLookupNext takes its closing branch: running queries are dropped and
    // mxSig_Finished goes out with the results so far. A start after that does nothing.
    mZones.clear();
    mxLookupNext();
}

void cxToolCheckBase_DnsBlackList::mxStart()
{
    if (mDone)
        return;
    if (mZones.isEmpty()) {
        mxFail(tr("Error: No Black List server hosts provided."));
        return;
    }
    const QString& host = mReport.host;
    const QHostAddress address(host);
    // A literal address needs no lookup. Otherwise mode 0 resolves the host and checks its
    // addresses, and the other modes ask for the name itself, so example.com gives the prefix
    // "example.com.".
    if (!address.isNull()) {
        mPrefixes = QStringList{mxQueryPrefix(address)};
        mEntries = QStringList{host};
        mEntryKinds = {mxEntryOf(address)};
        mxLookupNext();
    } else if (mMode == 0) {
        mLookupId = mPool->mxLookup(this, host, mPutAtFront);
    } else {
        mPrefixes = QStringList{host + '.'};
        mEntries = QStringList{host};
        mEntryKinds = {cxDnsBlacklistHealth::eEntry_Name};
        mxLookupNext();
    }
}

void cxToolCheckBase_DnsBlackList::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    // Drops an answer that arrives after a cancel or belongs to another lookup.
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    // A dual-stack host is listed by its IPv4 address in the many IPv4-only lists: every
    // address counts, IPv4 first.
    QList<QHostAddress> addresses;
    // Since IPv4 goes first, the limit on the number of addresses cuts IPv6 ones before any IPv4
    // one. Repeated addresses are taken once.
    for (bool ipv6 : {false, true})
        for (const QHostAddress& address : pxQHostInfo.addresses())
            if ((address.protocol() == QAbstractSocket::IPv6Protocol) == ipv6
                && !addresses.contains(address) && addresses.size() < kAddressesChecked)
                addresses.append(address);
    if (addresses.isEmpty()) {
        mxFail(tr("Error: Host '%1' could not be resolved.").arg(mReport.host));
        return;
    }
    for (const QHostAddress& address : qAsConst(addresses)) {
        mEntries.append(address.toString());
        mPrefixes.append(mxQueryPrefix(address));
        mEntryKinds.append(mxEntryOf(address));
    }
    mReport.addresses = mEntries;
    mxLookupNext();
}

void cxToolCheckBase_DnsBlackList::mxLookupNext()
{
    if (mDone)
        return;
    // The last zone's queries may be the ones reporting right now: deleted later.
    for (cxDnsBlacklistQuery* query : qAsConst(mQueries)) {
        query->disconnect(this);
        query->deleteLater();
    }
    mQueries.clear();
    if (mZones.isEmpty()) {
        mDone = true;
        // The sort is stable so that the entries of one zone stay in the order they were checked.
        if (mDetailedReporting)
            std::stable_sort(mReport.results.begin(), mReport.results.end(),
                             [](const sxBlacklistZoneResult& a, const sxBlacklistZoneResult& b) {
                                 return a.zone < b.zone;
                             });
        emit mxSig_Finished(mReport);
        deleteLater();
        return;
    }
    mCurrentZone = mZones.takeFirst();
    // Requested before the queries start, so the verdict on the zone can come in while they run.
    if (mHealth)
        for (cxDnsBlacklistHealth::eEntry entry : qAsConst(mEntryKinds))
            mHealth->mxRequest(mCurrentZone, entry);
    for (const QString& prefix : qAsConst(mPrefixes)) {
        auto* query = new cxDnsBlacklistQuery(this, prefix, mCurrentZone, mCodes, mResolver,
                                              mTimeoutMs, mRetriesAllowed, mDetailedReporting);
        connect(query, &cxDnsBlacklistQuery::mxSig_Decided, this,
                &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady);
        mQueries.append(query);
    }
    // Started only when all of them are in mQueries: a query that decided at once would otherwise
    // find a short list, and the zone would be closed with entries missing.
    for (cxDnsBlacklistQuery* query : qAsConst(mQueries))
        query->mxStart();
}

void cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady()
{
    if (mDone || mQueries.isEmpty())
        return;
    QList<cxDnsBlacklistHealth::eHealth> health;
    for (int i = 0; i < mQueries.size(); ++i) {
        // Runs for each query that decides, and goes on only when the last one has.
        if (!mQueries.at(i)->mxIsDecided())
            return;
        // Without a health checker each zone counts as sound and its results stand as they are.
        health.append(mHealth ? mHealth->mxHealth(mCurrentZone, mEntryKinds.at(i))
                              : cxDnsBlacklistHealth::eHealth_Sound);
        if (health.last() == cxDnsBlacklistHealth::eHealth_Pending) {
            // Asked once per run: the answer may still come for another host's check.
            connect(mHealth, &cxDnsBlacklistHealth::mxSig_Decided, this,
                    &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady, Qt::UniqueConnection);
            return;
        }
    }
    // The results are about to be stored while mQueries stays filled until the next round. Another
    // health signal in between would store them again and queue a second mxLookupNext.
    if (mHealth)
        disconnect(mHealth, &cxDnsBlacklistHealth::mxSig_Decided, this,
                   &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady);

    for (int i = 0; i < mQueries.size(); ++i) {
        sxBlacklistZoneResult result = mQueries.at(i)->mxResult();
        result.entry = mEntries.at(i);
        const QString healthReason = cxDnsBlacklistHealth::mxReason(health.at(i), mEntryKinds.at(i));
        if (health.at(i) == cxDnsBlacklistHealth::eHealth_ListsEverything) {
            // A zone that lists everything says nothing about this entry.
            result.outcome = sxBlacklistZoneResult::eOutcome_Offline;
            result.cause = sxBlacklistZoneResult::eCause_ListsEverything;
            result.reason = healthReason;
        } else if (health.at(i) == cxDnsBlacklistHealth::eHealth_MissesTestPoint
                   && result.outcome != sxBlacklistZoneResult::eOutcome_Offline) {
            result.cause = sxBlacklistZoneResult::eCause_MissesTestPoint;
            result.reason += (result.reason.isEmpty() ? QString() : QStringLiteral("\n")) + healthReason;
        }
        mReport.results.append(result);
    }
    // The zone is decided: its queries report nothing more.
    for (cxDnsBlacklistQuery* query : qAsConst(mQueries))
        query->disconnect(this);
    // Queued because this may be running inside a signal from one of the queries; the next zone
    // starts once that call has returned, and quick answers do not nest zone within zone.
    QMetaObject::invokeMethod(this, &cxToolCheckBase_DnsBlackList::mxLookupNext, Qt::QueuedConnection);
    if (mDetailedReporting)
        emit mxSig_Progress(mReport);
}

void cxToolCheckBase_DnsBlackList::mxFail(const QString& pxError)
{
    // Set before the signal, so a receiver that calls mxCancel in response does not cause a second
    // report.
    mDone = true;
    emit mxSig_Failed(mReport, pxError);
    deleteLater();
}
