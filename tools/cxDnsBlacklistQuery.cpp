#include "tools/cxDnsBlacklistQuery.h"

#include "platform/cxPlatform.h"
#include "tools/cxDnsOutcomeCheck.h"
#include "tools/cxRemoteText.h"

#include <QDnsLookup>

namespace {
sxBlacklistZoneResult::eCause mxCauseOf(cxDnsBlacklistCodes::eAnswer pxAnswer)
{
    switch (pxAnswer) {
    case cxDnsBlacklistCodes::eAnswer_Refused:
        return sxBlacklistZoneResult::eCause_Refused;
    case cxDnsBlacklistCodes::eAnswer_RateLimited:
        return sxBlacklistZoneResult::eCause_RateLimited;
    case cxDnsBlacklistCodes::eAnswer_Malformed:
        return sxBlacklistZoneResult::eCause_Malformed;
    case cxDnsBlacklistCodes::eAnswer_TestPointCode:
        return sxBlacklistZoneResult::eCause_TestPointCode;
    case cxDnsBlacklistCodes::eAnswer_Rewritten:
        return sxBlacklistZoneResult::eCause_Rewritten;
    default:
        return sxBlacklistZoneResult::eCause_None;
    }
}
} // namespace

cxDnsBlacklistQuery::cxDnsBlacklistQuery(QObject* pxParent, const QString& pxPrefix,
                                         const QString& pxZone,
                                         std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                                         const QHostAddress& pxNameserver, int pxTimeoutMs,
                                         quint8 pxRetries, bool pxWithTxt)
    : QObject(pxParent), mName(pxPrefix + pxZone),
      mCodes(pxCodes ? std::move(pxCodes) : std::make_shared<const cxDnsBlacklistCodes>()),
      mNameserver(pxNameserver), mRetriesAllowed(pxRetries), mWithTxt(pxWithTxt)
{
    mResult.zone = pxZone;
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
    if (!mNameserver.isNull())
        mLookup->setNameserver(mNameserver);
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
        mxDecide(mPending); // without the TXT records
        return;
    }
    if (mRetriesSoFar == mRetriesAllowed) {
        mResult.cause = sxBlacklistZoneResult::eCause_NoAnswer;
        mResult.reason = mxNoAnswerReason(mLookup->error(), mLookup->errorString());
        mxDecide(sxBlacklistZoneResult::eOutcome_Offline);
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
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed);
        return;
    }
    mTimer.stop();
    mxOnTimeout(); // a try that got no answer
}

void cxDnsBlacklistQuery::mxOnFinished()
{
    if (mDecided)
        return;
    if (mLookup->type() == QDnsLookup::A && mLookup->error() == QDnsLookup::InvalidReplyError
        && mNameserver.isNull()) {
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
            mResult.answerTxt.append(cxRemoteText::mxOneLine(cxRemoteText::mxDecode(record.values().join())));
        if (mPending == sxBlacklistZoneResult::eOutcome_Listed)
            for (const QString& text : qAsConst(mResult.answerTxt))
                mResult.reason += (mResult.reason.isEmpty() ? QString() : QStringLiteral("\n")) + text;
        mxDecide(mPending);
        return;
    }
    if (mLookup->error() == QDnsLookup::NotFoundError) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NoError) {
        mxReadAddresses();
        return;
    }
    mxOnTimeout(); // any other failure counts as a try that got no answer
}

void cxDnsBlacklistQuery::mxReadAddresses()
{
    QList<QHostAddress> answer;
    for (const QDnsHostAddressRecord& record : mLookup->hostAddressRecords()) {
        answer.append(record.value());
        mResult.answerA.append(record.value().toString());
    }
    if (answer.isEmpty()) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed); // the name exists without an A record
        return;
    }
    mResult.ttl = mLookup->hostAddressRecords().constFirst().timeToLive();
    const cxDnsBlacklistCodes::sxReading reading = mCodes->mxRead(mResult.zone, answer);
    mResult.cause = mxCauseOf(reading.answer);
    mResult.reason = reading.reason;
    mPending = reading.answer == cxDnsBlacklistCodes::eAnswer_Listed
                   ? sxBlacklistZoneResult::eOutcome_Listed
                   : sxBlacklistZoneResult::eOutcome_Offline;
    if (mWithTxt)
        mxAsk(QDnsLookup::TXT);
    else
        mxDecide(mPending);
}

void cxDnsBlacklistQuery::mxDecide(sxBlacklistZoneResult::eOutcome pxOutcome)
{
    mxDropOutcomeCheck();
    mTimer.stop();
    mDecided = true;
    mResult.outcome = pxOutcome;
    if (mLookup)
        mLookup->disconnect(this);
    emit mxSig_Decided();
}
