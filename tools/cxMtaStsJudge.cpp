/*
 * Turns the DNS texts, the fetched policy file and the MX host list into findings, stage by stage.
 * A failed lookup, a missing record, a failed fetch, a faulty policy and mode none each end the
 * judging, because the later stages would have nothing to work on. A faulty record or a wrong
 * content type is only noted and the judging goes on. The Ok finding needs a valid record and a
 * match for every MX host, though warnings may stand beside it. mxJudge filters the TXT texts
 * itself, so it takes them unfiltered.
 */
#include "tools/cxMtaStsJudge.h"

#include "tools/cxMailFindings.h"
#include "tools/cxMtaStsPolicy.h"
#include "tools/sxMtaStsPolicy.h"

namespace {
const QString kCheck = QStringLiteral("MTA-STS");

sxMailFinding finding(sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    return cxMailFindings::mxMake(kCheck, pxLevel, pxText);
}

// "604800 s (7 days)"
QString ageText(qint64 pxSeconds)
{
    // Whole days, rounded down: 180000 s gives 2 days.
    if (pxSeconds >= 86400)
        return cxMtaStsJudge::tr("%1 s (%2 days)").arg(pxSeconds).arg(pxSeconds / 86400);
    return cxMtaStsJudge::tr("%1 s").arg(pxSeconds);
}
} // namespace

QStringList cxMtaStsJudge::mxStsRecords(const QStringList& pxTexts)
{
    QStringList tRecords;
    // Only the version tag decides here, so a record with a bad id stays in and mxJudge can name
    // its fault. Duplicates stay too, since mxJudge counts them.
    for (const QString& tText : pxTexts)
        if (cxMtaStsPolicy::mxIsStsRecord(tText))
            tRecords << tText;
    return tRecords;
}

sxMailFindings cxMtaStsJudge::mxJudge(const QString& pxDomain, const QStringList& pxTexts, const QString& pxDnsFailure,
                                      const sxMtaStsFetch& pxFetch, const QStringList& pxMxHosts)
{
    QString tDomain = pxDomain;
    tDomain.chop(tDomain.endsWith(QLatin1Char('.')) ? 1 : 0);
    const QString tName = QStringLiteral("_mta-sts.") + tDomain;
    sxMailFindings tFindings;
    // A failed lookup does not tell whether a record exists. It must be handled before the empty
    // list below is read as "no record".
    if (!pxDnsFailure.isEmpty()) {
        tFindings << finding(sxMailFinding::eLevel_Info, tr("the TXT records at %1 could not be read: %2").arg(tName, pxDnsFailure));
        return tFindings;
    }
    const QStringList tRecords = mxStsRecords(pxTexts);
    if (tRecords.isEmpty()) {
        tFindings << finding(sxMailFinding::eLevel_Info,
                             tr("no MTA-STS record at %1: the domain publishes no policy (RFC 8461 3.1)").arg(tName));
        return tFindings;
    }
    // Stays false when there are several records, since none of them can be preferred. The policy
    // file is still judged then, but the Ok at the end is withheld.
    bool tRecordValid = false;
    if (tRecords.size() > 1) {
        tFindings << finding(sxMailFinding::eLevel_Problem,
                             tr("%1 MTA-STS records at %2, where one is allowed: senders take the domain for "
                                "one without a policy (RFC 8461 3.1)").arg(tRecords.size()).arg(tName));
    } else {
        const QString tFault = cxMtaStsPolicy::mxRecordFault(tRecords.first());
        if (!tFault.isEmpty())
            tFindings << finding(sxMailFinding::eLevel_Problem, tName + QStringLiteral(": ") + tFault);
        tRecordValid = tFault.isEmpty();
    }
    // Without a file there is nothing to parse; a fault already found in the record stays in the
    // list.
    if (!pxFetch.mError.isEmpty()) {
        tFindings << finding(sxMailFinding::eLevel_Problem,
                             tr("%1 announces a policy, but %2 brings none: %3 (RFC 8461 3.3)")
                                 .arg(tName, pxFetch.mUrl, pxFetch.mError));
        return tFindings;
    }
    // The comparison is exact, so mContentType has to hold the bare type: with a charset parameter
    // attached it would bring the warning. The quoted type is cut to 60 characters because the
    // server chooses it.
    if (pxFetch.mContentType != QLatin1String("text/plain"))
        tFindings << finding(sxMailFinding::eLevel_Warning,
                             tr("the policy file is served as \"%1\", not as text/plain (RFC 8461 3.2)")
                                 .arg(pxFetch.mContentType.left(60)));
    const sxMtaStsPolicy tPolicy = cxMtaStsPolicy::mxRead(pxFetch.mBody);
    for (const QString& tFault : tPolicy.mFaults)
        tFindings << finding(sxMailFinding::eLevel_Problem, tr("the policy file: %1").arg(tFault));
    // Past this point the mode is one of the three known ones, max_age is a number in range, and
    // there is a pattern unless the mode is none.
    if (!tPolicy.mFaults.isEmpty())
        return tFindings;
    // 86399 warns, 86400 does not. A policy with mode none can get this warning as well as the
    // next.
    if (tPolicy.mMaxAge < kShortMaxAge)
        tFindings << finding(sxMailFinding::eLevel_Warning,
                             tr("max_age %1 is less than a day: senders soon forget the policy, and one who "
                                "cannot fetch it again sends without it (RFC 8461 3.2 expects weeks)")
                                 .arg(ageText(tPolicy.mMaxAge)));
    // Such a policy may list no patterns at all, so comparing the hosts would report each of them
    // as uncovered.
    if (tPolicy.mMode == QLatin1String("none")) {
        tFindings << finding(sxMailFinding::eLevel_Warning,
                             tr("mode none: the policy protects nothing, senders treat the domain as one "
                                "without MTA-STS (RFC 8461 5)"));
        return tFindings;
    }
    QStringList tCovered;
    // One matching pattern is enough for a host. With "*.example.net" and the hosts
    // mx1.example.net and mail.example.org, the first is covered and the second gets a Problem; 1
    // of 2 covered then withholds the Ok.
    for (const QString& tHost : pxMxHosts) {
        bool tMatched = false;
        for (const QString& tPattern : tPolicy.mMx)
            tMatched = tMatched || cxMtaStsPolicy::mxCovers(tPattern, tHost);
        if (tMatched)
            tCovered << tHost;
        else
            tFindings << finding(sxMailFinding::eLevel_Problem,
                                 tr("the MX %1 matches none of the policy's mx patterns (%2): senders %3 "
                                    "(RFC 8461 4.1)")
                                     .arg(tHost, tPolicy.mMx.join(QStringLiteral(", ")),
                                          tPolicy.mMode == QLatin1String("enforce") ? tr("refuse to deliver to it")
                                                                                    : tr("report it as a failure")));
    }
    // With no MX hosts both sizes are 0, so a domain with a null MX still reaches the Ok and is
    // shown with "no MX".
    if (tCovered.size() < pxMxHosts.size() || !tRecordValid)
        return tFindings;
    // tRecords.first() is the only record here, because tRecordValid is set only when there is
    // exactly one.
    tFindings << finding(sxMailFinding::eLevel_Ok,
                         tr("mode %1, max_age %2, id %3: the policy covers %4 (RFC 8461 4.1)%5")
                             .arg(tPolicy.mMode, ageText(tPolicy.mMaxAge), cxMtaStsPolicy::mxRecordId(tRecords.first()),
                                  tCovered.isEmpty() ? tr("no MX") : tCovered.join(QStringLiteral(", ")),
                                  tPolicy.mMode == QLatin1String("testing")
                                      ? tr("; in testing mode senders report failures but deliver anyway (RFC 8461 5)")
                                      : QString()));
    return tFindings;
}
