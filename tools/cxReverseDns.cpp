/*
 * Follows a name to its address, the address to its host name and that name back to addresses, one
 * question step at a time. Pool results arrive in the three QHostInfo slots, a named server's
 * answers in mxOnServerAnswer; both lead into mxNameAddresses, mxReverseOutcome and
 * mxForwardAddresses, which ask the next question or end the look-up through mxProcessResult.
 * mPending, with mRequestId or mAskedIds, decides whether an arriving answer still counts. The
 * order of the recorded steps relies on answers coming later through the event loop, not from
 * inside the asking call.
 */
#include "tools/cxReverseDns.h"

#include "dns/cxDnsAsker.h"
#include "dns/cxDnsRecordText.h"
#include "lookups/cxHostLookupPool.h"
#include "tools/cxAddressText.h"
#include "tools/cxMailDns.h"

#include <QHostAddress>

namespace {
// Questions to a named server, told apart by their ids; GUI thread only.
quint64 gNextQuestionId = 0;
} // namespace

// The pool must exist even when an asker is given, because its signal is connected in both cases.
// All connections are made before mxStart sends the first question.
cxReverseDns::cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool,
                           cxDnsAsker* pxAsker, const sxDnsQuestion& pxServer)
    : QObject(pxParent), mHost(pxHost), mPool(pxPool), mAsker(pxAsker), mServer(pxServer)
{
    if (mAsker)
        connect(mAsker, &cxDnsAsker::mxSig_Answered, this,
                [this](quint64 pxId, const sxDnsServerAnswer& pxAnswer) { mxOnServerAnswer(pxId, pxAnswer); });
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, [this] { mxTimeout(); });
    connect(mPool, &cxHostLookupPool::mxSig_LookupStarted, this, &cxReverseDns::mxOnLookupStarted);
    mxStart();
}

// An address goes straight to the reverse question, so its steps lack the two about resolving a
// name.
void cxReverseDns::mxStart()
{
    const QHostAddress address(mHost);
    if (!address.isNull()) {
        // Written as the program reads it ("127.1" is 127.0.0.1), so that the forward answer
        // compares with it.
        mResult.mHostIp = address.toString();
        mxAsk(eAsk_Reverse, mResult.mHostIp);
    } else {
        mxAsk(eAsk_Name, mHost);
        mxStep(sxReverseDnsStep::eResolvingName, mHost);
    }
}

// Each step's question passes through here, so mxRequest ends the previous step's limit each time.
// With the pool, the id is known only once its call has returned; a start signal or result can be
// matched only after that.
void cxReverseDns::mxAsk(eAsk pxAsk, const QString& pxName)
{
    if (!mAsker) {
        mxRequest(pxAsk == eAsk_Name      ? mPool->mxLookup(this, pxName, true)
                  : pxAsk == eAsk_Reverse ? mPool->mxReverseLookup(this, pxName, true)
                                          : mPool->mxDoubleReverseLookup(this, pxName, true));
        return;
    }
    // The client keeps the limit, counted from when a worker asks; no pool id is awaited.
    mxRequest(0);
    mAsked = pxAsk;
    mAskedIds.clear();
    mAnswers.clear();
    // Addresses need two questions, one per family, and the step waits for both; a reverse step
    // has just one.
    const QStringList types = pxAsk == eAsk_Reverse ? QStringList{QStringLiteral("PTR")}
                                                    : QStringList{QStringLiteral("A"), QStringLiteral("AAAA")};
    for (const QString& type : types) {
        sxDnsQuestion question = mServer;
        question.mName = pxAsk == eAsk_Reverse ? cxMailDns::mxReverseName(QHostAddress(pxName)) : pxName;
        question.mType = type;
        question.mTimeoutMs = mTimeoutMs;
        // Id and empty answer are appended as a pair, so that an index into one list fits the
        // other.
        mAskedIds << ++gNextQuestionId;
        mAnswers << sxDnsServerAnswer();
        mAsker->mxAsk(mAskedIds.last(), question, false, QString());
    }
}

// An id that is not in the list belongs to another look-up on the same asker or to an earlier
// step, and is ignored.
void cxReverseDns::mxOnServerAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer)
{
    const int index = mAskedIds.indexOf(pxId);
    if (!mPending || index < 0)
        return;
    // Ids start at 1, so 0 can mark an answered question. With ids 7 and 8, the answer to 8 leaves
    // 7, 0 and the step waits on; the answer to 7 leaves 0, 0 and the evaluation begins.
    mAskedIds[index] = 0;
    mAnswers[index] = pxAnswer;
    if (mAskedIds.count(0) < mAskedIds.size())
        return;
    // Cleared before the outcome is handled, because the next mxAsk sets it again; clearing it
    // afterwards would drop the next step's answer.
    mPending = false;
    QList<QHostAddress> addresses;
    QString name;
    QString reason;
    for (const sxDnsServerAnswer& answer : qAsConst(mAnswers)) {
        // An error in either answer ends the look-up with that error as the reason, even if the
        // other family brought addresses. The report is out then, so nothing more may be asked.
        if (!answer.mError.isEmpty()) {
            mxTimeout(answer.mError);
            return;
        }
        // The first reason is kept but matters only when nothing usable came: if A brings
        // addresses and AAAA is answered SERVFAIL, the addresses are used and the reason is
        // dropped.
        if (reason.isEmpty())
            reason = mxServerReason(answer);
        for (const QString& line : answer.mAnswer) {
            const cxDnsRecordText::sxRecord record = cxDnsRecordText::mxRecord(line);
            if (!record.mValid)
                continue;
            // Null for data that is no address, such as a host name. A CNAME in the answer matches
            // neither branch and is passed over; of several PTR names the first counts, without
            // its final dot.
            const QHostAddress address(record.mData);
            if ((record.mType == QLatin1String("A") || record.mType == QLatin1String("AAAA")) && !address.isNull())
                addresses << address;
            else if (record.mType == QLatin1String("PTR") && name.isEmpty())
                name = record.mData.endsWith(QLatin1Char('.')) ? record.mData.chopped(1) : record.mData;
        }
    }
    if (mAsked == eAsk_Name)
        mxNameAddresses(addresses, reason);
    else if (mAsked == eAsk_Forward)
        mxForwardAddresses(addresses, reason);
    else if (!name.isEmpty())
        mxReverseOutcome(sxReverseDnsStep::eReverseName, name, QString());
    else
        mxReverseOutcome(reason.isEmpty() ? sxReverseDnsStep::eNoPtr : sxReverseDnsStep::eReverseFailed, QString(),
                         reason);
}

// NXDOMAIN is a proper answer that there is no such name, so a reverse step ends as eNoPtr.
// SERVFAIL gives a reason, and the same step ends as eReverseFailed.
QString cxReverseDns::mxServerReason(const sxDnsServerAnswer& pxAnswer) const
{
    if (pxAnswer.mRcode == QLatin1String("NOERROR") || pxAnswer.mRcode == QLatin1String("NXDOMAIN"))
        return QString();
    return tr("%1 answered %2").arg(mServer.mServerName, pxAnswer.mRcode);
}

// Only stops the timer; mxOnLookupStarted starts it again. Left running, the previous step's limit
// could expire while the new request still waits in the queue.
void cxReverseDns::mxRequest(qint32 pxRequestId)
{
    mRequestId = pxRequestId;
    mPending = true;
    mTimeoutTimer.stop();
}

// The pool signals the start of other look-ups' requests too, hence the comparison of ids.
void cxReverseDns::mxOnLookupStarted(qint32 pxLookupId)
{
    if (mPending && pxLookupId == mRequestId)
        mTimeoutTimer.start(mTimeoutMs);
}

bool cxReverseDns::mxIsAwaited(const QHostInfo& pxQHostInfo) const
{
    return mPending && pxQHostInfo.lookupId() == mRequestId;
}

// The error code is not looked at: a failed look-up has no addresses and ends like an empty one.
void cxReverseDns::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    mxNameAddresses(pxQHostInfo.addresses(), QString());
}

void cxReverseDns::mxNameAddresses(const QList<QHostAddress>& pxAddresses, const QString& pxReason)
{
    if (pxAddresses.isEmpty()) {
        mxStep(sxReverseDnsStep::eNameUnresolved, QString(), QString(), false, pxReason);
        mxProcessResult();
        return;
    }
    // Only the first address is followed; the forward check later compares with it.
    mResult.mHostIp = pxAddresses.first().toString();
    mxAsk(eAsk_Reverse, mResult.mHostIp);
    mxStep(sxReverseDnsStep::eNameResolved, QString(), mResult.mHostIp);
}

// Errors other than HostNotFound, such as an unreachable server, do not prove that the name is
// missing and are therefore reported as eReverseFailed.
void cxReverseDns::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    const QString name = pxQHostInfo.hostName();
    const bool noName = cxAddressText::mxIsNoName(name, mResult.mHostIp);
    if (pxQHostInfo.error() == QHostInfo::NoError && !noName)
        mxReverseOutcome(sxReverseDnsStep::eReverseName, name, QString());
    // The resolver hands back the address itself, in its own spelling, when it has no PTR name.
    else if (pxQHostInfo.error() == QHostInfo::HostNotFound
             || (pxQHostInfo.error() == QHostInfo::NoError && noName))
        mxReverseOutcome(sxReverseDnsStep::eNoPtr, QString(), QString());
    else
        mxReverseOutcome(sxReverseDnsStep::eReverseFailed, QString(), QString());
}

// Only a found name carries the chain on to the forward question; the other kinds end it.
void cxReverseDns::mxReverseOutcome(sxReverseDnsStep::eKind pxKind, const QString& pxName,
                                    const QString& pxReason)
{
    if (pxKind == sxReverseDnsStep::eReverseName) {
        mResult.mHostName = pxName;
        mxAsk(eAsk_Forward, mResult.mHostName);
        mxStep(sxReverseDnsStep::eReverseName, mResult.mHostName, mResult.mHostIp,
               QHostAddress(mResult.mHostIp).protocol() == QAbstractSocket::IPv6Protocol);
        return;
    }
    if (pxKind == sxReverseDnsStep::eNoPtr)
        mxStep(sxReverseDnsStep::eNoPtr, QString(), mResult.mHostIp);
    else
        mxStep(sxReverseDnsStep::eReverseFailed, QString(), QString(), false, pxReason);
    mxProcessResult();
}

void cxReverseDns::mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    mxForwardAddresses(pxQHostInfo.addresses(), QString());
}

void cxReverseDns::mxForwardAddresses(const QList<QHostAddress>& pxAddresses, const QString& pxReason)
{
    if (pxAddresses.isEmpty()) {
        mxStep(sxReverseDnsStep::eForwardNone, QString(), QString(), false, pxReason);
        mxProcessResult();
        return;
    }
    // A round-robin or dual-stack name has several addresses: the name confirms the looked-up
    // address when it is among them, and shows that one (else the first of its family).
    const QHostAddress compared = cxAddressText::mxBestMatch(pxAddresses, mResult.mHostIp);
    mResult.mHostNameIp = compared.toString();
    mxStep(sxReverseDnsStep::eForwardAddress, mResult.mHostName, mResult.mHostNameIp,
           compared.protocol() == QAbstractSocket::IPv6Protocol);
    if (!cxAddressText::mxSame(mResult.mHostNameIp, mResult.mHostIp))
        mxStep(sxReverseDnsStep::eMismatch, QString(), mResult.mHostIp);
    mxProcessResult();
}

// Serves the step timer, with an empty reason, and errors of the asker, with their text; both are
// recorded as eTimedOut.
void cxReverseDns::mxTimeout(const QString& pxReason)
{
    mPending = false; // an answer after this is too late
    mxStep(sxReverseDnsStep::eTimedOut, QString(), QString(), false, pxReason);
    mxProcessResult();
}

// The object lives on until the event loop deletes it, so answers can still arrive; the cleared
// mPending keeps them from causing a second report.
void cxReverseDns::mxProcessResult(bool)
{
    mTimeoutTimer.stop();
    emit mxSig_Result(mHost, mResult);
    deleteLater();
}

void cxReverseDns::mxStep(sxReverseDnsStep::eKind pxKind, const QString& pxName,
                          const QString& pxAddress, bool pxIpv6, const QString& pxReason)
{
    mResult.mSteps << sxReverseDnsStep{pxKind, pxName, pxAddress, pxIpv6, pxReason};
}
