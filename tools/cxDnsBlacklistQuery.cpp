#include "tools/cxDnsBlacklistQuery.h"

#include "tools/cxRemoteText.h"

#include <QDnsLookup>
#include <QHostAddress>

cxDnsBlacklistQuery::cxDnsBlacklistQuery(QObject* pxParent, const QString& pxName,
                                         int pxTimeoutMs, quint8 pxRetries, bool pxWithReason)
    : QObject(pxParent), mName(pxName), mRetriesAllowed(pxRetries), mWithReason(pxWithReason)
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(pxTimeoutMs);
    connect(&mTimer, &QTimer::timeout, this, &cxDnsBlacklistQuery::mxOnTimeout);
}

void cxDnsBlacklistQuery::mxStart()
{
    mxAsk(QDnsLookup::A);
}

void cxDnsBlacklistQuery::mxAsk(int pxType)
{
    if (mLookup) {
        // A late answer of the earlier try must not decide this one.
        mLookup->disconnect(this);
        mLookup->deleteLater();
    }
    mLookup = new QDnsLookup(QDnsLookup::Type(pxType), mName, this);
    connect(mLookup, &QDnsLookup::finished, this, &cxDnsBlacklistQuery::mxOnFinished);
    mTimer.start();
    mLookup->lookup();
}

void cxDnsBlacklistQuery::mxOnTimeout()
{
    if (mDecided)
        return;
    if (mLookup->type() == QDnsLookup::TXT) {
        mxDecide(eVerdict_Listed); // without a reason
        return;
    }
    if (mRetriesSoFar == mRetriesAllowed) {
        mxDecide(eVerdict_Offline);
        return;
    }
    ++mRetriesSoFar;
    mxAsk(QDnsLookup::A);
}

void cxDnsBlacklistQuery::mxOnFinished()
{
    if (mDecided)
        return;
    mTimer.stop();
    if (mLookup->type() == QDnsLookup::TXT) {
        for (const QDnsTextRecord& record : mLookup->textRecords())
            mReason += cxRemoteText::mxDecode(record.values().value(0)) + '\n';
        mxDecide(eVerdict_Listed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NotFoundError) {
        mxDecide(eVerdict_NotListed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NoError) {
        // Only a 127.x answer lists; a parked or wildcard zone answers other addresses.
        for (const QDnsHostAddressRecord& record : mLookup->hostAddressRecords()) {
            if (!record.value().toString().startsWith(QLatin1String("127")))
                continue;
            mTtl = record.timeToLive();
            if (mWithReason)
                mxAsk(QDnsLookup::TXT);
            else
                mxDecide(eVerdict_Listed);
            return;
        }
        mxDecide(eVerdict_Offline);
        return;
    }
    mxOnTimeout(); // any other failure counts as a try that got no answer
}

void cxDnsBlacklistQuery::mxDecide(eVerdict pxVerdict)
{
    mTimer.stop();
    mDecided = true;
    mVerdict = pxVerdict;
    if (mLookup)
        mLookup->disconnect(this);
    emit mxSig_Decided();
}
