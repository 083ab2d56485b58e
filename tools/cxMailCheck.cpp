/*
 * Runs one domain's mail check as steps whose results all come back to this object's thread.
 * mxStart asks for the exchanges on a worker; mxOnExchanges then starts a probe for each address,
 * the TLSA lookup and the DNS checks side by side. mPending counts what is under way, and
 * mxStepDone calls mxReport when it falls to zero, unless mLimit runs out first. mxReport merges
 * what the steps left behind, judges DANE and the servers, emits the result and schedules the
 * deletion.
 */
#include "tools/cxMailCheck.h"

#include "dns/cxDnsRecordText.h"
#include "tools/cxDaneMatch.h"
#include "tools/cxMailFindings.h"
#include "tools/cxMailServerJudge.h"
#include "tools/cxSmtpProbe.h"

#include <QDateTime>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QThreadPool>

#include <memory>
#include <utility>

cxMailCheck::cxMailCheck(QObject* pxParent, const sxMailCheckRequest& pxRequest, const cxMailDns& pxDns,
                         QThreadPool* pxWorkers)
    : QObject(pxParent), mRequest(pxRequest), mDns(pxDns.mxReader()), mWorkers(pxWorkers)
{
    mResult.mDomain = pxRequest.mDomain;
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
    // The worker gets its own copy of the domain, so it never reaches into this object, which may
    // be deleted while the question is under way.
    const QString tDomain = mRequest.mDomain;
    mxOnWorker<sxExchangesStep>(
        0, [tDomain](cxMailDns& pxDns) { return mxExchanges(pxDns, tDomain); },
        [this](const sxExchangesStep& pxStep) { mxOnExchanges(pxStep); });
}

template <typename T>
void cxMailCheck::mxOnWorker(int pxStep, std::function<T(cxMailDns&)> pxWork, std::function<void(const T&)> pxDone)
{
    using tOutcome = std::pair<T, QStringList>; // the result and the records read
    ++mPending;
    // As a child of this object the watcher goes when the check is deleted early. The worker then
    // finishes into a future nobody watches, and pxDone is not called.
    auto* tWatcher = new QFutureWatcher<tOutcome>(this);
    connect(tWatcher, &QFutureWatcherBase::finished, this, [this, tWatcher, pxStep, pxDone] {
        const tOutcome tResult = tWatcher->result();
        tWatcher->deleteLater();
        // After a report by time limit, late results still arrive until deleteLater takes effect;
        // they must not change a result already sent.
        if (mReported)
            return;
        mRecordsOfStep.insert(pxStep, tResult.second);
        pxDone(tResult.first);
        // Has to follow pxDone: mxOnExchanges starts the next steps in there and raises mPending.
        // Were the first step counted as ended before that, mPending would go from 1 to 0 and the
        // report would come out without any probe or check.
        mxStepDone();
    });
    // The future is started and watched, with the signal already connected, before the work is
    // queued, so the end of even a very quick step is noticed.
    QFutureInterface<tOutcome> tOutcomeOf;
    tOutcomeOf.reportStarted();
    tWatcher->setFuture(tOutcomeOf.future());
    // The worker holds its reader, and with it the run, until it ends; the future is shared and
    // thread-safe, and nothing else of this object is touched there.
    auto tReader = std::make_shared<cxMailDns>(mDns.mxReader());
    mWorkers->start([tOutcomeOf, tReader, pxWork]() mutable {
        T tResult = pxWork(*tReader);
        // The reader's lines are taken after pxWork has returned, when it has read all it is going
        // to.
        tOutcomeOf.reportResult(tOutcome(std::move(tResult), tReader->mxRead()));
        tOutcomeOf.reportFinished();
    });
}

cxMailCheck::sxExchangesStep cxMailCheck::mxExchanges(cxMailDns& pxDns, const QString& pxDomain)
{
    sxExchangesStep tStep;
    const sxMailDnsReply tMx = pxDns.mxAsk(pxDomain, QStringLiteral("MX"));
    // Only a failure or a missing name ends the step here. A name that exists without MX records
    // goes on to cxMailExchanges::mxRead with an empty list.
    if (tMx.mStatus == sxMailDnsReply::eStatus_Failure || tMx.mStatus == sxMailDnsReply::eStatus_NoName) {
        tStep.mError = tMx.mStatus == sxMailDnsReply::eStatus_NoName ? tr("No such name (NXDOMAIN)") : tMx.mError;
        return tStep;
    }
    tStep.mExchanges = cxMailExchanges::mxRead(pxDomain, tMx.mRecords);
    if (tStep.mExchanges.mNullMx)
        return tStep;
    for (cxMailExchanges::sxHost& tHost : tStep.mExchanges.mHosts) {
        if (tHost.mLiteral)
            continue;
        const QString tOwner = tHost.mName.toLower() + QLatin1Char('.');
        // IPv4 first.
        for (const char* tType : {"A", "AAAA"}) {
            const sxMailDnsReply tReply = pxDns.mxAsk(tHost.mName, QString::fromLatin1(tType));
            for (const QString& tLine : tReply.mLines) {
                const cxDnsRecordText::sxRecord tRecord = cxDnsRecordText::mxRecord(tLine);
                // Only a CNAME owned by the host itself counts. If mx.example leads to a.example
                // and that to b.example, mAliasOf becomes "a.example", as the second link has
                // another owner.
                if (tRecord.mType == QLatin1String("CNAME") && tRecord.mOwner.toLower() == tOwner) {
                    QString tTarget = tRecord.mData;
                    tTarget.chop(tTarget.endsWith(QLatin1Char('.')) ? 1 : 0);
                    tHost.mAliasOf = tTarget;
                }
            }
            for (const QString& tAddress : tReply.mRecords)
                if (!tHost.mAddresses.contains(tAddress))
                    tHost.mAddresses << tAddress;
        }
    }
    return tStep;
}

void cxMailCheck::mxOnExchanges(const sxExchangesStep& pxStep)
{
    // Nothing further is started after an error, so the mxStepDone that follows in mxOnWorker
    // brings mPending to 0 and the report goes out at once with mError.
    if (!pxStep.mError.isEmpty()) {
        mResult.mError = pxStep.mError;
        return;
    }
    mResult.mFindings << pxStep.mExchanges.mFindings;
    sxMailCheckInput tInput;
    tInput.mRequest = mRequest;
    if (!pxStep.mExchanges.mNullMx && !pxStep.mExchanges.mHosts.isEmpty())
        mResult.mFindings << cxMailExchanges::mxAddressFindings(pxStep.mExchanges);
    for (const cxMailExchanges::sxHost& tHost : pxStep.mExchanges.mHosts) {
        // Literal hosts stay out of the checks that go by name, but the addresses they carry are
        // probed like the others.
        if (!tHost.mLiteral)
            tInput.mMxHosts << tHost.mName;
        for (const QString& tAddress : tHost.mAddresses) {
            // Ends this host's addresses only; the outer loop goes on, so that the names of later
            // hosts still join mMxHosts. With hosts of 5 and 6 addresses, all 5 of the first and 3
            // of the second are probed.
            if (tInput.mAddresses.size() >= kMaxAddresses)
                break;
            tInput.mAddresses << QHostAddress(tAddress);
            mxProbe(tHost.mName, tAddress);
        }
    }
    const QStringList tHosts = tInput.mMxHosts;
    // The step number is the key in mRecordsOfStep, which mxReport walks in ascending order: 0 for
    // the exchanges, 1 and up for the DNS checks, and 100 to put the TLSA records last. It must
    // stay above the number of checks.
    mxOnWorker<QMap<QString, sxTlsaOfHost>>(
        100, [tHosts](cxMailDns& pxDns) { return mxTlsa(pxDns, tHosts); },
        [this](const QMap<QString, sxTlsaOfHost>& pxTlsa) { mTlsa = pxTlsa; });
    const QVector<cxMailDnsChecks::tCheck>& tChecks = cxMailDnsChecks::mxChecks();
    for (int tIndex = 0; tIndex < tChecks.size(); ++tIndex) {
        const cxMailDnsChecks::tCheck tCheck = tChecks.at(tIndex);
        mxOnWorker<cxMailDnsChecks::sxStep>(
            1 + tIndex, [tCheck, tInput](cxMailDns& pxDns) { return tCheck(pxDns, tInput); },
            [this, tIndex](const cxMailDnsChecks::sxStep& pxStep) {
                // Findings are added as the checks end, in whatever order that is. Notes and
                // details wait in mStepsDone, so that the report has them in the order of the
                // check table.
                mResult.mFindings << pxStep.mFindings;
                mStepsDone.insert(1 + tIndex, pxStep);
            });
    }
}

void cxMailCheck::mxProbe(const QString& pxHost, const QString& pxAddress)
{
    // The probe's place is taken before it runs, so mSessions keeps the order of the addresses
    // however the probes finish. An index stays valid while the vector grows, which a reference
    // would not. A probe cut off by the time limit leaves this entry with host and address alone.
    const int tIndex = mResult.mSessions.size();
    sxSmtpSession tPlace;
    tPlace.mHost = pxHost;
    tPlace.mAddress = pxAddress;
    mResult.mSessions << tPlace;
    ++mPending;
    auto* tProbe = new cxSmtpProbe(this, pxHost, pxAddress);
    connect(tProbe, &cxSmtpProbe::mxSig_Done, this, [this, tIndex](const sxSmtpSession& pxSession) {
        mResult.mSessions[tIndex] = pxSession;
        mxStepDone();
    });
}

void cxMailCheck::mxStepDone()
{
    if (mReported || --mPending > 0)
        return;
    mxReport();
}

void cxMailCheck::mxReport()
{
    if (mReported)
        return;
    // Set first, because the object lives on until the event loop handles deleteLater, and steps
    // may still end in the meantime.
    mReported = true;
    mLimit.stop();
    // A reader drops repeats only within its own step. Two steps can have read the same line, as
    // mxTlsRpt and mxTlsa do with TLSA records, so repeats are dropped again across steps.
    for (const QStringList& tRecords : qAsConst(mRecordsOfStep))
        for (const QString& tRecord : tRecords)
            if (!mResult.mRecords.contains(tRecord))
                mResult.mRecords << tRecord;
    for (const cxMailDnsChecks::sxStep& tStep : qAsConst(mStepsDone)) {
        mResult.mNotes << tStep.mNotes;
        mResult.mDetails << tStep.mDetails;
    }
    QSet<QString> tVouched;
    // DANE is judged before the servers because it fills tVouched, which the server judge takes.
    mResult.mFindings << mxJudgeDane(&tVouched);
    mResult.mFindings << cxMailServerJudge::mxJudge(mResult.mSessions, QDateTime::currentDateTimeUtc(), tVouched);
    emit mxSig_Result(mResult);
    deleteLater();
}

QMap<QString, cxMailCheck::sxTlsaOfHost> cxMailCheck::mxTlsa(cxMailDns& pxDns, const QStringList& pxHosts)
{
    QMap<QString, sxTlsaOfHost> tTlsa;
    for (const QString& tHost : pxHosts) {
        const QString tName = QStringLiteral("_25._tcp.") + tHost;
        sxTlsaOfHost& tOfHost = tTlsa[tHost];
        tOfHost.mReply = pxDns.mxAsk(tName, QStringLiteral("TLSA"));
        // Without records mVerdict keeps its default; mxJudgeDane tests the status first and does
        // not look at the verdict then.
        if (tOfHost.mReply.mStatus == sxMailDnsReply::eStatus_Records)
            tOfHost.mVerdict = pxDns.mxValidate(tName, QStringLiteral("TLSA"));
    }
    return tTlsa;
}

sxMailFindings cxMailCheck::mxJudgeDane(QSet<QString>* pxVouched) const
{
    const QString tCheck = QStringLiteral("DANE");
    sxMailFindings tFindings;
    QStringList tWithout; // hosts whose TLSA records are none or not secure
    // The map is empty when the TLSA step did not end in time or no host had a name to ask for;
    // DANE then gets no findings at all. Its keys are unique, so a host is judged once even if
    // listed twice.
    for (auto tHost = mTlsa.cbegin(); tHost != mTlsa.cend(); ++tHost) {
        const QString tName = QStringLiteral("_25._tcp.") + tHost.key();
        const sxTlsaOfHost& tOfHost = tHost.value();
        if (tOfHost.mReply.mStatus != sxMailDnsReply::eStatus_Records) {
            tWithout << tHost.key();
            continue;
        }
        // The break of the secure case leads on to the matching below, while the continue in the
        // other cases moves to the next host.
        switch (tOfHost.mVerdict.mState) {
        case sxDnssecVerdict::Secure:
            break;
        case sxDnssecVerdict::Bogus:
            tFindings << cxMailFindings::mxMake(tCheck, sxMailFinding::eLevel_Problem,
                                                tr("the TLSA records at %1 fail DNSSEC validation (%2): DANE senders "
                                                   "do not deliver to %3 (RFC 7672 2.2)")
                                                    .arg(tName, tOfHost.mVerdict.mReason, tHost.key()));
            continue;
        case sxDnssecVerdict::Insecure:
        case sxDnssecVerdict::Indeterminate:
            tFindings << cxMailFindings::mxMake(tCheck, sxMailFinding::eLevel_Info,
                                                tr("%1 has TLSA records, but they are not DNSSEC-validated (%2): "
                                                   "senders ignore them, DANE is not in use (RFC 7672 2.2)")
                                                    .arg(tName, tOfHost.mVerdict.mxText()));
            continue;
        }
        bool tAnySession = false;
        for (const sxSmtpSession& tSession : mResult.mSessions) {
            // Each address of the host is matched on its own, as servers behind one name may
            // present different certificates. Sessions without a conversation have no chain to
            // compare.
            if (tSession.mHost != tHost.key() || tSession.mReach != sxSmtpSession::eReach_Talked)
                continue;
            tAnySession = true;
            bool tMatched = false;
            tFindings << cxDaneMatch::mxJudge(tSession.mHost + QLatin1Char(' ') + tSession.mAddress,
                                              tOfHost.mReply.mRecords, tSession.mEncrypted, tSession.mChain, &tMatched);
            if (tMatched)
                pxVouched->insert(tSession.mAddress);
        }
        if (!tAnySession)
            tFindings << cxMailFindings::mxMake(tCheck, sxMailFinding::eLevel_Info,
                                                tr("%1 has validated TLSA records, but no conversation with %2 to "
                                                   "match them against").arg(tName, tHost.key()));
    }
    if (!tWithout.isEmpty())
        tFindings << cxMailFindings::mxMake(tCheck, sxMailFinding::eLevel_Info,
                                            tr("no TLSA records for %1: DANE is not in use (RFC 7672 2.2)")
                                                .arg(tWithout.join(QStringLiteral(", "))));
    return tFindings;
}
