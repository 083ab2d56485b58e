/*
 * Answers one whois query by following referrals over TCP, starting at the root server, and falls
 * back on RDAP where port 43 gives nothing useful. The entry is first turned into the kind the
 * mode needs, a name or an address. Then mxConnectStep, mxConnected, mxReadAvailable and
 * mxFinished form a loop that runs once per server, with mStep counting the servers and mAnswer
 * holding the current reply. The loop ends in mxProcessResult or, by way of mxAskRdap, in
 * mxOnRdapResult. Both set mDone, so that mxReport sends one result and the object then deletes
 * itself.
 */
#include "tools/cxWhois.h"

#include "kbBuildSettings.h"
#include "lookups/cxHostLookupPool.h"
#include "process/sxAppContext.h"
#include "tools/cxAddressText.h"
#include "tools/cxEppStatus.h"
#include "tools/cxQTcpSocketPlus.h"
#include "tools/cxRdapQuery.h"
#include "tools/cxRemoteText.h"
#include "tools/cxWhoisExpiry.h"
#include "tools/cxWhoisText.h"

#include <QHostAddress>

namespace {
const quint16 kWhoisPort = 43;
const char* const kSeparator = "==============================================";
const int kReferralsAllowed = 5; // referrals followed after the root server's
}

cxWhois::cxWhois(QObject* pxParent, bool pxDomainMode, const QString& pxEntry,
                 cxHostLookupPool* pxPool, qint32 pxStartDelayMs)
    : QObject(pxParent), mPool(pxPool)
{
    mResult.mDomainMode = pxDomainMode;
    mResult.mQuery = pxEntry;
    connect(&mTimeoutTimer, &QTimer::timeout, this, &cxWhois::mxTimeout);
    mAnswerTimer.setSingleShot(true);
    connect(&mAnswerTimer, &QTimer::timeout, this, &cxWhois::mxCloseNoSuccess);
    if (pxStartDelayMs > 0) {
        mStartTimer.setSingleShot(true);
        connect(&mStartTimer, &QTimer::timeout, this, &cxWhois::mxStartPrepareDomain);
        mStartTimer.start(pxStartDelayMs);
    } else {
        // Queued even without a delay, so that the creator can connect to mxSig_Result and set the
        // run's budget before anything starts.
        QMetaObject::invokeMethod(this, &cxWhois::mxStartPrepareDomain, Qt::QueuedConnection);
    }
}

void cxWhois::mxStartPrepareDomain()
{
    const bool isAddress = !QHostAddress(mResult.mQuery).isNull();
    // True when the entry already fits the mode: a name in domain mode or an address in the other.
    // Otherwise a lookup converts it first, and its answer goes on to mxStartFinal.
    if (mResult.mDomainMode == !isAddress)
        mxStartFinal();
    else if (mResult.mDomainMode)
        mLookupId = mPool->mxReverseLookup(this, mResult.mQuery, true);
    else
        mLookupId = mPool->mxLookup(this, mResult.mQuery, true);
}

void cxWhois::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    // The id ties the answer to this query's own request; an answer to another request is dropped.
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    if (pxQHostInfo.addresses().isEmpty()) {
        mResult.mNotice = sxWhoisResult::eUnresolvable;
        mxProcessResult(false);
        return;
    }
    // mEntry keeps what was typed once mQuery is replaced. It stays empty without a conversion,
    // which mxFinished uses to tell the two cases apart.
    mResult.mEntry = mResult.mQuery;
    mResult.mQuery = pxQHostInfo.addresses().first().toString();
    mxStartFinal();
}

void cxWhois::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    if (cxAddressText::mxIsNoName(pxQHostInfo.hostName(), mResult.mQuery)) {
        // Without a PTR name the query goes on with the address itself, and the notice records
        // why.
        mResult.mNotice = sxWhoisResult::eNoPtrName;
    } else {
        mResult.mEntry = mResult.mQuery;
        mResult.mQuery = pxQHostInfo.hostName();
    }
    mxStartFinal();
}

void cxWhois::mxStartFinal()
{
    mxConnectStep(1, {kbBuildSettings::WhoisRootServer, kWhoisPort});
}

// Opens the connection for one step and resets what belongs to a single attempt. Steps count from
// 1, the root server; a retry comes in with the same step and server.
void cxWhois::mxConnectStep(int pxStep, const sxWhoisReferral& pxServer)
{
    mxDropProbe();
    if (pxStep >= 2 && mRunBudget && *mRunBudget <= 0) {
        // The run holds all it may: what came so far is shown, nothing more is asked for.
        mResult.mFailure = sxWhoisResult::eRunLimit;
        mxProcessResult(false);
        return;
    }
    mStep = pxStep;
    mServer = pxServer;
    mAsked.append(mxServerKey(pxServer));
    mAnswer.clear();
    mQuerySent = false;
    // The cause reported if the connect timer runs out before the socket has named one itself.
    mProbeFailure = sxWhoisResult::eNoConnection;
    mProbeError.clear();
    mProbe = new cxQTcpSocketPlus(this, 0, 15000, QIODevice::ReadWrite);
    connect(mProbe, &QAbstractSocket::connected, this, &cxWhois::mxConnected);
    connect(mProbe, &QIODevice::readyRead, this, &cxWhois::mxReadAvailable);
    connect(mProbe, &QIODevice::readChannelFinished, this, &cxWhois::mxFinished);
    connect(mProbe, &cxQTcpSocketPlus::mxSig_ConnectionResult, this, &cxWhois::mxOnProbeResult);
    mProbe->mxConnectToHost(mServer.mHost, mServer.mPort, mPool, true);
    // Covers the time up to the connection; mxConnected stops it and the answer timer takes over.
    mTimeoutTimer.start(mTimeoutMs);
}

void cxWhois::mxDropProbe()
{
    if (!mProbe)
        return;
    // Disconnected first, so that aborting it reports nothing to this query.
    mProbe->disconnect(this);
    mProbe->abort();
    mProbe->deleteLater();
    mProbe = nullptr;
}

// Notes the cause of a failed attempt without retrying: the next attempt starts when mTimeoutTimer
// fires. The one exception is a refusal at step 2, which gives up at once.
void cxWhois::mxOnProbeResult(bool pxSuccessful, QAbstractSocket::SocketError pxSocketError,
                              const QString& pxErrorString)
{
    if (pxSuccessful)
        return;
    // Kept for the report should the tries run out: the cause of the latest attempt's failure.
    switch (pxSocketError) {
    case QAbstractSocket::HostNotFoundError:
        mProbeFailure = sxWhoisResult::eServerNotFound;
        break;
    case QAbstractSocket::ConnectionRefusedError:
        mProbeFailure = sxWhoisResult::eConnectionRefused;
        break;
    case QAbstractSocket::SocketTimeoutError:
        mProbeFailure = sxWhoisResult::eNoConnection;
        break;
    default:
        mProbeFailure = sxWhoisResult::eSocketError;
        mProbeError = pxErrorString;
        break;
    }
    // A referred server that refuses will not answer on a second try either.
    if (pxSocketError == QAbstractSocket::ConnectionRefusedError && mStep == 2)
        mxCloseNoSuccess();
}

void cxWhois::mxTimeout()
{
    // The first attempt is not counted as a reconnect, so with 2 allowed a server is tried three
    // times.
    if (mReconnectsSoFar == mReconnectsAllowed) {
        mxCloseNoSuccess();
        return;
    }
    ++mReconnectsSoFar;
    mAsked.removeLast(); // the same server again, not a new one
    mxConnectStep(mStep, mServer);
}

void cxWhois::mxConnected()
{
    // Every server reached gives the next one its full number of tries.
    mReconnectsSoFar = 0;
    mTimeoutTimer.stop();
    QString line = mResult.mQuery;
    // Verisign's server also matches other records, such as name servers, for a bare name; the
    // keyword narrows the search to domains.
    if (mStep == 2 && mResult.mDomainMode && mReferralServer.mHost.contains("verisign"))
        line.prepend("domain ");
    mProbe->write((line + "\r\n").toUtf8());
    mQuerySent = true;
    // Started once and not renewed by arriving data, so an answer that trickles in must still be
    // complete within this time.
    mAnswerTimer.start(kAnswerTimeoutMs);
}

void cxWhois::mxReadAvailable()
{
    // A full buffer or a spent budget ends the answer without waiting for the server to close the
    // connection.
    if (mxReadAnswer())
        mxFinished();
}

// Moves what the socket holds into mAnswer, as far as both limits allow, and returns true once one
// of them is reached. Bytes beyond the limit stay in the socket, where mxTakeAnswer can still see
// them.
bool cxWhois::mxReadAnswer()
{
    if (!mProbe || !mProbe->isReadable())
        return false;
    // The root's answers are small and name the next server; the run's bound is for the rest.
    const bool counted = mRunBudget && mStep >= 2;
    qint64 room = kAnswerLimitBytes - mAnswer.size();
    // With 900 KiB of a 1 MiB limit taken and 50 KiB of budget left, room is min(124, 50) = 50
    // KiB. The qMax keeps an overdrawn budget from giving a negative length.
    if (counted)
        room = qMin(room, qMax<qint64>(*mRunBudget, 0));
    const QByteArray read = mProbe->read(room);
    mAnswer += read;
    if (counted)
        *mRunBudget -= read.size();
    return mAnswer.size() >= kAnswerLimitBytes || (counted && *mRunBudget <= 0);
}

// Closes the current step's exchange: reads what is left, decodes the bytes in one go, so that
// characters split between two reads stay whole, and drops the connection.
QString cxWhois::mxTakeAnswer()
{
    mAnswerTimer.stop();
    const bool full = mxReadAnswer();
    // Waiting bytes or an open connection mean that the run's limit cut something off; a budget
    // spent exactly on the last byte of a closed connection gets no note. As full is false without
    // a socket, mProbe can be used below without a test.
    const bool more = full && mProbe && mProbe->bytesAvailable() > 0;
    QString answer = cxRemoteText::mxDecode(mAnswer);
    if (mAnswer.size() >= kAnswerLimitBytes)
        answer += "\n\n" + tr("[The answer was longer than 1 MiB; the rest was dropped.]");
    else if (full && (more || mProbe->state() == QAbstractSocket::ConnectedState))
        answer += "\n\n" + mxRunLimitNote();
    mAnswer.clear();
    mxDropProbe();
    return answer;
}

QString cxWhois::mxRunLimitNote()
{
    return tr("[The answers of this run reached 8 MiB; the rest was dropped.]");
}

// The root's answer is kept apart, as it speaks of the registry. Later answers go in front of
// earlier ones: after step 4 the text reads answer 4, answer 3, answer 2, so the server asked last
// comes first.
void cxWhois::mxKeepAnswer(const QString& pxAnswer)
{
    if (mStep == 1)
        mRootAnswer = pxAnswer;
    else if (mStep == 2)
        mResultText += pxAnswer;
    else
        mResultText = pxAnswer + kSeparator + mResultText;
}

void cxWhois::mxFinished()
{
    // mxReadAvailable may have finished this answer already; mxTakeAnswer then dropped the socket,
    // and the end of the channel must not count as a second answer.
    if (mDone || !mProbe)
        return;
    const QString answer = mxTakeAnswer();
    mxKeepAnswer(answer);
    if (mStep == 1) {
        mReferralServer = cxWhoisText::mxReferral(answer);
        if (!mResult.mDomainMode)
            mResult.mRegistryStatus = cxWhoisText::mxLineValue(answer, "status:");
        if (mReferralServer.mHost.isEmpty()) {
            if (!mResult.mRegistryStatus.isEmpty()) {
                mResult.mNotice = sxWhoisResult::eNoNotice;
                // Copied because mxProcessResult shows mRootAnswer just after a failure, and this
                // is none.
                mResultText = answer;
            } else if (mResult.mDomainMode && !mResult.mEntry.isEmpty()) {
                // A filled mEntry in domain mode means that the name came from a reverse lookup
                // and was not typed.
                mResult.mNotice = sxWhoisResult::eNotADomain;
            } else {
                mResult.mNotice = sxWhoisResult::eInvalidRequest;
            }
            // The root's own status (reserved blocks) is an answer; no whois server is none.
            if (mResult.mRegistryStatus.isEmpty())
                mxAskRdap(false);
            else
                mxProcessResult(false);
            return;
        }
        mxConnectStep(2, mReferralServer);
        return;
    }
    if (mStep == 2 && (answer.trimmed().isEmpty() || cxWhoisText::mxSaysDiscontinued(answer))) {
        // The server did reply, so if there is no RDAP service either, its answer is processed as
        // a success.
        mxAskRdap(true);
        return;
    }
    const sxWhoisReferral next = cxWhoisText::mxReferral(answer);
    const QString key = mxServerKey(next);
    if (next.mHost.isEmpty() || key == mAsked.last()) {
        mxProcessResult(true); // no referral, or the server names itself
        return;
    }
    // Any server asked earlier in this query counts, not just the previous one, so longer circles
    // end here too.
    if (mAsked.contains(key)) {
        mResultText += "\n" + tr("[The referral to %1 was not followed: that server has "
                                    "already answered (a referral loop).]").arg(key);
        mxProcessResult(true);
        return;
    }
    // The root is step 1, so step 6 was reached by five referrals, the root's included; a sixth is
    // not followed.
    if (mStep > kReferralsAllowed) {
        mResultText += "\n" + tr("[The referral to %1 was not followed: at most %2 "
                                    "referrals are followed.]").arg(key).arg(kReferralsAllowed);
        mxProcessResult(true);
        return;
    }
    mxConnectStep(mStep + 1, next);
}

// Makes two spellings of one server compare equal: HOST with port 43 becomes host, and with port
// 4343 it becomes host:4343.
QString cxWhois::mxServerKey(const sxWhoisReferral& pxServer)
{
    const QString host = pxServer.mHost.toLower();
    return pxServer.mPort == kWhoisPort ? host : host + ':' + QString::number(pxServer.mPort);
}

// Gives up on the current server, after its tries ran out, after a refusal at step 2 or when the
// answer took too long. mQuerySent tells a server that was not reached from one that did not
// finish its answer.
void cxWhois::mxCloseNoSuccess()
{
    if (mDone)
        return;
    mResult.mFailedServer = mServer.mHost;
    mResult.mFailedPort = mServer.mPort;
    if (mQuerySent) {
        mResult.mFailure = sxWhoisResult::eAnswerUnfinished;
        mResult.mWaitedMs = kAnswerTimeoutMs;
    } else {
        mResult.mFailure = mProbeFailure;
        // The whole allowance, not a measured time: with 2 reconnects and 15000 ms each it gives
        // 45000.
        mResult.mWaitedMs = (mReconnectsAllowed + 1) * mTimeoutMs;
        mResult.mSocketError = mProbeError;
    }
    // What the servers sent before the failure stays on the page, above the error, and the
    // columns are read from it: a partial answer of this step counts too.
    if (mProbe && mStep > 0) {
        const QString partial = mxTakeAnswer();
        if (!partial.isEmpty())
            mxKeepAnswer(partial);
    }
    // RDAP stands in for the server that the root named. From step 3 on an earlier server has
    // already answered, so the failure is reported along with that text.
    if (mStep == 2)
        mxAskRdap(false);
    else
        mxProcessResult(false);
}

void cxWhois::mxAskRdap(bool pxPortSuccessful)
{
    // RDAP is asked at most once per query.
    if (mDone || mRdapAsked)
        return;
    mRdapAsked = true;
    mPortSuccessful = pxPortSuccessful;
    // With both timers stopped and the socket gone, port 43 can no longer end the query while RDAP
    // is working.
    mTimeoutTimer.stop();
    mAnswerTimer.stop();
    mxDropProbe();
    auto* rdap = new cxRdapQuery(this, gApp.mNetworkAccessManager, gApp.mDataDirectory,
                                 kbBuildSettings::RdapBootstrapUrl, mResult.mQuery);
    connect(rdap, &cxRdapQuery::mxSig_Result, this, &cxWhois::mxOnRdapResult);
    // Set before the start, so that RDAP answers draw on the same budget as those of port 43.
    rdap->mxSetRunBudget(mRunBudget);
    rdap->mxStart();
}

void cxWhois::mxOnRdapResult(const sxRdapResult& pxResult)
{
    // Without an RDAP service the outcome of port 43 stands.
    if (pxResult.mOutcome == sxRdapResult::eNoService) {
        // Runs ahead of the mDone test because mxProcessResult makes that test itself; setting
        // mDone first would suppress the result.
        mxProcessResult(mPortSuccessful);
        return;
    }
    if (mDone)
        return;
    mDone = true;
    QString text = pxResult.mOutcome == sxRdapResult::eAnswered ? pxResult.mText : pxResult.mError;
    if (!pxResult.mRegistrarText.isEmpty())
        text += QLatin1Char('\n') + QLatin1String(kSeparator) + QLatin1Char('\n') + pxResult.mRegistrarText;
    // The answer is RDAP's alone: no notice, failure or root status of port 43 goes with it.
    mResult.mNotice = sxWhoisResult::eNoNotice;
    mResult.mFailure = sxWhoisResult::eNoFailure;
    mResult.mRegistryStatus.clear();
    mResult.mText = text;
    mResult.mRdapUrl = pxResult.mServiceUrl;
    if (pxResult.mOutcome == sxRdapResult::eFailed) {
        mResult.mState = sxWhoisResult::eRdapFailed;
        mResult.mRdapError = pxResult.mError;
    } else if (mResult.mDomainMode) {
        // In domain mode an object unknown to RDAP means that the name is free; its text is then
        // the message in mError.
        mResult.mState = pxResult.mOutcome == sxRdapResult::eNotFound ? sxWhoisResult::eAvailable
                                                                      : sxWhoisResult::eTaken;
        mResult.mExpiry = {pxResult.mExpiration.trimmed(), cxWhoisExpiry::mxReadDate(pxResult.mExpiration)};
        mResult.mEppStatus = cxEppStatus::mxNotable(pxResult.mStatuses);
    } else {
        mResult.mUser = pxResult.mUser;
        if (!pxResult.mCountry.isEmpty())
            mResult.mCountryCode = pxResult.mCountry;
    }
    mxReport();
}

// Ends the query with the outcome of port 43 and reads the columns from the collected text.
// pxSuccessful says that the last server answered; a failure is told by mFailure and a query
// without a usable server by mNotice.
void cxWhois::mxProcessResult(bool pxSuccessful)
{
    if (mDone)
        return;
    mDone = true;
    mTimeoutTimer.stop();
    mAnswerTimer.stop();
    mxDropProbe();

    // After a network failure the answers of the servers beyond the root still tell the
    // columns; the root's answer alone speaks of the registry, not of the entry.
    const bool failed = mResult.mFailure != sxWhoisResult::eNoFailure;
    // A status from the root alone comes with neither success nor failure, so its text is shown
    // but no columns are read from it.
    const bool answered = pxSuccessful || (failed && !mResultText.isEmpty());
    if (mResult.mDomainMode) {
        if (!answered) {
            mResult.mState = sxWhoisResult::eNoAnswer;
        } else if (cxWhoisText::mxIsAvailable(mResultText)) {
            mResult.mState = sxWhoisResult::eAvailable;
        } else {
            mResult.mState = sxWhoisResult::eTaken;
            // Expiry and status codes are looked for in taken names; for a free one they stay
            // unset.
            mResult.mExpiry = cxWhoisExpiry::mxFind(mResultText);
            mResult.mEppStatus = cxEppStatus::mxNotable(cxEppStatus::mxWhoisCodes(mResultText));
        }
    } else if (answered) {
        mResult.mCountryCode = cxWhoisText::mxFieldValue(mResultText, "country:");
        mResult.mUser = cxWhoisText::mxUser(mResultText);
    }

    // A failure at the referred server leaves the root's answer as all there is to show.
    mResult.mText = mResultText.isEmpty() && failed ? mRootAnswer : mResultText;
    mxReport();
}

void cxWhois::mxReport()
{
    // The row keeps the page made of it: without the room its growth left, a long one costs its size.
    mResult.mText.squeeze();
    emit mxSig_Result(mResult);
    // Deferred, because this runs inside slots called by the timers, the socket or the RDAP query,
    // which belong to this object and must outlive the call.
    deleteLater();
}
