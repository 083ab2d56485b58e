#include "tools/cxDkimKeyCheck.h"

#include "tools/cxMailDns.h"
#include "tools/cxTagList.h"

#include <QRegularExpression>
#include <QSslKey>

namespace {

const QString cTopic = QStringLiteral("DKIM");

sxMailFinding finding(sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    return {pxLevel, cTopic, pxText};
}

} // namespace

const QStringList& cxDkimKeyCheck::mxCommonSelectors()
{
    static const QStringList selectors = {
        QStringLiteral("default"), QStringLiteral("dkim"), QStringLiteral("google"),   QStringLiteral("k1"),
        QStringLiteral("mail"),    QStringLiteral("s1"),   QStringLiteral("s2"),       QStringLiteral("selector1"),
        QStringLiteral("selector2")};
    return selectors;
}

sxMailFindings cxDkimKeyCheck::mxJudge(const QString& pxText, const QString& pxName)
{
    const sxTagList tags = cxTagList::mxRead(pxText);
    if (!tags.mError.isEmpty())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: not a valid key record: %2 (RFC 6376 3.6.1)").arg(pxName, tags.mError))};
    if (!tags.mTags.isEmpty() && tags.mTags.first().first == QLatin1String("v") && tags.mTags.first().second != QLatin1String("DKIM1"))
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: v=%2, not DKIM1 (RFC 6376 3.6.1)").arg(pxName, tags.mTags.first().second))};
    for (int i = 1; i < tags.mTags.size(); ++i)
        if (tags.mTags.at(i).first == QLatin1String("v"))
            return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: v= is not the first tag (RFC 6376 3.6.1)").arg(pxName))};
    const QString p = tags.mxValue(QStringLiteral("p"));
    if (p.isNull())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: the record has no key (p=) (RFC 6376 3.6.1)").arg(pxName))};
    QString compact = p;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    if (compact.isEmpty())
        return {finding(sxMailFinding::eLevel_Info, QStringLiteral("%1: the key is revoked (empty p=) (RFC 6376 3.6.1)").arg(pxName))};
    const QString type = tags.mxValue(QStringLiteral("k")).isNull() ? QStringLiteral("rsa") : tags.mxValue(QStringLiteral("k")).toLower();
    const QByteArray key = QByteArray::fromBase64(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.isEmpty())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: p= is not Base64 (RFC 6376 3.6.1)").arg(pxName))};
    if (type == QLatin1String("ed25519")) {
        if (key.size() != 32)
            return {finding(sxMailFinding::eLevel_Problem,
                            QStringLiteral("%1: an Ed25519 key is 32 bytes, this one %2 (RFC 8463 4.2)").arg(pxName).arg(key.size()))};
        return {finding(sxMailFinding::eLevel_Ok, QStringLiteral("%1: Ed25519 key (RFC 8463)").arg(pxName))};
    }
    if (type != QLatin1String("rsa"))
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: unknown key type k=%2 (RFC 6376 3.6.1)").arg(pxName, type))};
    const QSslKey rsa(key, QSsl::Rsa, QSsl::Der, QSsl::PublicKey);
    if (rsa.isNull())
        return {finding(sxMailFinding::eLevel_Problem, QStringLiteral("%1: p= holds no RSA public key (RFC 6376 3.6.1)").arg(pxName))};
    const int bits = rsa.length();
    if (bits < 1024)
        return {finding(sxMailFinding::eLevel_Problem,
                        QStringLiteral("%1: RSA key of %2 bits; receivers must not accept keys under 1024 bits (RFC 8301 3.2)").arg(pxName).arg(bits))};
    if (bits < 2048)
        return {finding(sxMailFinding::eLevel_Warning,
                        QStringLiteral("%1: RSA key of %2 bits; 2048 bits at least are recommended (RFC 8301 3.2)").arg(pxName).arg(bits))};
    return {finding(sxMailFinding::eLevel_Ok, QStringLiteral("%1: RSA key of %2 bits (RFC 8301 3.2)").arg(pxName).arg(bits))};
}

sxMailFindings cxDkimKeyCheck::mxCheck(cxMailDns& pxDns, const QString& pxDomain, const QStringList& pxSelectors)
{
    QString domain = pxDomain.toLower();
    if (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    QStringList selectors;
    for (const QString& selector : pxSelectors + mxCommonSelectors())
        if (!selector.trimmed().isEmpty() && !selectors.contains(selector.trimmed().toLower()))
            selectors << selector.trimmed().toLower();
    sxMailFindings findings;
    sxMailFindings missing; // named selectors without a key: said only beside a key found
    bool found = false;
    for (const QString& selector : selectors) {
        const QString name = selector + QStringLiteral("._domainkey.") + domain;
        const sxMailDnsReply reply = pxDns.mxAsk(name, QStringLiteral("TXT"));
        const bool named = pxSelectors.contains(selector, Qt::CaseInsensitive);
        if (reply.mStatus == sxMailDnsReply::eStatus_Failure) {
            if (named)
                missing << finding(sxMailFinding::eLevel_Info, QStringLiteral("TXT of %1 not answered: %2").arg(name, reply.mError));
            continue;
        }
        if (reply.mRecords.isEmpty()) {
            if (named)
                missing << finding(sxMailFinding::eLevel_Info, QStringLiteral("No key at %1 (RFC 6376 3.6.2.1)").arg(name));
            continue;
        }
        found = true;
        if (reply.mRecords.size() > 1) {
            findings << finding(sxMailFinding::eLevel_Problem,
                                QStringLiteral("%1 holds %2 records: verifiers may take either (RFC 6376 3.6.2.2)").arg(name).arg(reply.mRecords.size()));
            continue;
        }
        findings << mxJudge(cxMailDns::mxTxtText(reply.mRecords.first()), name);
    }
    if (!found)
        return {finding(sxMailFinding::eLevel_Info,
                        QStringLiteral("no key at the selectors tried (%1); selectors cannot be listed").arg(selectors.join(QStringLiteral(", "))))};
    return findings << missing;
}
