#include "tools/cxDmarcRecord.h"

#include "tools/cxMailDns.h"
#include "tools/cxOrganisationalDomain.h"
#include "tools/cxTagList.h"

#include <QRegularExpression>

namespace {

const QString cTopic = QStringLiteral("DMARC");

sxMailFinding finding(sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    return {pxLevel, cTopic, pxText};
}

bool isDmarc(const QString& pxText)
{
    static const QRegularExpression start(QStringLiteral("^v\\s*=\\s*DMARC1\\s*(;|$)"));
    return start.match(pxText).hasMatch();
}

QString withoutDot(QString pxName)
{
    if (pxName.endsWith(QLatin1Char('.')))
        pxName.chop(1);
    return pxName.toLower();
}

// The DMARC records at pxName; false with a finding where DNS did not answer.
bool records(cxMailDns& pxDns, const QString& pxName, QStringList* pxRecords, sxMailFindings* pxFindings)
{
    const sxMailDnsReply reply = pxDns.mxAsk(pxName, QStringLiteral("TXT"));
    if (reply.mStatus == sxMailDnsReply::eStatus_Failure) {
        *pxFindings << finding(sxMailFinding::eLevel_Warning,
                               QStringLiteral("TXT of %1 not answered: %2").arg(pxName, reply.mError));
        return false;
    }
    for (const QString& data : reply.mRecords) {
        const QString text = cxMailDns::mxTxtText(data);
        if (isDmarc(text))
            *pxRecords << text;
    }
    return true;
}

// The mailto addresses of a rua or ruf list (6.2: "mailto:ADDRESS" with an optional "!SIZE").
QStringList mailtoDomains(const QString& pxList, QStringList* pxFaults)
{
    QStringList domains;
    for (const QString& raw : pxList.split(QLatin1Char(','))) {
        const QString uri = raw.trimmed();
        if (!uri.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            *pxFaults << QStringLiteral("\"%1\" is not a mailto: address").arg(uri);
            continue;
        }
        const QString address = uri.mid(7).section(QLatin1Char('!'), 0, 0);
        const int at = address.lastIndexOf(QLatin1Char('@'));
        if (at <= 0 || at == address.size() - 1) {
            *pxFaults << QStringLiteral("\"%1\" names no mail address").arg(uri);
            continue;
        }
        domains << withoutDot(address.mid(at + 1));
    }
    return domains;
}

} // namespace

sxMailFindings cxDmarcRecord::mxJudge(const QString& pxText, bool pxForSubdomain)
{
    sxMailFindings findings;
    const sxTagList tags = cxTagList::mxRead(pxText);
    if (!tags.mError.isEmpty()) {
        findings << finding(sxMailFinding::eLevel_Problem,
                            QStringLiteral("The record is not valid: %1 (RFC 7489 6.4)").arg(tags.mError));
        return findings;
    }
    static const QStringList policies = {QStringLiteral("none"), QStringLiteral("quarantine"), QStringLiteral("reject")};
    const QString p = tags.mxValue(QStringLiteral("p")).toLower();
    const QString sp = tags.mxValue(QStringLiteral("sp")).toLower();
    if (!policies.contains(p)) {
        findings << finding(sxMailFinding::eLevel_Problem,
                            p.isNull() ? QStringLiteral("The record has no policy (p=): receivers apply none (RFC 7489 6.3)")
                                       : QStringLiteral("p=%1 is no policy: none, quarantine or reject (RFC 7489 6.3)").arg(p));
    }
    if (!sp.isNull() && !policies.contains(sp))
        findings << finding(sxMailFinding::eLevel_Problem,
                            QStringLiteral("sp=%1 is no policy: none, quarantine or reject (RFC 7489 6.3)").arg(sp));
    const QString applied = pxForSubdomain && policies.contains(sp) ? sp : p;
    const QString appliedTag = pxForSubdomain && policies.contains(sp) ? QStringLiteral("sp") : QStringLiteral("p");
    if (applied == QLatin1String("none"))
        findings << finding(sxMailFinding::eLevel_Warning,
                            QStringLiteral("%1=none: receivers only report, they do not act on failing mail (RFC 7489 6.3)").arg(appliedTag));
    else if (policies.contains(applied))
        findings << finding(sxMailFinding::eLevel_Ok,
                            QStringLiteral("%1=%2 (RFC 7489 6.3)").arg(appliedTag, applied));
    const QString pct = tags.mxValue(QStringLiteral("pct"));
    if (!pct.isNull()) {
        bool number = false;
        const int share = pct.toInt(&number);
        if (!number || share < 0 || share > 100)
            findings << finding(sxMailFinding::eLevel_Problem, QStringLiteral("pct=%1 is not 0 to 100 (RFC 7489 6.3)").arg(pct));
        else if (share < 100)
            findings << finding(sxMailFinding::eLevel_Warning,
                                QStringLiteral("pct=%1: the policy applies to %1 % of failing mail only (RFC 7489 6.6.4)").arg(share));
    }
    for (const QString& tag : {QStringLiteral("adkim"), QStringLiteral("aspf")}) {
        const QString value = tags.mxValue(tag).toLower();
        if (!value.isNull() && value != QLatin1String("r") && value != QLatin1String("s"))
            findings << finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1=%2 is neither r nor s (RFC 7489 6.3)").arg(tag, value));
    }
    if (tags.mxValue(QStringLiteral("rua")).isNull())
        findings << finding(sxMailFinding::eLevel_Info,
                            QStringLiteral("No rua: nobody receives aggregate reports (RFC 7489 6.3)"));
    return findings;
}

sxMailFindings cxDmarcRecord::mxCheck(cxMailDns& pxDns, const QString& pxDomain)
{
    sxMailFindings findings;
    const QString domain = withoutDot(pxDomain);
    QString owner = domain;
    QStringList found;
    if (!records(pxDns, QStringLiteral("_dmarc.") + domain, &found, &findings))
        return findings;
    const QString organisational = cxOrganisationalDomain::mxOf(domain);
    if (found.isEmpty() && organisational != domain) {
        owner = organisational;
        if (!records(pxDns, QStringLiteral("_dmarc.") + owner, &found, &findings))
            return findings;
    }
    if (found.isEmpty()) {
        findings << finding(sxMailFinding::eLevel_Problem,
                            owner == domain ? QStringLiteral("No DMARC record at _dmarc.%1 (RFC 7489 6.6.3)").arg(domain)
                                            : QStringLiteral("No DMARC record at _dmarc.%1 nor at its organisational domain's _dmarc.%2 (RFC 7489 6.6.3)")
                                                  .arg(domain, owner));
        return findings;
    }
    if (found.size() > 1) {
        findings << finding(sxMailFinding::eLevel_Problem,
                            QStringLiteral("%1 DMARC records at _dmarc.%2: receivers use none of them (RFC 7489 6.6.3)")
                                .arg(found.size()).arg(owner));
        return findings;
    }
    if (owner != domain)
        findings << finding(sxMailFinding::eLevel_Info,
                            QStringLiteral("The record of the organisational domain %1 applies (RFC 7489 6.6.3)").arg(owner));
    findings << finding(sxMailFinding::eLevel_Info, QStringLiteral("Record: ") + found.first());
    findings << mxJudge(found.first(), owner != domain);
    // Destinations of another organisation must agree to take the reports (7.1).
    const sxTagList tags = cxTagList::mxRead(found.first());
    for (const QString& tag : {QStringLiteral("rua"), QStringLiteral("ruf")}) {
        const QString list = tags.mxValue(tag);
        if (list.isNull())
            continue;
        QStringList faults;
        const QStringList destinations = mailtoDomains(list, &faults);
        for (const QString& fault : faults)
            findings << finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: %2 (RFC 7489 6.2)").arg(tag, fault));
        for (const QString& destination : destinations) {
            if (cxOrganisationalDomain::mxOf(destination) == cxOrganisationalDomain::mxOf(owner))
                continue;
            const QString authorisation = owner + QStringLiteral("._report._dmarc.") + destination;
            QStringList granted;
            if (!records(pxDns, authorisation, &granted, &findings))
                continue;
            if (granted.isEmpty())
                findings << finding(sxMailFinding::eLevel_Problem,
                                    QStringLiteral("%1 sends reports to %2, which has not agreed: no record at %3 (RFC 7489 7.1)")
                                        .arg(tag, destination, authorisation));
            else
                findings << finding(sxMailFinding::eLevel_Ok,
                                    QStringLiteral("%1 destination %2 takes reports for %3 (RFC 7489 7.1)").arg(tag, destination, owner));
        }
    }
    return findings;
}
