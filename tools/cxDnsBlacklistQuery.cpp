#include "tools/cxDnsBlacklistQuery.h"

#include "platform/cxPlatform.h"
#include "tools/cxDnsOutcomeCheck.h"
#include "tools/cxRemoteText.h"

#include <QDnsLookup>
#include <QHostAddress>

cxDnsBlacklistQuery::cxDnsBlacklistQuery(QObject* pxParent, const QString& pxPrefix,
                                         const QString& pxZone,
                                         std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                                         int pxTimeoutMs, quint8 pxRetries, bool pxWithReason)
    : QObject(pxParent), mName(pxPrefix + pxZone), mZone(pxZone),
      mCodes(pxCodes ? std::move(pxCodes) : std::make_shared<const cxDnsBlacklistCodes>()),
      mRetriesAllowed(pxRetries), mWithReason(pxWithReason)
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
    mxDropOutcomeCheck();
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

QString cxDnsBlacklistQuery::mxNoAnswerReason(int pxError, const QString& pxErrorString)
{
    switch (pxError) {
    case QDnsLookup::NoError:           // our own time limit
    case QDnsLookup::InvalidReplyError: // how the system resolver reports its own time-out
        return tr("no answer");
    case QDnsLookup::ServerFailureError:
        return tr("no answer: the name server failed (SERVFAIL)");
    case QDnsLookup::ServerRefusedError:
        return tr("no answer: the resolver refused the query (REFUSED)");
    default:
        return tr("no answer: %1").arg(pxErrorString);
    }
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
        mReason = mxNoAnswerReason(mLookup->error(), mLookup->errorString());
        mxDecide(eVerdict_Offline);
        return;
    }
    ++mRetriesSoFar;
    mxAsk(QDnsLookup::A);
}

void cxDnsBlacklistQuery::mxDropOutcomeCheck()
{
    delete mOutcomeCheck;
    mOutcomeCheck = nullptr;
}

void cxDnsBlacklistQuery::mxOnOutcome(int pxOutcome)
{
    mxDropOutcomeCheck();
    if (pxOutcome == cxPlatform::eDnsOutcome_NoRecord || pxOutcome == cxPlatform::eDnsOutcome_NoName) {
        mxDecide(eVerdict_NotListed);
        return;
    }
    mTimer.stop();
    mxOnTimeout(); // a try that got no answer
}

void cxDnsBlacklistQuery::mxOnFinished()
{
    if (mDecided)
        return;
    if (mLookup->type() == QDnsLookup::A && mLookup->error() == QDnsLookup::InvalidReplyError) {
        // The toolkit reports a name without an A record (the name exists: no listing) like a
        // question without answer; the resolver tells them apart, within the same time limit.
        mOutcomeCheck = new cxDnsOutcomeCheck(this, mName, QDnsLookup::A);
        connect(mOutcomeCheck, &cxDnsOutcomeCheck::mxSig_Outcome, this, &cxDnsBlacklistQuery::mxOnOutcome);
        mOutcomeCheck->mxStart();
        return;
    }
    mTimer.stop();
    if (mLookup->type() == QDnsLookup::TXT) {
        // The strings of one record are one text (RFC 7208 3.3): joined without blanks.
        for (const QDnsTextRecord& record : mLookup->textRecords())
            mReason += cxRemoteText::mxDecode(record.values().join()) + '\n';
        mxDecide(eVerdict_Listed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NotFoundError) {
        mxDecide(eVerdict_NotListed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NoError) {
        QList<QHostAddress> answer;
        for (const QDnsHostAddressRecord& record : mLookup->hostAddressRecords())
            answer.append(record.value());
        if (answer.isEmpty()) {
            mReason = tr("no address in the answer");
            mxDecide(eVerdict_Offline);
            return;
        }
        const cxDnsBlacklistCodes::sxReading reading = mCodes->mxRead(mZone, answer);
        if (reading.answer != cxDnsBlacklistCodes::eAnswer_Listed) {
            mReason = reading.reason;
            mxDecide(eVerdict_Offline);
            return;
        }
        mTtl = mLookup->hostAddressRecords().constFirst().timeToLive();
        if (!reading.reason.isEmpty())
            mReason = reading.reason + '\n';
        if (mWithReason)
            mxAsk(QDnsLookup::TXT);
        else
            mxDecide(eVerdict_Listed);
        return;
    }
    mxOnTimeout(); // any other failure counts as a try that got no answer
}

void cxDnsBlacklistQuery::mxDecide(eVerdict pxVerdict)
{
    mxDropOutcomeCheck();
    mTimer.stop();
    mDecided = true;
    mVerdict = pxVerdict;
    if (mLookup)
        mLookup->disconnect(this);
    emit mxSig_Decided();
}
