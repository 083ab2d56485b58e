/*
 * Turns an address into a hop with its origin ASes and their names, by a chain of asynchronous
 * questions over two caches. An origin answer leads to one name request per AS, and the hop is
 * announced when the last name is given; where DNS yields no origin or no name, an RDAP query
 * steps in if a manager is set. Entries under way count as asking, which keeps them from being
 * evicted or asked again. DNS questions share one in-flight counter and one queue, and each answer
 * starts the next ones waiting.
 */
#include "tools/cxAsLookup.h"

#include "tools/cxAddressText.h"
#include "tools/cxAsOriginQuestions.h"
#include "tools/cxAsOriginText.h"
#include "tools/cxRdapQuery.h"
#include "tools/cxSpecialAddress.h"

#include <QDnsLookup>
#include <QTimer>

#include <limits>

namespace {
// Drops what has expired, then, if the table is still full, finished entries until a quarter is
// free; entries still being asked stay.
template <typename Key, typename Entry, typename Busy>
void makeRoom(QHash<Key, Entry>& pxTable, int pxCapacity, qint64 pxNowMs, Busy pxBusy)
{
    // With a capacity of 4096 the second pass stops at 3072 entries, so the sweep does not recur
    // at each insertion. That pass follows the hash's order, not age. If the entries are all busy
    // nothing goes and the table grows past its capacity.
    if (pxTable.size() < pxCapacity)
        return;
    for (auto tEntry = pxTable.begin(); tEntry != pxTable.end();)
        tEntry = !pxBusy(tEntry.value()) && tEntry.value().mExpiresMs <= pxNowMs ? pxTable.erase(tEntry)
                                                                                 : std::next(tEntry);
    for (auto tEntry = pxTable.begin(); tEntry != pxTable.end() && pxTable.size() > pxCapacity * 3 / 4;)
        tEntry = !pxBusy(tEntry.value()) ? pxTable.erase(tEntry) : std::next(tEntry);
}

// Keeps the strings of each TXT record together as one inner list instead of joining them.
QList<QList<QByteArray>> textsOf(const QDnsLookup* pxLookup)
{
    QList<QList<QByteArray>> tRecords;
    for (const QDnsTextRecord& tRecord : pxLookup->textRecords())
        tRecords << tRecord.values();
    return tRecords;
}
}

cxAsLookup::cxAsLookup(QObject* pxParent, const sxAsOriginZones& pxZones, const sxLimits& pxLimits)
    : QObject(pxParent), mZones(pxZones), mLimits(pxLimits)
{
    // Expiry times are milliseconds on this clock, so a change of the system time does not move
    // them.
    mClock.start();
}

sxAsHop cxAsLookup::mxLookUp(const QHostAddress& pxAddress)
{
    const QHostAddress tPlain = cxAddressText::mxPlain(pxAddress);
    const QString tKey = tPlain.toString();
    const auto tKept = mHops.constFind(tKey);
    // The state has to be tested beside the time: a fresh entry's expiry is still 0 while its
    // question runs, and by time alone it would be asked twice.
    if (tKept != mHops.constEnd()
        && (tKept->mHop.mState == sxAsHop::eState_Asking || tKept->mExpiresMs > mClock.elapsed()))
        return tKept->mHop;
    makeRoom(mHops, mLimits.mEntries, mClock.elapsed(),
             [](const sxHopEntry& pxEntry) { return pxEntry.mHop.mState == sxAsHop::eState_Asking; });
    sxHopEntry& tEntry = mHops[tKey];
    // Wipes an expired entry, since origins and names are appended later and would otherwise pile
    // up on the old ones.
    tEntry = sxHopEntry();
    tEntry.mHop.mAddress = tKey;
    tEntry.mHop.mSpecialLabel = cxSpecialAddress::mxLabel(tPlain);
    const QString tName = cxAsOriginQuestions::mxOriginName(tPlain, mZones);
    if (tName.isEmpty()) {
        // There is nothing to ask, so the answer is final and comes back at once, without a
        // signal. Its expiry never passes, but makeRoom may still drop it when the table is full.
        tEntry.mHop.mState = sxAsHop::eState_NotAnnounced;
        tEntry.mExpiresMs = std::numeric_limits<qint64>::max();
        return tEntry.mHop;
    }
    mxAsk({tName, tKey, 0});
    return tEntry.mHop;
}

void cxAsLookup::mxAsk(const sxQuestion& pxQuestion)
{
    // A queued question is not counted as asked yet; it comes through here again from mxNext.
    if (mInFlight >= mLimits.mInFlight) {
        mWaiting.enqueue(pxQuestion);
        return;
    }
    ++mInFlight;
    ++mQuestionsAsked;
    auto* tLookup = new QDnsLookup(QDnsLookup::TXT, pxQuestion.mName, this);
    // A child of the lookup, so it is deleted together with it.
    auto* tTimer = new QTimer(tLookup);
    tTimer->setSingleShot(true);
    // Whichever comes first decides; the other finds the lookup disconnected.
    connect(tTimer, &QTimer::timeout, this, [this, tLookup, pxQuestion] {
        // abort() makes the lookup emit finished; still connected, it would answer the same
        // question twice and lower mInFlight twice.
        tLookup->disconnect(this);
        tLookup->abort();
        mxOnAnswer(tLookup, pxQuestion, true);
    });
    connect(tLookup, &QDnsLookup::finished, this, [this, tLookup, tTimer, pxQuestion] {
        tTimer->stop();
        tTimer->disconnect(this);
        mxOnAnswer(tLookup, pxQuestion, false);
    });
    tTimer->start(mLimits.mTimeoutMs);
    tLookup->lookup();
}

void cxAsLookup::mxOnAnswer(QDnsLookup* pxLookup, const sxQuestion& pxQuestion, bool pxTimedOut)
{
    // The slot is freed first, so name questions raised by this very answer can take it ahead of
    // those waiting in the queue.
    --mInFlight;
    if (pxQuestion.mAddress.isEmpty())
        mxOnName(pxQuestion, pxLookup, pxTimedOut);
    else
        mxOnOrigin(pxQuestion, pxLookup, pxTimedOut);
    // Deleted later, because this runs inside a signal of the lookup or of its child timer.
    pxLookup->deleteLater();
    mxNext();
}

void cxAsLookup::mxNext()
{
    // mxAsk raises mInFlight with each question, which ends the loop. Without the limit test it
    // would put the question back into the queue and the loop would not end.
    while (mInFlight < mLimits.mInFlight && !mWaiting.isEmpty())
        mxAsk(mWaiting.dequeue());
}

qint64 cxAsLookup::mxExpiry(const QDnsLookup* pxLookup, bool pxTimedOut) const
{
    const qint64 tNow = mClock.elapsed();
    if (pxTimedOut)
        return tNow + mLimits.mRetryAfterMs;
    switch (pxLookup->error()) {
    case QDnsLookup::NoError: {
        // Without this test the minimum below would stay at its starting value and keep an empty
        // answer for over a century.
        if (pxLookup->textRecords().isEmpty())
            return tNow + mLimits.mNegativeMs;
        quint32 tTtl = std::numeric_limits<quint32>::max();
        for (const QDnsTextRecord& tRecord : pxLookup->textRecords())
            tTtl = qMin(tTtl, tRecord.timeToLive());
        // The shortest TTL decides: records of 300 s and 60 s read at 10000 ms expire at 70000 ms.
        // The cast comes before the multiplication because a large TTL times 1000 does not fit 32
        // bits.
        return tNow + qint64(tTtl) * 1000;
    }
    case QDnsLookup::NotFoundError:
        return tNow + mLimits.mNegativeMs;
    default:
        return tNow + mLimits.mRetryAfterMs;
    }
}

void cxAsLookup::mxOnOrigin(const sxQuestion& pxQuestion, QDnsLookup* pxLookup, bool pxTimedOut)
{
    const auto tFound = mHops.find(pxQuestion.mAddress);
    if (tFound == mHops.end())
        return;
    sxHopEntry& tEntry = tFound.value();
    tEntry.mExpiresMs = mxExpiry(pxLookup, pxTimedOut);
    if (pxTimedOut) {
        tEntry.mHop.mState = sxAsHop::eState_TimedOut;
    } else if (pxLookup->error() == QDnsLookup::NoError || pxLookup->error() == QDnsLookup::NotFoundError) {
        // A name that does not exist has no records and so gives no origins: it ends as not
        // announced, not as failed.
        tEntry.mHop.mOrigins = cxAsOriginText::mxOrigins(textsOf(pxLookup));
        tEntry.mHop.mState =
            tEntry.mHop.mOrigins.isEmpty() ? sxAsHop::eState_NotAnnounced : sxAsHop::eState_Found;
    } else {
        tEntry.mHop.mState = sxAsHop::eState_Failed;
        tEntry.mHop.mError = pxLookup->errorString();
    }
    if (tEntry.mHop.mState == sxAsHop::eState_Found) {
        mxAskNames(pxQuestion.mAddress);
        return;
    }
    if (!mRdap.mManager) {
        mxFinish(pxQuestion.mAddress);
        return;
    }
    // The registry of the address's network may name its origins.
    tEntry.mZoneSaid = tEntry.mHop.mState;
    // Back to asking, so that mxLookUp sends no second question and makeRoom spares the entry
    // while RDAP runs. The DNS outcome waits in mZoneSaid in case RDAP adds nothing.
    tEntry.mHop.mState = sxAsHop::eState_Asking;
    auto* tQuery = new cxRdapQuery(this, mRdap.mManager, mRdap.mDataDir, mRdap.mBootstrapBase, pxQuestion.mAddress);
    // A copy for the lambda, which runs after pxQuestion is gone.
    const QString tAddress = pxQuestion.mAddress;
    connect(tQuery, &cxRdapQuery::mxSig_Result, this, [this, tAddress](const sxRdapResult& pxResult) {
        // Later: a query may end inside the quit, while the window that shows the hop goes.
        QMetaObject::invokeMethod(this, [this, tAddress, pxResult] { mxOnRdapNetwork(tAddress, pxResult); },
                                  Qt::QueuedConnection);
    });
    tQuery->mxStart();
}

void cxAsLookup::mxOnRdapNetwork(const QString& pxAddress, const sxRdapResult& pxResult)
{
    const auto tFound = mHops.find(pxAddress);
    if (tFound == mHops.end())
        return;
    sxHopEntry& tEntry = tFound.value();
    // Without origins from RDAP the DNS outcome stands again, along with the expiry mxOnOrigin
    // gave it.
    if (pxResult.mOutcome != sxRdapResult::eAnswered || pxResult.mOriginAsns.isEmpty()) {
        tEntry.mHop.mState = tEntry.mZoneSaid;
        mxFinish(pxAddress);
        return;
    }
    sxAsOrigin tOrigin;
    tOrigin.mAsns = pxResult.mOriginAsns;
    tOrigin.mCountry = cxAsOriginText::mxCountry(pxResult.mCountry);
    // One record per prefix of the network, as the service gives one per announced prefix.
    const QStringList tPrefixes = pxResult.mPrefixes.isEmpty() ? QStringList(QString()) : pxResult.mPrefixes;
    // Two prefixes give two records with the same ASes. With none, the list holds one empty
    // string, so the ASes are still recorded once and their names asked.
    for (const QString& tPrefix : tPrefixes) {
        tOrigin.mPrefix = tPrefix;
        tEntry.mHop.mOrigins << tOrigin;
    }
    tEntry.mExpiresMs = mClock.elapsed() + mLimits.mRdapMs;
    mxAskNames(pxAddress);
}

void cxAsLookup::mxAskNames(const QString& pxAddress)
{
    // Found, but shown only once every name is in.
    sxHopEntry& tEntry = mHops[pxAddress];
    tEntry.mHop.mState = sxAsHop::eState_Asking;
    const QList<quint32> tAsns = tEntry.mHop.mxAsns();
    for (quint32 tAsn : tAsns) {
        sxAsName tUnknown;
        tUnknown.mAsn = tAsn;
        tEntry.mHop.mNames << tUnknown;
    }
    // Set in full before the first request, because a kept name is given at once and counts down
    // inside the loop below. Counting up per request would let the hop finish after its first
    // name.
    tEntry.mNamesMissing = tAsns.size();
    for (quint32 tAsn : tAsns)
        mxNeedName(pxAddress, tAsn);
}

void cxAsLookup::mxNeedName(const QString& pxAddress, quint32 pxAsn)
{
    auto tKept = mNames.find(pxAsn);
    // An expired name is removed so that it is asked afresh; one still being asked stays, whatever
    // its expiry says.
    if (tKept != mNames.end() && !tKept->mAsking && tKept->mExpiresMs <= mClock.elapsed()) {
        mNames.erase(tKept);
        tKept = mNames.end();
    }
    if (tKept == mNames.end()) {
        makeRoom(mNames, mLimits.mEntries, mClock.elapsed(),
                 [](const sxNameEntry& pxEntry) { return pxEntry.mAsking; });
        sxNameEntry& tNew = mNames[pxAsn];
        tNew.mName.mAsn = pxAsn;
        // A new entry starts as asking, and the address is listed before the question goes out, so
        // the answer finds whom to tell.
        tNew.mWaiting << pxAddress;
        // The empty address marks this as a name question for mxOnAnswer.
        mxAsk({cxAsOriginQuestions::mxAsName(pxAsn, mZones), QString(), pxAsn});
        return;
    }
    // A second hop with the same AS joins the question under way; a finished name is handed over
    // immediately.
    if (tKept->mAsking)
        tKept->mWaiting << pxAddress;
    else
        mxGiveName(pxAddress, tKept->mName);
}

void cxAsLookup::mxGiveName(const QString& pxAddress, const sxAsName& pxName)
{
    const auto tFound = mHops.find(pxAddress);
    if (tFound == mHops.end())
        return;
    for (sxAsName& tSlot : tFound->mHop.mNames)
        if (tSlot.mAsn == pxName.mAsn)
            tSlot = pxName;
    // Names that were not found are given too, so failures also count. A hop with two ASes goes
    // from 2 to 1 at the first and is announced at the second. The entry is not used after
    // mxFinish, whose receivers may call mxLookUp and change the table.
    if (--tFound->mNamesMissing == 0) {
        tFound->mHop.mState = sxAsHop::eState_Found;
        mxFinish(pxAddress);
    }
}

void cxAsLookup::mxOnName(const sxQuestion& pxQuestion, QDnsLookup* pxLookup, bool pxTimedOut)
{
    const auto tFound = mNames.find(pxQuestion.mAsn);
    if (tFound == mNames.end())
        return;
    tFound->mExpiresMs = mxExpiry(pxLookup, pxTimedOut);
    // After a time-out or an error the entry keeps the bare AS number it was created with.
    if (!pxTimedOut && pxLookup->error() == QDnsLookup::NoError)
        tFound->mName = cxAsOriginText::mxName(textsOf(pxLookup), pxQuestion.mAsn);
    if (tFound->mName.mFound || !mRdap.mManager) {
        mxNameKnown(pxQuestion.mAsn);
        return;
    }
    // The AS's own registry knows its name.
    auto* tQuery = new cxRdapQuery(this, mRdap.mManager, mRdap.mDataDir, mRdap.mBootstrapBase, pxQuestion.mAsn);
    const quint32 tAsn = pxQuestion.mAsn;
    // mAsking stays true until the result is in, so hops needing this AS meanwhile are added to
    // the waiting list. The result is queued, as for networks.
    connect(tQuery, &cxRdapQuery::mxSig_Result, this, [this, tAsn](const sxRdapResult& pxResult) {
        QMetaObject::invokeMethod(this, [this, tAsn, pxResult] { mxOnRdapName(tAsn, pxResult); },
                                  Qt::QueuedConnection);
    });
    tQuery->mxStart();
}

void cxAsLookup::mxOnRdapName(quint32 pxAsn, const sxRdapResult& pxResult)
{
    const auto tFound = mNames.find(pxAsn);
    if (tFound == mNames.end())
        return;
    const QString tName = pxResult.mName.isEmpty() ? pxResult.mUser : pxResult.mName;
    // Only a usable name replaces the entry and gets the longer RDAP lifetime; otherwise the
    // expiry from DNS remains, and the AS is asked again sooner.
    if (pxResult.mOutcome == sxRdapResult::eAnswered && !tName.isEmpty()) {
        tFound->mName.mFound = true;
        tFound->mName.mName = tName;
        tFound->mName.mCountry = cxAsOriginText::mxCountry(pxResult.mCountry);
        tFound->mExpiresMs = mClock.elapsed() + mLimits.mRdapMs;
    }
    mxNameKnown(pxAsn);
}

void cxAsLookup::mxNameKnown(quint32 pxAsn)
{
    sxNameEntry& tEntry = mNames[pxAsn];
    tEntry.mAsking = false;
    // List and name are copied and the list emptied before the loop, since mxGiveName can emit
    // mxSig_Found and so run foreign code; the entry is not touched after that.
    const QStringList tWaiting = tEntry.mWaiting;
    const sxAsName tName = tEntry.mName;
    tEntry.mWaiting.clear();
    for (const QString& tAddress : tWaiting)
        mxGiveName(tAddress, tName);
}

void cxAsLookup::mxFinish(const QString& pxAddress)
{
    // The signal carries a copy of the hop, so receivers do not depend on the entry staying in the
    // table.
    emit mxSig_Found(pxAddress, mHops.value(pxAddress).mHop);
}
