/*
 * Asks one blacklist question and turns whatever comes back into a single decided result. mxAsk
 * takes one of two routes: the system resolver, whose replies come in through mxOnFinished,
 * mxOnTimeout and mxOnOutcome, or a named resolver, whose replies come in through
 * mxOnResolverAnswer. Both routes meet in mxReadAddresses for addresses, mxTakeTxt for the TXT
 * follow-up and mxNoAnswer for failures, which may ask again. Each path ends in mxDecide, which
 * stops what is still running and emits the signal. mType tells which record is being asked for,
 * and mPending holds the outcome of the A answer while the TXT records are fetched.
 */
#include "tools/cxDnsBlacklistQuery.h"

#include "dns/cxDnsAsker.h"
#include "dns/cxDnsRecordText.h"
#include "platform/cxPlatform.h"
#include "tools/cxDnsOutcomeCheck.h"
#include "tools/cxDnsQueryGate.h"
#include "tools/cxRemoteText.h"

#include <QDnsLookup>

namespace {
sxBlacklistZoneResult::eCause mxCauseOf(cxDnsBlacklistCodes::eAnswer pxAnswer)
{
    // A listing needs no cause and falls to the default.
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

// Questions to a named resolver, told apart by their ids; GUI thread only.
quint64 gNextQuestionId = 0;
} // namespace

cxDnsBlacklistQuery::cxDnsBlacklistQuery(QObject* pxParent, const QString& pxPrefix,
                                         const QString& pxZone,
                                         std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                                         const sxBlacklistResolver& pxResolver, int pxTimeoutMs,
                                         quint8 pxRetries, bool pxWithTxt)
    : QObject(pxParent), mName(pxPrefix + pxZone),
      mCodes(pxCodes ? std::move(pxCodes) : std::make_shared<const cxDnsBlacklistCodes>()),
      mResolver(pxResolver), mRetriesAllowed(pxRetries), mWithTxt(pxWithTxt)
{
    mResult.zone = pxZone;
    mTimer.setSingleShot(true);
    mTimer.setInterval(pxTimeoutMs);
    connect(&mTimer, &QTimer::timeout, this, &cxDnsBlacklistQuery::mxOnTimeout);
    // The asker's signal is connected once for all tries; mxOnResolverAnswer picks out its own
    // answers by id.
    if (!mResolver.mxIsSystem())
        connect(mResolver.mAsker, &cxDnsAsker::mxSig_Answered, this,
                [this](quint64 pxId, const sxDnsServerAnswer& pxAnswer) { mxOnResolverAnswer(pxId, pxAnswer); });
}

void cxDnsBlacklistQuery::mxStart()
{
    mxAsk(QDnsLookup::A);
}

void cxDnsBlacklistQuery::mxAsk(int pxType)
{
    // Set before asking, because mxNoAnswer and mxOnResolverAnswer choose between the A and TXT
    // handling by it.
    mType = pxType;
    if (!mResolver.mxIsSystem()) {
        // The client keeps the time limit, counted from when a worker asks: a question that
        // waits for a worker does not time out.
        sxDnsQuestion question;
        question.mServerName = mResolver.mName;
        question.mServerAddress = mResolver.mChoice.mAddress;
        question.mPort = mResolver.mChoice.mPort;
        question.mName = mName;
        question.mType = pxType == QDnsLookup::TXT ? QStringLiteral("TXT") : QStringLiteral("A");
        question.mTimeoutMs = mTimer.interval();
        // A fresh id for every try makes a late answer harmless: once a retry has moved mAskedId
        // from 7 to 8, an answer with id 7 is ignored.
        mAskedId = ++gNextQuestionId;
        mResolver.mAsker->mxAsk(mAskedId, question, false, QString());
        return;
    }
    // A check left from the earlier try must not decide the new one.
    mxDropOutcomeCheck();
    if (mLookup) {
        // A late answer of the earlier try must not decide this one; the gate keeps a try
        // that timed out until the resolver is done with it.
        mLookup->disconnect(this);
        // deleteLater, since this can run inside the finished signal of that very lookup, when a
        // failed try leads through mxNoAnswer straight back here.
        if (mLookupDone)
            mLookup->deleteLater();
        else
            cxDnsQueryGate::mxShared().mxGiveUp(mLookup);
    }
    mLookup = new QDnsLookup(QDnsLookup::Type(pxType), mName, this);
    mLookupDone = false;
    connect(mLookup, &QDnsLookup::finished, this, [this] {
        mLookupDone = true;
        mxOnFinished();
    });
    // The limit starts when the resolver takes the query, not while it waits for a thread: the
    // checks of a whole run may ask at once.
    cxDnsQueryGate::mxShared().mxStart(mLookup, [this] { mTimer.start(); });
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
    // Reached from the timer and also from failed lookups, so the reason comes from the lookup's
    // own error; a lookup still running has NoError, which reads as "no answer". Needs mLookup, so
    // it belongs to the system resolver's route only.
    mxNoAnswer(mxNoAnswerReason(mLookup->error(), mLookup->errorString()));
}

void cxDnsBlacklistQuery::mxNoAnswer(const QString& pxReason)
{
    if (mDecided)
        return;
    // The A answer is already known here, so a failed TXT follow-up is neither retried nor allowed
    // to change the outcome.
    if (mType == QDnsLookup::TXT) {
        mxDecide(mPending); // without the TXT records
        return;
    }
    // The first try is not counted: with mRetriesAllowed at 2 the zone is asked three times before
    // it is reported offline.
    if (mRetriesSoFar == mRetriesAllowed) {
        mResult.cause = sxBlacklistZoneResult::eCause_NoAnswer;
        mResult.reason = pxReason;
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
    // Either outcome means that the name has no A record, which is how a blacklist says "not
    // listed".
    if (pxOutcome == cxPlatform::eDnsOutcome_NoRecord || pxOutcome == cxPlatform::eDnsOutcome_NoName) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed);
        return;
    }
    // The timer still runs from the lookup. Left running, it could end the next try while that one
    // waits at the gate. The lookup's error is still InvalidReplyError, so the reason becomes "no
    // answer".
    mTimer.stop();
    mxOnTimeout(); // a try that got no answer
}

void cxDnsBlacklistQuery::mxOnFinished()
{
    if (mDecided)
        return;
    // Has to come before the timer is stopped, so that lookup and check together stay within one
    // time limit.
    if (mLookup->type() == QDnsLookup::A && mLookup->error() == QDnsLookup::InvalidReplyError) {
        // The toolkit reports a name without an A record (the name exists: no listing) like a
        // question without answer; the resolver tells them apart, within the same time limit.
        mOutcomeCheck = new cxDnsOutcomeCheck(this, mName, QDnsLookup::A);
        connect(mOutcomeCheck, &cxDnsOutcomeCheck::mxSig_Outcome, this, &cxDnsBlacklistQuery::mxOnOutcome);
        mOutcomeCheck->mxStart();
        return;
    }
    mTimer.stop();
    // Errors are not looked at: without records mxTakeTxt simply decides by the A answer.
    if (mLookup->type() == QDnsLookup::TXT) {
        QList<QList<QByteArray>> records;
        for (const QDnsTextRecord& record : mLookup->textRecords())
            records.append(record.values());
        mxTakeTxt(records);
        return;
    }
    if (mLookup->error() == QDnsLookup::NotFoundError) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed);
        return;
    }
    if (mLookup->error() == QDnsLookup::NoError) {
        QList<QHostAddress> answer;
        for (const QDnsHostAddressRecord& record : mLookup->hostAddressRecords())
            answer.append(record.value());
        // The TTL is that of the first record; the test for an empty answer guards constFirst(),
        // which needs an element.
        mxReadAddresses(answer, answer.isEmpty() ? 0 : mLookup->hostAddressRecords().constFirst().timeToLive());
        return;
    }
    mxOnTimeout(); // any other failure counts as a try that got no answer
}

void cxDnsBlacklistQuery::mxOnResolverAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer)
{
    if (mDecided || pxId != mAskedId)
        return;
    // Both are needed: no error from the client and NOERROR from the server. An answer can pass
    // this test and still hold no A record.
    const bool answered = pxAnswer.mError.isEmpty() && pxAnswer.mRcode == QLatin1String("NOERROR");
    if (mType == QDnsLookup::TXT) {
        QList<QList<QByteArray>> records;
        for (const QString& line : pxAnswer.mAnswer) {
            const cxDnsRecordText::sxRecord record = cxDnsRecordText::mxRecord(line);
            if (answered && record.mValid && record.mType == QLatin1String("TXT"))
                records.append(cxDnsRecordText::mxCharacterStrings(record.mData));
        }
        mxTakeTxt(records);
        return;
    }
    if (pxAnswer.mError.isEmpty() && pxAnswer.mRcode == QLatin1String("NXDOMAIN")) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed);
        return;
    }
    if (!answered) {
        const QString& rcode = pxAnswer.mRcode;
        // A client error goes before the response code. SERVFAIL and REFUSED borrow the wording of
        // the system route; any other code is shown as it came.
        mxNoAnswer(!pxAnswer.mError.isEmpty()        ? tr("no answer: %1").arg(pxAnswer.mError)
                   : rcode == QLatin1String("SERVFAIL") ? mxNoAnswerReason(QDnsLookup::ServerFailureError, QString())
                   : rcode == QLatin1String("REFUSED")  ? mxNoAnswerReason(QDnsLookup::ServerRefusedError, QString())
                                                        : tr("no answer: %1").arg(rcode));
        return;
    }
    QList<QHostAddress> answer;
    quint32 ttl = 0;
    for (const QString& line : pxAnswer.mAnswer) {
        const cxDnsRecordText::sxRecord record = cxDnsRecordText::mxRecord(line);
        const QHostAddress address(record.mData);
        // Other records in the answer, such as a CNAME leading to the address, are skipped. If
        // nothing remains, mxReadAddresses decides "not listed".
        if (!record.mValid || record.mType != QLatin1String("A") || address.isNull())
            continue;
        if (answer.isEmpty())
            ttl = record.mTtl;
        answer.append(address);
    }
    mxReadAddresses(answer, ttl);
}

void cxDnsBlacklistQuery::mxTakeTxt(const QList<QList<QByteArray>>& pxRecords)
{
    for (const QList<QByteArray>& record : pxRecords)
        mResult.answerTxt.append(cxRemoteText::mxOneLine(cxRemoteText::mxTxtRecord(record)));
    if (mPending == sxBlacklistZoneResult::eOutcome_Listed)
        for (const QString& text : qAsConst(mResult.answerTxt))
            mResult.reason += (mResult.reason.isEmpty() ? QString() : QStringLiteral("\n")) + text;
    mxDecide(mPending);
}

void cxDnsBlacklistQuery::mxReadAddresses(const QList<QHostAddress>& pxAnswer, quint32 pxTtl)
{
    for (const QHostAddress& address : pxAnswer)
        mResult.answerA.append(address.toString());
    if (pxAnswer.isEmpty()) {
        mxDecide(sxBlacklistZoneResult::eOutcome_NotListed); // the name exists without an A record
        return;
    }
    mResult.ttl = pxTtl;
    const cxDnsBlacklistCodes::sxReading reading = mCodes->mxRead(mResult.zone, pxAnswer, mResolver.mxShownName());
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
    // Flag and outcome are set before the signal goes out, so a receiver can read mxResult() at
    // once. The flag also makes later answers and failures return early.
    mDecided = true;
    mResult.outcome = pxOutcome;
    if (mLookup && !mLookupDone) {
        // A TXT follow-up out of time holds its resolver slot until the resolver is done.
        cxDnsQueryGate::mxShared().mxGiveUp(mLookup);
        // The gate has the lookup now, so this object must not touch it again.
        mLookup = nullptr;
    } else if (mLookup) {
        mLookup->disconnect(this);
    }
    emit mxSig_Decided();
}
