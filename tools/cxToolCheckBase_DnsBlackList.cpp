#include "tools/cxToolCheckBase_DnsBlackList.h"

#include "app/cxHostLookupPool.h"
#include "tools/cxDnsBlacklistQuery.h"

cxToolCheckBase_DnsBlackList::cxToolCheckBase_DnsBlackList(
    QObject* pxParent, cxHostLookupPool* pxPool, const QString& pxHost, const QStringList& pxZones,
    quint32 pxTimeoutMs, quint8 pxRetries, quint8 pxMode, bool pxPutAtFront)
    : QObject(pxParent), mPool(pxPool), mZones(pxZones), mHost(pxHost),
      mPutAtFront(pxPutAtFront), mTimeoutMs(int(pxTimeoutMs)), mRetriesAllowed(pxRetries),
      mMode(pxMode), mHostAndResolvedIp{pxHost, QString()}
{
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
    for (int i = digits.size() - 1; i >= 0; --i)
        prefix += digits.at(i) + QString('.');
    return prefix;
}

void cxToolCheckBase_DnsBlackList::mxCancel()
{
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
    const QHostAddress address(mHost);
    if (!address.isNull()) {
        mPrefixes = QStringList{mxQueryPrefix(address)};
        mAddresses = QStringList{mHost};
        mEntries = {mxEntryOf(address)};
        mxLookupNext();
    } else if (mMode == 0) {
        mLookupId = mPool->mxLookup(this, mHost, mPutAtFront);
    } else {
        mPrefixes = QStringList{mHost + '.'};
        mEntries = {cxDnsBlacklistHealth::eEntry_Name};
        mxLookupNext();
    }
}

void cxToolCheckBase_DnsBlackList::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    // A dual-stack host is listed by its IPv4 address in the many IPv4-only lists: every
    // address counts, IPv4 first.
    QList<QHostAddress> addresses;
    for (bool ipv6 : {false, true})
        for (const QHostAddress& address : pxQHostInfo.addresses())
            if ((address.protocol() == QAbstractSocket::IPv6Protocol) == ipv6
                && !addresses.contains(address) && addresses.size() < kAddressesChecked)
                addresses.append(address);
    if (addresses.isEmpty()) {
        mxFail(tr("Error: Host '%1' could not be resolved.").arg(mHostAndResolvedIp.at(0)));
        return;
    }
    for (const QHostAddress& address : qAsConst(addresses)) {
        mAddresses.append(address.toString());
        mPrefixes.append(mxQueryPrefix(address));
        mEntries.append(mxEntryOf(address));
    }
    mHostAndResolvedIp[1] = mAddresses.join(QStringLiteral(", "));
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
        if (mDetailedReporting) {
            mListed.sort();
            mNotListed.sort();
            mOffline.sort();
        }
        emit mxSig_Result("@F", mListed, mNotListed, mOffline, mHostAndResolvedIp);
        deleteLater();
        return;
    }
    mCurrentZone = mZones.takeFirst();
    if (mHealth)
        for (cxDnsBlacklistHealth::eEntry entry : qAsConst(mEntries))
            mHealth->mxRequest(mCurrentZone, entry);
    for (const QString& prefix : qAsConst(mPrefixes)) {
        auto* query = new cxDnsBlacklistQuery(this, prefix, mCurrentZone, mCodes, mTimeoutMs,
                                              mRetriesAllowed, mDetailedReporting);
        connect(query, &cxDnsBlacklistQuery::mxSig_Decided, this,
                &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady);
        mQueries.append(query);
    }
    for (cxDnsBlacklistQuery* query : qAsConst(mQueries))
        query->mxStart();
}

void cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady()
{
    if (mDone || mQueries.isEmpty())
        return;
    QList<cxDnsBlacklistHealth::eHealth> health;
    for (int i = 0; i < mQueries.size(); ++i) {
        if (!mQueries.at(i)->mxIsDecided())
            return;
        health.append(mHealth ? mHealth->mxHealth(mCurrentZone, mEntries.at(i))
                              : cxDnsBlacklistHealth::eHealth_Sound);
        if (health.last() == cxDnsBlacklistHealth::eHealth_Pending) {
            // Asked once per run: the answer may still come for another host's check.
            connect(mHealth, &cxDnsBlacklistHealth::mxSig_Decided, this,
                    &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady, Qt::UniqueConnection);
            return;
        }
    }
    if (mHealth)
        disconnect(mHealth, &cxDnsBlacklistHealth::mxSig_Decided, this,
                   &cxToolCheckBase_DnsBlackList::mxDecideZoneWhenReady);

    // A zone that lists every address says nothing about this one; a listing by another
    // address of the host still counts.
    QString listedReason;
    QString everythingReason;
    QString offlineReason;
    QString note;
    int firstListed = -1;
    bool offline = false;
    const bool several = mQueries.size() > 1;
    for (int i = 0; i < mQueries.size(); ++i) {
        const cxDnsBlacklistQuery* query = mQueries.at(i);
        const cxDnsBlacklistHealth::eEntry entry = mEntries.at(i);
        if (health.at(i) == cxDnsBlacklistHealth::eHealth_ListsEverything) {
            if (everythingReason.isEmpty())
                everythingReason = cxDnsBlacklistHealth::mxReason(health.at(i), entry);
            continue;
        }
        if (health.at(i) == cxDnsBlacklistHealth::eHealth_MissesTestPoint && note.isEmpty())
            note = cxDnsBlacklistHealth::mxReason(health.at(i), entry);
        if (query->mxVerdict() == cxDnsBlacklistQuery::eVerdict_Offline) {
            offline = true;
            if (offlineReason.isEmpty())
                offlineReason = query->mxReason();
        }
        if (query->mxVerdict() != cxDnsBlacklistQuery::eVerdict_Listed)
            continue;
        if (firstListed < 0)
            firstListed = i;
        // Which address is listed, when the host has several.
        listedReason += several ? mAddresses.at(i)
                                      + (query->mxReason().isEmpty() ? QStringLiteral("\n")
                                                                     : ": " + query->mxReason())
                                : query->mxReason();
    }
    if (!mDetailedReporting) {
        if (firstListed >= 0)
            mListed.append(mCurrentZone);
        else if (offline || !everythingReason.isEmpty())
            mOffline.append(mCurrentZone);
        else
            mNotListed.append(mCurrentZone);
    } else if (firstListed >= 0) {
        QString entry = mCurrentZone + ',' + QString::number(mQueries.at(firstListed)->mxTtl());
        if (!listedReason.isEmpty() || !note.isEmpty())
            entry += ',' + listedReason + note;
        mListed.append(entry);
    } else if (offline || !everythingReason.isEmpty()) {
        const QString reason = everythingReason.isEmpty() ? offlineReason : everythingReason;
        mOffline.append(reason.isEmpty() ? mCurrentZone : mCurrentZone + ",," + reason);
    } else {
        mNotListed.append(note.isEmpty() ? mCurrentZone : mCurrentZone + ",," + note);
    }
    // The zone is decided: its queries report nothing more.
    for (cxDnsBlacklistQuery* query : qAsConst(mQueries))
        query->disconnect(this);
    QMetaObject::invokeMethod(this, &cxToolCheckBase_DnsBlackList::mxLookupNext, Qt::QueuedConnection);
    mxReportProgress();
}

void cxToolCheckBase_DnsBlackList::mxFail(const QString& pxErrorString)
{
    mDone = true;
    emit mxSig_Result(pxErrorString, QStringList(), QStringList(), QStringList(), mHostAndResolvedIp);
    deleteLater();
}

void cxToolCheckBase_DnsBlackList::mxReportProgress()
{
    if (mDetailedReporting)
        emit mxSig_Result(QString(), mListed, mNotListed, mOffline, mHostAndResolvedIp);
}
