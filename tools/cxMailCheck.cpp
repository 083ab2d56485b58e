#include "tools/cxMailCheck.h"

#include "dns/cxDnsRecordText.h"
#include "tools/cxAddressText.h"
#include "tools/cxMailQuestions.h"
#include "tools/cxMailFindings.h"
#include "tools/cxMailServerJudge.h"
#include "tools/cxSmtpProbe.h"

#include <QDateTime>
#include <QHostAddress>

#include <algorithm>

cxMailCheck::cxMailCheck(QObject* pxParent, const QString& pxDomain, cxMailQuestions* pxDns)
    : QObject(pxParent), mDns(pxDns)
{
    mResult.mDomain = pxDomain;
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        mResult.mFindings << cxMailFindings::mxMake(QStringLiteral("SMTP"), sxMailFinding::eLevel_Info,
                                                    tr("the check ended after %1 s with answers still missing")
                                                        .arg(kLimitMs / 1000));
        mxReport();
    });
}

void cxMailCheck::mxStart()
{
    mLimit.start(kLimitMs);
    ++mPending;
    mxAsk(mResult.mDomain, QStringLiteral("MX"), [this](const sxDnsServerAnswer& pxAnswer) {
        mxOnMx(pxAnswer);
        mxStepDone();
    });
}

void cxMailCheck::mxAsk(const QString& pxName, const QString& pxType,
                        std::function<void(const sxDnsServerAnswer&)> pxAnswered)
{
    mDns->mxAsk(this, pxName, pxType, false,
                [this, pxAnswered](const sxDnsServerAnswer& pxAnswer, const sxDnssecVerdict&) {
                    if (mReported)
                        return;
                    mxRecord(pxAnswer);
                    pxAnswered(pxAnswer);
                });
}

void cxMailCheck::mxRecord(const sxDnsServerAnswer& pxAnswer)
{
    for (const QString& tRecord : pxAnswer.mAnswer)
        if (!mResult.mRecords.contains(tRecord))
            mResult.mRecords << tRecord;
}

QString cxMailCheck::mxFailure(const sxDnsServerAnswer& pxAnswer)
{
    if (!pxAnswer.mError.isEmpty())
        return pxAnswer.mError;
    if (pxAnswer.mRcode == QLatin1String("NXDOMAIN"))
        return tr("No such name (NXDOMAIN)");
    if (pxAnswer.mRcode == QLatin1String("SERVFAIL"))
        return tr("Server failure (SERVFAIL)");
    if (pxAnswer.mRcode == QLatin1String("REFUSED"))
        return tr("Refused by the server (REFUSED)");
    if (pxAnswer.mRcode != QLatin1String("NOERROR"))
        return pxAnswer.mRcode;
    return QString();
}

void cxMailCheck::mxOnMx(const sxDnsServerAnswer& pxAnswer)
{
    const QString tFailure = mxFailure(pxAnswer);
    if (!tFailure.isEmpty()) {
        mResult.mError = tFailure;
        return;
    }
    mExchanges = cxMailExchanges::mxRead(mResult.mDomain, cxMailQuestions::mxRdataOf(pxAnswer, QStringLiteral("MX")));
    mResult.mFindings << mExchanges.mFindings;
    if (mExchanges.mNullMx)
        return;
    for (int tHost = 0; tHost < mExchanges.mHosts.size(); ++tHost) {
        if (mExchanges.mHosts.at(tHost).mLiteral)
            continue;
        for (const char* tType : {"A", "AAAA"}) {
            ++mPending;
            mxAsk(mExchanges.mHosts.at(tHost).mName, QString::fromLatin1(tType),
                  [this, tHost](const sxDnsServerAnswer& pxAnswer) {
                      mxOnAddresses(tHost, pxAnswer);
                      mxStepDone();
                  });
        }
    }
    ++mPending;
    // After the address questions: every host's addresses are in when this step ends.
    QTimer::singleShot(0, this, [this] { mxStepDone(); });
}

void cxMailCheck::mxOnAddresses(int pxHost, const sxDnsServerAnswer& pxAnswer)
{
    cxMailExchanges::sxHost& tHost = mExchanges.mHosts[pxHost];
    const QString tOwner = tHost.mName.toLower() + QLatin1Char('.');
    for (const QString& tLine : pxAnswer.mAnswer) {
        const cxDnsRecordText::sxRecord tRecord = cxDnsRecordText::mxRecord(tLine);
        const QString& tType = tRecord.mType;
        if (tType == QLatin1String("CNAME") && tRecord.mOwner.toLower() == tOwner) {
            QString tTarget = tRecord.mData;
            tTarget.chop(tTarget.endsWith(QLatin1Char('.')) ? 1 : 0);
            tHost.mAliasOf = tTarget;
        }
        if (tType == QLatin1String("A") || tType == QLatin1String("AAAA")) {
            const QString tAddress = tRecord.mData;
            if (tHost.mAddresses.contains(tAddress))
                continue;
            // IPv4 first, whichever answer comes first.
            const auto tFirstV6 = std::find_if(tHost.mAddresses.cbegin(), tHost.mAddresses.cend(),
                                               [](const QString& pxAddress) { return pxAddress.contains(QLatin1Char(':')); });
            tHost.mAddresses.insert(tType == QLatin1String("A") ? int(tFirstV6 - tHost.mAddresses.cbegin())
                                                                : tHost.mAddresses.size(),
                                    tAddress);
        }
    }
}

void cxMailCheck::mxStepDone()
{
    if (mReported || --mPending > 0)
        return;
    if (mResult.mError.isEmpty() && !mExchanges.mNullMx && !mServersBegun && !mExchanges.mHosts.isEmpty()) {
        mxCheckServers();
        if (mPending > 0)
            return;
    }
    mxReport();
}

void cxMailCheck::mxCheckServers()
{
    mResult.mFindings << cxMailExchanges::mxAddressFindings(mExchanges);
    mServersBegun = true;
    int tCount = 0;
    for (const cxMailExchanges::sxHost& tHost : qAsConst(mExchanges.mHosts)) {
        for (const QString& tAddress : tHost.mAddresses) {
            if (tCount++ >= kMaxAddresses)
                break;
            const int tIndex = mResult.mSessions.size();
            sxSmtpSession tPlace;
            tPlace.mHost = tHost.mName;
            tPlace.mAddress = tAddress;
            mResult.mSessions << tPlace;
            ++mPending;
            auto* tProbe = new cxSmtpProbe(this, tHost.mName, tAddress);
            connect(tProbe, &cxSmtpProbe::mxSig_Done, this, [this, tIndex](const sxSmtpSession& pxSession) {
                mResult.mSessions[tIndex] = pxSession;
                mxStepDone();
            });
            mxCheckReverse(tAddress);
        }
    }
}

void cxMailCheck::mxCheckReverse(const QString& pxAddress)
{
    const QHostAddress tAddress(pxAddress);
    ++mPending;
    mxAsk(cxMailQuestions::mxReverseName(tAddress), QStringLiteral("PTR"), [this, pxAddress, tAddress](const sxDnsServerAnswer& pxAnswer) {
        const QStringList tNames = cxMailQuestions::mxRdataOf(pxAnswer, QStringLiteral("PTR"));
        if (tNames.isEmpty()) {
            mResult.mFindings << cxMailFindings::mxMake(
                QStringLiteral("Reverse DNS"), sxMailFinding::eLevel_Warning,
                tr("%1 has no PTR record: receivers distrust servers without a reverse name (RFC 1912 2.1)").arg(pxAddress));
            mxStepDone();
            return;
        }
        QString tName = tNames.first();
        tName.chop(tName.endsWith(QLatin1Char('.')) ? 1 : 0);
        const QString tType = tAddress.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("AAAA")
                                                                                    : QStringLiteral("A");
        mxAsk(tName, tType, [this, pxAddress, tName, tType](const sxDnsServerAnswer& pxForward) {
            const QStringList tBack = cxMailQuestions::mxRdataOf(pxForward, tType);
            bool tConfirmed = false;
            for (const QString& tBackAddress : tBack)
                tConfirmed = tConfirmed || cxAddressText::mxSame(tBackAddress, pxAddress);
            mResult.mFindings << cxMailFindings::mxMake(
                QStringLiteral("Reverse DNS"), tConfirmed ? sxMailFinding::eLevel_Ok : sxMailFinding::eLevel_Warning,
                tConfirmed ? tr("%1 is named %2, which leads back to it (forward-confirmed)").arg(pxAddress, tName)
                           : tr("%1 is named %2, but that name does not lead back to it (%3): the reverse "
                                "name is not forward-confirmed (RFC 1912 2.1)")
                                 .arg(pxAddress, tName, tBack.isEmpty() ? tr("no address") : tBack.join(QStringLiteral(", "))));
            mxStepDone();
        });
    });
}

void cxMailCheck::mxReport()
{
    if (mReported)
        return;
    mReported = true;
    mLimit.stop();
    mResult.mFindings << cxMailServerJudge::mxJudge(mResult.mSessions, QDateTime::currentDateTimeUtc());
    emit mxSig_Result(mResult);
    deleteLater();
}
