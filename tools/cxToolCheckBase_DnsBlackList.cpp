#include "tools/cxToolCheckBase_DnsBlackList.h"

#include "app/cxHostLookupPool.h"
#include "tools/cxRemoteText.h"

#include <QDnsLookup>
#include <QTimer>

cxToolCheckBase_DnsBlackList::cxToolCheckBase_DnsBlackList(
    QObject* pxParent, cxHostLookupPool* pxPool, const QString& pxHost, const QStringList& pxZones,
    quint32 pxTimeoutMs, quint8 pxRetries, quint8 pxMode, bool pxPutAtFront)
    : QObject(pxParent), mPool(pxPool), mZones(pxZones), mHost(pxHost),
      mPutAtFront(pxPutAtFront), mTimer(new QTimer(this)), mRetriesAllowed(pxRetries),
      mMode(pxMode), mHostAndResolvedIp{pxHost, QString()}
{
    mTimer->setSingleShot(true);
    mTimer->setInterval(int(pxTimeoutMs));
    connect(mTimer, &QTimer::timeout, this, &cxToolCheckBase_DnsBlackList::mxOnTimeout);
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
        mHost = mxQueryPrefix(address);
        mxLookupNext();
    } else if (mMode == 0) {
        mLookupId = mPool->mxLookup(this, mHost, mPutAtFront);
    } else {
        mHost += '.';
        mxLookupNext();
    }
}

void cxToolCheckBase_DnsBlackList::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    if (pxQHostInfo.addresses().isEmpty()) {
        mxFail(tr("Error: Host '%1' could not be resolved.").arg(mHostAndResolvedIp.at(0)));
        return;
    }
    const QHostAddress address = pxQHostInfo.addresses().first();
    mHostAndResolvedIp[1] = address.toString();
    mHost = mxQueryPrefix(address);
    mxLookupNext();
}

void cxToolCheckBase_DnsBlackList::mxLookupNext()
{
    if (mDone)
        return;
    if (mZones.isEmpty()) {
        mDone = true;
        mTimer->stop();
        if (mDetailedReporting) {
            mListed.sort();
            mNotListed.sort();
            mOffline.sort();
        }
        emit mxSig_Result("@F", mListed, mNotListed, mOffline, mHostAndResolvedIp);
        deleteLater();
        return;
    }
    mTimer->start();
    mCurrentZone = mZones.takeFirst();
    mxStartLookup(QDnsLookup::A);
}

void cxToolCheckBase_DnsBlackList::mxStartLookup(QDnsLookup::Type pxType)
{
    // A query is never started twice: one that timed out may still be with the resolver, and
    // its late answer must not be taken for the retry's.
    if (mLookup) {
        mLookup->disconnect(this);
        mLookup->deleteLater();
    }
    mLookup = new QDnsLookup(pxType, mHost + mCurrentZone, this);
    connect(mLookup, &QDnsLookup::finished, this, [this] { mxOnDnsRecordResult(); });
    mLookup->lookup();
}

void cxToolCheckBase_DnsBlackList::mxOnTimeout()
{
    mxOnDnsRecordResult(true);
}

void cxToolCheckBase_DnsBlackList::mxOnDnsRecordResult(bool pxComesFromTimeOut)
{
    if (mDone || !mLookup)
        return;
    mTimer->stop();

    if (mLookup->type() == QDnsLookup::TXT) {
        const QList<QDnsTextRecord> records = mLookup->textRecords();
        if (!pxComesFromTimeOut && !mListed.isEmpty() && !records.isEmpty()) {
            QString reason;
            for (const QDnsTextRecord& record : records)
                reason += cxRemoteText::mxDecode(record.values().value(0)) + '\n';
            mListed.last() += ',' + reason;
        }
        mxQueueLookupNext();
        return;
    }

    if (!pxComesFromTimeOut) {
        if (mLookup->error() == QDnsLookup::NotFoundError) {
            mRetriesSoFar = 0;
            mNotListed.append(mCurrentZone);
            mxQueueLookupNext();
            mxReportProgress();
            return;
        }
        if (mLookup->error() == QDnsLookup::NoError) {
            mRetriesSoFar = 0;
            const QList<QDnsHostAddressRecord> records = mLookup->hostAddressRecords();
            for (const QDnsHostAddressRecord& record : records) {
                if (!record.value().toString().startsWith("127"))
                    continue;
                if (!mDetailedReporting) {
                    mListed.append(mCurrentZone);
                    mxQueueLookupNext();
                    return;
                }
                mListed.append(mCurrentZone + ',' + QString::number(record.timeToLive()));
                mLookup->setType(QDnsLookup::TXT);
                mTimer->start();
                mLookup->lookup();
                mxReportProgress();
                return;
            }
            mOffline.append(mCurrentZone);
            mxQueueLookupNext();
            mxReportProgress();
            return;
        }
    }

    if (mRetriesSoFar == mRetriesAllowed) {
        mOffline.append(mCurrentZone);
        mRetriesSoFar = 0;
        mxQueueLookupNext();
        mxReportProgress();
        return;
    }
    ++mRetriesSoFar;
    mTimer->start();
    mxStartLookup(mLookup->type());
}

void cxToolCheckBase_DnsBlackList::mxFail(const QString& pxErrorString)
{
    mDone = true;
    mTimer->stop();
    emit mxSig_Result(pxErrorString, QStringList(), QStringList(), QStringList(), mHostAndResolvedIp);
    deleteLater();
}

void cxToolCheckBase_DnsBlackList::mxQueueLookupNext()
{
    // The zone is decided: a late answer of a timed-out query must not decide it again.
    mLookup->disconnect(this);
    QMetaObject::invokeMethod(this, "mxLookupNext", Qt::QueuedConnection);
}

void cxToolCheckBase_DnsBlackList::mxReportProgress()
{
    if (mDetailedReporting)
        emit mxSig_Result(QString(), mListed, mNotListed, mOffline, mHostAndResolvedIp);
}
