/*
 * Supplies the DNS checks that a mail check runs side by side. mxChecks lists them as functions of
 * one signature: each takes a DNS reader and the common input and returns a sxStep of its own with
 * findings, notes and details. They share no variables, so they can run on different threads in
 * any order. Where two need the same record both simply ask, since the run answers the second from
 * the first. Much of the parsing and judging is left to the record and evaluator classes.
 */
#include "tools/cxMailDnsChecks.h"

#include "tools/cxAddressText.h"
#include "tools/cxDkimKeyCheck.h"
#include "tools/cxDmarcRecord.h"
#include "tools/cxMailDns.h"
#include "tools/cxMailFindings.h"
#include "tools/cxMtaStsFetch.h"
#include "tools/cxMtaStsJudge.h"
#include "tools/cxSpfEvaluator.h"
#include "tools/cxTlsRptRecord.h"

namespace {

QString withoutDot(QString pxName)
{
    pxName.chop(pxName.endsWith(QLatin1Char('.')) ? 1 : 0);
    return pxName;
}

// A check that this version does not make yet: its line reads "Not checked" and why.
cxMailDnsChecks::tCheck notBuilt(const QString& pxCheck, const QString& pxWhy)
{
    // Both texts are captured by value, because the function stays in the table long after the
    // arguments are gone.
    return [pxCheck, pxWhy](cxMailDns&, const sxMailCheckInput&) {
        cxMailDnsChecks::sxStep tStep;
        tStep.mFindings << cxMailFindings::mxMake(pxCheck, sxMailFinding::eLevel_Info, pxWhy);
        return tStep;
    };
}

} // namespace

const QVector<cxMailDnsChecks::tCheck>& cxMailDnsChecks::mxChecks()
{
    // The position in this table matters: cxMailCheck numbers its steps 1 + index and orders
    // records, notes and details by that number. Moving an entry moves its part of the report.
    static const QVector<tCheck> tChecks{
        &mxReverseDns,
        &mxSpf,
        &mxSenderSpf,
        &mxDmarc,
        &mxTlsRpt,
        &mxDkim,
        &mxMtaSts,
        notBuilt(QStringLiteral("Blacklists"), tr("this version does not look the MX addresses up in blacklists yet")),
    };
    return tChecks;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxReverseDns(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    const QString tTopic = QStringLiteral("Reverse DNS");
    sxStep tStep;
    for (const QHostAddress& tAddress : pxInput.mAddresses) {
        const QString tText = tAddress.toString();
        const sxMailDnsReply tNames = pxDns.mxAsk(cxMailDns::mxReverseName(tAddress), QStringLiteral("PTR"));
        // An unanswered question says nothing about the address, so it is kept apart from a
        // missing PTR record. Both a missing name and a name without PTR records arrive at the
        // next test with mRecords empty.
        if (tNames.mStatus == sxMailDnsReply::eStatus_Failure) {
            tStep.mFindings << cxMailFindings::mxMake(tTopic, sxMailFinding::eLevel_Warning,
                                                      tr("the PTR question of %1 was not answered: %2").arg(tText, tNames.mError));
            continue;
        }
        if (tNames.mRecords.isEmpty()) {
            tStep.mFindings << cxMailFindings::mxMake(
                tTopic, sxMailFinding::eLevel_Warning,
                tr("%1 has no PTR record: receivers distrust servers without a reverse name (RFC 1912 2.1)").arg(tText));
            continue;
        }
        const QString tName = withoutDot(tNames.mRecords.first());
        // The way back has to be asked in the address's own family: an IPv6 address can only be
        // confirmed by an AAAA record.
        const QString tType = tAddress.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("AAAA")
                                                                                    : QStringLiteral("A");
        // The status is not looked at: a failed question gives an empty list here, which leaves
        // the name unconfirmed and reads "no address" in the finding.
        const QStringList tBack = pxDns.mxAsk(tName, tType).mRecords;
        bool tConfirmed = false;
        // Compared by mxSame and not as strings, since one IPv6 address can be written in several
        // ways.
        for (const QString& tBackAddress : tBack)
            tConfirmed = tConfirmed || cxAddressText::mxSame(tBackAddress, tText);
        tStep.mFindings << cxMailFindings::mxMake(
            tTopic, tConfirmed ? sxMailFinding::eLevel_Ok : sxMailFinding::eLevel_Warning,
            tConfirmed ? tr("%1 is named %2, which leads back to it (forward-confirmed)").arg(tText, tName)
                       : tr("%1 is named %2, but that name does not lead back to it (%3): the reverse "
                            "name is not forward-confirmed (RFC 1912 2.1)")
                             .arg(tText, tName, tBack.isEmpty() ? tr("no address") : tBack.join(QStringLiteral(", "))));
    }
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxSpf(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    // The evaluator asks through this step's reader, so the records it reads are reported with the
    // step. It gets the addresses of the MX hosts along with the domain.
    const sxSpfVerdict tVerdict = cxSpfEvaluator(pxDns).mxCheckRecord(pxInput.mRequest.mDomain, pxInput.mAddresses);
    sxStep tStep;
    tStep.mFindings = tVerdict.mFindings;
    if (!tVerdict.mTree.isEmpty())
        tStep.mDetails << sxMailDetail{tr("SPF of %1, %2 of %3 DNS lookups")
                                           .arg(withoutDot(pxInput.mRequest.mDomain)).arg(tVerdict.mLookups)
                                           .arg(cxSpfEvaluator::cLookupLimit),
                                       tVerdict.mTree};
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxSenderSpf(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    sxStep tStep;
    sxSpfSender tSender = pxInput.mRequest.mSender;
    // Without a sender address there is no sender to evaluate, and the step stays empty.
    if (tSender.mIp.isNull())
        return tStep;
    // The domain under check always takes the place of whatever domain the request's sender
    // carries.
    tSender.mDomain = withoutDot(pxInput.mRequest.mDomain);
    const sxSpfVerdict tVerdict = cxSpfEvaluator(pxDns).mxCheckHost(tSender);
    QString tNote = QStringLiteral("SPF result: %1 — %2").arg(sxSpfVerdict::mxResultName(tVerdict.mResult), tVerdict.mReason);
    if (!tVerdict.mExplanation.isEmpty())
        tNote += tr("; the domain explains: %1").arg(tVerdict.mExplanation);
    // The outcome for one given sender goes into the notes, not the findings, and so is not graded
    // with a level like the domain's own set-up.
    tStep.mNotes << tNote;
    // Used for the title only; the evaluator was given the sender with its local part still empty.
    const QString tLocalPart = tSender.mLocalPart.isEmpty() ? QStringLiteral("postmaster") : tSender.mLocalPart;
    tStep.mDetails << sxMailDetail{tr("SPF result for MAIL FROM %1@%2 from %3, HELO %4: %5 of %6 DNS lookups")
                                       .arg(tLocalPart, tSender.mDomain, tSender.mIp.toString(), tSender.mHelo)
                                       .arg(tVerdict.mLookups)
                                       .arg(cxSpfEvaluator::cLookupLimit),
                                   tVerdict.mTree};
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxDmarc(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    sxStep tStep;
    tStep.mFindings = cxDmarcRecord::mxCheck(pxDns, pxInput.mRequest.mDomain);
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxTlsRpt(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    const QString tDomain = withoutDot(pxInput.mRequest.mDomain);
    // Whether the domain uses MTA-STS or DANE decides how cxTlsRptRecord sees its reporting
    // record, so signs of either are looked for first.
    bool tInUse = false;
    for (const QString& tData : pxDns.mxAsk(QStringLiteral("_mta-sts.") + tDomain, QStringLiteral("TXT")).mRecords)
        tInUse = tInUse || cxMailDns::mxTxtText(tData).startsWith(QLatin1String("v=STSv1"));
    // The || stops asking once a sign is found: with an MTA-STS record present no TLSA question is
    // put here. Those that are put use the same names as the TLSA step of cxMailCheck, so they are
    // asked once in the run.
    for (const QString& tHost : pxInput.mMxHosts)
        tInUse = tInUse
                 || pxDns.mxAsk(QStringLiteral("_25._tcp.") + tHost, QStringLiteral("TLSA")).mStatus
                        == sxMailDnsReply::eStatus_Records;
    sxStep tStep;
    tStep.mFindings = cxTlsRptRecord::mxCheck(pxDns, tDomain, tInUse);
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxDkim(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    sxStep tStep;
    tStep.mFindings = cxDkimKeyCheck::mxCheck(pxDns, pxInput.mRequest.mDomain, pxInput.mRequest.mDkimSelectors);
    return tStep;
}

cxMailDnsChecks::sxStep cxMailDnsChecks::mxMtaSts(cxMailDns& pxDns, const sxMailCheckInput& pxInput)
{
    const QString tDomain = withoutDot(pxInput.mRequest.mDomain);
    const sxMailDnsReply tReply = pxDns.mxAsk(QStringLiteral("_mta-sts.") + tDomain, QStringLiteral("TXT"));
    QStringList tTexts;
    for (const QString& tData : tReply.mRecords)
        tTexts << cxMailDns::mxTxtText(tData);
    sxStep tStep;
    sxMtaStsFetch tFetch;
    // The policy is fetched only when the TXT records hold an MTA-STS record, so other domains
    // cost no web request. tFetch then stays as constructed and is still handed to the judge, as
    // are the texts.
    if (tReply.mStatus == sxMailDnsReply::eStatus_Records && !cxMtaStsJudge::mxStsRecords(tTexts).isEmpty()) {
        tFetch = cxMtaStsFetch::mxFetch(tDomain);
        sxMailDetail tDetail;
        tDetail.mTitle = tr("MTA-STS policy of %1").arg(tDomain);
        tDetail.mLines << tFetch.mUrl;
        if (!tFetch.mError.isEmpty()) {
            tDetail.mLines << tFetch.mError;
        } else {
            tDetail.mLines << tr("HTTP %1, %2, %3 bytes in %4 ms")
                                  .arg(tFetch.mStatus)
                                  .arg(tFetch.mContentType.isEmpty() ? tr("no media type") : tFetch.mContentType)
                                  .arg(tFetch.mBody.size())
                                  .arg(tFetch.mMs);
            // Splitting at '\n' and dropping a final '\r' reads both kinds of line end.
            // "a\r\nb\r\n" gives "a", "b" and an empty piece after the last line end.
            for (QByteArray tLine : tFetch.mBody.split('\n')) {
                if (tLine.endsWith('\r'))
                    tLine.chop(1);
                tDetail.mLines << QString::fromUtf8(tLine);
            }
            // Removes that empty piece. The URL and the HTTP line are already in the list, so
            // last() always has an element, and an empty body leaves just those two.
            if (tDetail.mLines.last().isEmpty())
                tDetail.mLines.removeLast();
        }
        tStep.mDetails << tDetail;
    }
    // Passed separately because tTexts is empty both when the question failed and when there is no
    // record; only this text tells the judge which it was.
    const QString tFailure = tReply.mStatus == sxMailDnsReply::eStatus_Failure ? tReply.mError : QString();
    tStep.mFindings = cxMtaStsJudge::mxJudge(tDomain, tTexts, tFailure, tFetch, pxInput.mMxHosts);
    return tStep;
}
