#include "tools/cxWhois.h"

#include "app/cxHostLookupPool.h"
#include "app/kbGlobals.h"
#include "kbBuildSettings.h"
#include "tools/cxAddressText.h"
#include "tools/cxLists.h"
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
    : QObject(pxParent), mPool(pxPool), mQuery(pxEntry), mDomainMode(pxDomainMode)
{
    connect(&mTimeoutTimer, &QTimer::timeout, this, &cxWhois::mxTimeout);
    mAnswerTimer.setSingleShot(true);
    connect(&mAnswerTimer, &QTimer::timeout, this, &cxWhois::mxCloseNoSuccess);
    if (pxStartDelayMs > 0) {
        mStartTimer.setSingleShot(true);
        connect(&mStartTimer, &QTimer::timeout, this, &cxWhois::mxStartPrepareDomain);
        mStartTimer.start(pxStartDelayMs);
    } else {
        QMetaObject::invokeMethod(this, &cxWhois::mxStartPrepareDomain, Qt::QueuedConnection);
    }
}

void cxWhois::mxStartPrepareDomain()
{
    const bool isAddress = !QHostAddress(mQuery).isNull();
    if (mDomainMode == !isAddress)
        mxStartFinal();
    else if (mDomainMode)
        mLookupId = mPool->mxReverseLookup(this, mQuery, true);
    else
        mLookupId = mPool->mxLookup(this, mQuery, true);
}

void cxWhois::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    if (pxQHostInfo.addresses().isEmpty()) {
        mNoticeHtml = tr("Cannot resolve Hostname to IP Address");
        mxProcessResult(false);
        return;
    }
    mEntry = mQuery;
    mQuery = pxQHostInfo.addresses().first().toString();
    mxStartFinal();
}

void cxWhois::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (mDone || pxQHostInfo.lookupId() != mLookupId)
        return;
    if (cxAddressText::mxIsNoName(pxQHostInfo.hostName(), mQuery)) {
        mNoticeHtml = tr("<B>You entered an IP address for a Domain Whois lookup. This is fine as "
                         "long as the IP address can be resolved to a<BR>domain name by a reverse "
                         "lookup. However the lookup failed so we will do IP Whois instead:</B><P>");
    } else {
        mEntry = mQuery;
        mQuery = pxQHostInfo.hostName();
    }
    mxStartFinal();
}

void cxWhois::mxStartFinal()
{
    mxConnectStep(1, {kbBuildSettings::WhoisRootServer, kWhoisPort});
}

void cxWhois::mxConnectStep(int pxStep, const sxWhoisReferral& pxServer)
{
    mxDropProbe();
    if (pxStep >= 2 && mRunBudget && *mRunBudget <= 0) {
        // The run holds all it may: what came so far is shown, nothing more is asked for.
        mErrorHtml = mxRunLimitNote();
        mxProcessResult(false);
        return;
    }
    mStep = pxStep;
    mServer = pxServer;
    mAsked.append(mxServerKey(pxServer));
    mAnswer.clear();
    mProbe = new cxQTcpSocketPlus(this, 0, 15000, QIODevice::ReadWrite);
    connect(mProbe, &QAbstractSocket::connected, this, &cxWhois::mxConnected);
    connect(mProbe, &QIODevice::readyRead, this, &cxWhois::mxReadAvailable);
    connect(mProbe, &QIODevice::readChannelFinished, this, &cxWhois::mxFinished);
    connect(mProbe, &cxQTcpSocketPlus::mxSig_ConnectionResult, this, &cxWhois::mxOnProbeResult);
    mProbe->mxConnectToHost(mServer.mHost, mServer.mPort, mPool, true);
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

void cxWhois::mxOnProbeResult(bool pxSuccessful, QAbstractSocket::SocketError pxSocketError)
{
    // A referred server that refuses will not answer on a second try either.
    if (!pxSuccessful && pxSocketError == QAbstractSocket::ConnectionRefusedError && mStep == 2)
        mxCloseNoSuccess();
}

void cxWhois::mxTimeout()
{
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
    mReconnectsSoFar = 0;
    mTimeoutTimer.stop();
    QString line = mQuery;
    if (mStep == 2 && mDomainMode && mReferralServer.mHost.contains("verisign"))
        line.prepend("domain ");
    mProbe->write((line + "\r\n").toUtf8());
    mAnswerTimer.start(kAnswerTimeoutMs);
}

void cxWhois::mxReadAvailable()
{
    if (mxReadAnswer())
        mxFinished();
}

bool cxWhois::mxReadAnswer()
{
    if (!mProbe || !mProbe->isReadable())
        return false;
    // The root's answers are small and name the next server; the run's bound is for the rest.
    const bool counted = mRunBudget && mStep >= 2;
    qint64 room = kAnswerLimitBytes - mAnswer.size();
    if (counted)
        room = qMin(room, qMax<qint64>(*mRunBudget, 0));
    const QByteArray read = mProbe->read(room);
    mAnswer += read;
    if (counted)
        *mRunBudget -= read.size();
    return mAnswer.size() >= kAnswerLimitBytes || (counted && *mRunBudget <= 0);
}

QString cxWhois::mxTakeAnswer()
{
    mAnswerTimer.stop();
    const bool full = mxReadAnswer();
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
    if (mDone || !mProbe)
        return;
    const QString answer = mxTakeAnswer();
    mxKeepAnswer(answer);
    if (mStep == 1) {
        mReferralServer = cxWhoisText::mxReferral(answer);
        if (!mDomainMode)
            mRegistryStatus = cxWhoisText::mxLineValue(answer, "status:");
        if (mReferralServer.mHost.isEmpty()) {
            if (!mRegistryStatus.isEmpty()) {
                mNoticeHtml.clear();
                mResultText = answer;
            } else if (mDomainMode && !mEntry.isEmpty()) {
                mNoticeHtml = tr("You entered an IP address for a Domain Whois lookup. This is fine "
                                 "as long as the IP address can be resolved to a<BR>domain name by a "
                                 "reverse lookup. However the lookup returned hostname which is not "
                                 "a valid domain name.<BR>Try to exclude the sub-domain parts and try "
                                 "again. <P>");
            } else {
                mNoticeHtml = tr("Invalid request.");
            }
            // The root's own status (reserved blocks) is an answer; no whois server is none.
            if (mRegistryStatus.isEmpty())
                mxAskRdap(false);
            else
                mxProcessResult(false);
            return;
        }
        mxConnectStep(2, mReferralServer);
        return;
    }
    if (mStep == 2 && (answer.trimmed().isEmpty() || cxWhoisText::mxSaysDiscontinued(answer))) {
        mxAskRdap(true);
        return;
    }
    const sxWhoisReferral next = cxWhoisText::mxReferral(answer);
    const QString key = mxServerKey(next);
    if (next.mHost.isEmpty() || key == mAsked.last()) {
        mxProcessResult(true); // no referral, or the server names itself
        return;
    }
    if (mAsked.contains(key)) {
        mResultText += "\n" + tr("[The referral to %1 was not followed: that server has "
                                    "already answered (a referral loop).]").arg(key);
        mxProcessResult(true);
        return;
    }
    if (mStep > kReferralsAllowed) {
        mResultText += "\n" + tr("[The referral to %1 was not followed: at most %2 "
                                    "referrals are followed.]").arg(key).arg(kReferralsAllowed);
        mxProcessResult(true);
        return;
    }
    mxConnectStep(mStep + 1, next);
}

QString cxWhois::mxServerKey(const sxWhoisReferral& pxServer)
{
    const QString host = pxServer.mHost.toLower();
    return pxServer.mPort == kWhoisPort ? host : host + ':' + QString::number(pxServer.mPort);
}

void cxWhois::mxCloseNoSuccess()
{
    if (mDone)
        return;
    // What the servers sent before the failure stays on the page, above the error, and the
    // columns are read from it: a partial answer of this step counts too.
    if (mProbe && mStep > 0) {
        const QString partial = mxTakeAnswer();
        if (!partial.isEmpty())
            mxKeepAnswer(partial);
    }
    mErrorHtml = tr("Network error while trying to query the Domain's Whois server. The possible "
                    "reasons are: <UL><LI> This machine cannot connect to the outgoing(remote) TCP "
                    "port 43.</LI><LI> You are sending too many whois requests in one run. Please "
                    "try again in a few minutes.</LI></UL>");
    if (mStep == 2)
        mxAskRdap(false);
    else
        mxProcessResult(false);
}

void cxWhois::mxAskRdap(bool pxPortSuccessful)
{
    if (mDone || mRdapAsked)
        return;
    mRdapAsked = true;
    mPortSuccessful = pxPortSuccessful;
    mTimeoutTimer.stop();
    mAnswerTimer.stop();
    mxDropProbe();
    auto* rdap = new cxRdapQuery(this, gNetworkAccessManager, gDataDirectory,
                                 kbBuildSettings::RdapBootstrapUrl, mQuery);
    connect(rdap, &cxRdapQuery::mxSig_Result, this, &cxWhois::mxOnRdapResult);
    rdap->mxSetRunBudget(mRunBudget);
    rdap->mxStart();
}

void cxWhois::mxOnRdapResult(const sxRdapResult& pxResult)
{
    // Without an RDAP service the outcome of port 43 stands.
    if (pxResult.mOutcome == sxRdapResult::eNoService) {
        mxProcessResult(mPortSuccessful);
        return;
    }
    if (mDone)
        return;
    mDone = true;
    QString text = pxResult.mOutcome == sxRdapResult::eAnswered ? pxResult.mText : pxResult.mError;
    if (!pxResult.mRegistrarText.isEmpty())
        text += QLatin1Char('\n') + QLatin1String(kSeparator) + QLatin1Char('\n') + pxResult.mRegistrarText;
    const QString body = tr("(whois unavailable, answer from RDAP: %1)").arg(pxResult.mServiceUrl.toHtmlEscaped())
                         + "<BR>" + cxWhoisText::mxAnswerToHtml(text);
    QString column1;
    QString column2;
    if (pxResult.mOutcome == sxRdapResult::eFailed) {
        column1 = pxResult.mError;
    } else if (mDomainMode) {
        column1 = pxResult.mOutcome == sxRdapResult::eNotFound ? tr("Available") : QStringLiteral("Taken");
        column2 = cxWhoisExpiry::mxReadDate(pxResult.mExpiration).toString(Qt::ISODate);
    } else {
        column1 = pxResult.mUser;
        if (!pxResult.mCountry.isEmpty())
            column2 = mxLocation(pxResult.mCountry);
    }
    mxReport(body, column1, column2);
}

QString cxWhois::mxLocation(const QString& pxCountryCode)
{
    const QStringList country = gLists->mxCountry(pxCountryCode.toUpper());
    return country.at(0) + " (" + country.at(1) + ")";
}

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
    const bool answered = pxSuccessful || (!mErrorHtml.isEmpty() && !mResultText.isEmpty());
    QString column1;
    QString column2;
    if (mDomainMode) {
        if (!answered) {
            column1 = "?";
        } else if (cxWhoisText::mxIsAvailable(mResultText)) {
            column1 = tr("Available");
        } else {
            column1 = "Taken";
            column2 = cxWhoisExpiry::mxFind(mResultText).mDate.toString(Qt::ISODate);
        }
    } else {
        if (answered) {
            const QString code = cxWhoisText::mxFieldValue(mResultText, "country:");
            if (!code.isNull())
                column2 = mxLocation(code);
            column1 = cxWhoisText::mxUser(mResultText);
        }
        if (column1.isEmpty())
            column1 = mRegistryStatus;
    }

    // A failure at the referred server leaves the root's answer as all there is to show.
    const QString& shownText =
        mResultText.isEmpty() && !mErrorHtml.isEmpty() ? mRootAnswer : mResultText;
    mxReport(mNoticeHtml + cxWhoisText::mxAnswerToHtml(shownText) + mErrorHtml, column1, column2);
}

void cxWhois::mxReport(const QString& pxBodyHtml, const QString& pxColumn1, const QString& pxColumn2)
{
    const QString title = mDomainMode ? tr("Whois Result for ") : tr("Whois Result for IP address ");
    QString page = "<img src=:/r/img/info_12.png>&nbsp; <B>" + title + mQuery.toHtmlEscaped()
                   + "</B><p>" + pxBodyHtml;
    // The row keeps this string: without the room its growth left, a long page costs its size.
    page.squeeze();
    const QString rowEntry = mEntry.isEmpty() ? mQuery : mEntry;
    const QString firstCell = mEntry.isEmpty() ? mQuery : mQuery + " (" + mEntry + ")";
    emit mxSig_Result(mDomainMode, rowEntry, firstCell, page, pxColumn1, pxColumn2);
    deleteLater();
}
