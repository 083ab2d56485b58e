/*
 * Finds a domain's TLS reporting record and judges it. mxCheck asks for the TXT records, keeps
 * those that open with the version, and returns early when the query fails or when there are none
 * or several; a sole record goes on to mxJudge. That method reads the tags and tests the form of
 * each destination without contacting it. Each path returns at least one finding.
 */
#include "tools/cxTlsRptRecord.h"

#include "tools/cxMailDns.h"
#include "tools/cxTagList.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QString cTopic = QStringLiteral("TLS-RPT");

sxMailFinding finding(sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    return {pxLevel, cTopic, pxText};
}

} // namespace

sxMailFindings cxTlsRptRecord::mxJudge(const QString& pxText)
{
    const sxTagList tags = cxTagList::mxRead(pxText);
    if (!tags.mError.isEmpty())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("The record is not valid: %1 (RFC 8460 3)").arg(tags.mError))};
    const QString rua = tags.mxValue(QStringLiteral("rua"));
    // Covers both a record without rua and one with an empty "rua=".
    if (rua.isEmpty())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("The record names no rua destination (RFC 8460 3)"))};
    sxMailFindings findings;
    for (const QString& raw : rua.split(QLatin1Char(','))) {
        // Strict parsing leaves a malformed address without a scheme, so it fails both tests
        // below. An empty entry, as between two commas, is reported the same way.
        const QUrl uri(raw.trimmed(), QUrl::StrictMode);
        const QString scheme = uri.scheme().toLower();
        // A mailto: address has its mailbox in the path and no host, whereas https: is judged by
        // its host.
        const bool mailto = scheme == QLatin1String("mailto") && uri.path().contains(QLatin1Char('@'));
        const bool https = scheme == QLatin1String("https") && !uri.host().isEmpty();
        if (!mailto && !https)
            findings << finding(sxMailFinding::eLevel_Problem,
                                QStringLiteral("rua \"%1\" is neither a mailto: nor an https: address (RFC 8460 3)").arg(raw.trimmed()));
    }
    // One Ok stands for the whole list, and only when no destination failed.
    if (findings.isEmpty())
        findings << finding(sxMailFinding::eLevel_Ok, QStringLiteral("Reports go to %1 (RFC 8460 3)").arg(rua));
    return findings;
}

sxMailFindings cxTlsRptRecord::mxCheck(cxMailDns& pxDns, const QString& pxDomain, bool pxPolicyInUse)
{
    QString domain = pxDomain.toLower();
    if (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    const QString name = QStringLiteral("_smtp._tls.") + domain;
    const sxMailDnsReply reply = pxDns.mxAsk(name, QStringLiteral("TXT"));
    // An unanswered query says nothing about whether the record exists, so it is kept apart from
    // the empty case below.
    if (reply.mStatus == sxMailDnsReply::eStatus_Failure)
        return {finding(sxMailFinding::eLevel_Warning, QStringLiteral("TXT of %1 not answered: %2").arg(name, reply.mError))};
    // The version must end at a semicolon or the end of the text: "v=TLSRPTv1; rua=..." matches,
    // "v=TLSRPTv10" does not. Other TXT records at the name are passed over.
    static const QRegularExpression start(QStringLiteral("^v=TLSRPTv1\\s*(;|$)"));
    QStringList found;
    for (const QString& data : reply.mRecords) {
        const QString text = cxMailDns::mxTxtText(data);
        if (start.match(text).hasMatch())
            found << text;
    }
    if (found.isEmpty())
        return {pxPolicyInUse
                    ? finding(sxMailFinding::eLevel_Warning,
                              QStringLiteral("No TLS-RPT record at %1: senders cannot report failed TLS to MTA-STS or DANE (RFC 8460 3)").arg(name))
                    : finding(sxMailFinding::eLevel_Info,
                              QStringLiteral("no record at %1, and neither MTA-STS nor DANE is in use").arg(name))};
    if (found.size() > 1)
        return {finding(sxMailFinding::eLevel_Problem,
                        QStringLiteral("%1 TLS-RPT records at %2: senders use none of them (RFC 8460 3)").arg(found.size()).arg(name))};
    sxMailFindings findings{finding(sxMailFinding::eLevel_Info, QStringLiteral("Record: ") + found.first())};
    findings << mxJudge(found.first());
    return findings;
}
