#include "tools/cxDnsBlacklistCodes.h"

#include <QFile>

namespace {
const struct {
    const char* name;
    cxDnsBlacklistCodes::eKind kind;
} kKinds[] = {{"listed", cxDnsBlacklistCodes::eKind_Listed},
              {"refused", cxDnsBlacklistCodes::eKind_Refused},
              {"rate-limited", cxDnsBlacklistCodes::eKind_RateLimited},
              {"malformed", cxDnsBlacklistCodes::eKind_Malformed}};

QString mxReadFile(const QString& pxPath)
{
    QFile file(pxPath);
    // A file that cannot be opened reads as empty text, which mxParse turns into no codes, so
    // mxLoad goes on without it.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                          : QString();
}

// The zone itself or a zone below it, label by label.
bool mxCovers(const QString& pxTableZone, const QString& pxZone)
{
    // The added dot keeps the match on a label border: "bl.example" covers "a.bl.example" but not
    // "xbl.example".
    return pxZone.compare(pxTableZone, Qt::CaseInsensitive) == 0
           || pxZone.endsWith('.' + pxTableZone, Qt::CaseInsensitive);
}
} // namespace

QList<cxDnsBlacklistCodes::sxCode> cxDnsBlacklistCodes::mxParse(const QString& pxText)
{
    QList<sxCode> codes;
    for (const QString& line : pxText.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QString zone = trimmed.section(';', 0, 0).trimmed();
        const QHostAddress code(trimmed.section(';', 1, 1).trimmed());
        const QString kindName = trimmed.section(';', 2, 2).trimmed();
        const QString meaning = trimmed.section(';', 3).trimmed();
        if (zone.isEmpty() || meaning.isEmpty() || code.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // The match is case-sensitive, and a kind name that is not in kKinds adds nothing. The
        // address is stored as toString() writes it, the form mxRead looks up.
        for (const auto& kind : kKinds)
            if (kindName == QLatin1String(kind.name))
                codes.append({zone, code.toString(), kind.kind, meaning});
    }
    return codes;
}

cxDnsBlacklistCodes cxDnsBlacklistCodes::mxLoad(const QString& pxUserFile)
{
    // The resource lives in a static library: pull it in explicitly.
    Q_INIT_RESOURCE(lists);
    cxDnsBlacklistCodes codes;
    codes.mxAdd(mxParse(mxReadFile(QStringLiteral(":/r/list/dnsblcodes.txt"))));
    if (!pxUserFile.isEmpty())
        codes.mxAdd(mxParse(mxReadFile(pxUserFile)));
    return codes;
}

void cxDnsBlacklistCodes::mxAdd(const QList<sxCode>& pxCodes)
{
    for (const sxCode& code : pxCodes) {
        // Stepping i back after a removal keeps the entry that moved into the gap from being
        // skipped. Duplicates within pxCodes itself are replaced the same way.
        for (int i = 0; i < mCodes.size(); ++i)
            if (mCodes.at(i).code == code.code
                && mCodes.at(i).zone.compare(code.zone, Qt::CaseInsensitive) == 0)
                mCodes.removeAt(i--);
        mCodes.append(code);
    }
}

bool cxDnsBlacklistCodes::mxRefusesSomeResolvers(const QString& pxZone) const
{
    for (const sxCode& code : mCodes)
        if (code.kind == eKind_Refused && mxCovers(code.zone, pxZone))
            return true;
    return false;
}

const cxDnsBlacklistCodes::sxCode* cxDnsBlacklistCodes::mxFind(const QString& pxZone,
                                                              const QString& pxCode) const
{
    const sxCode* found = nullptr;
    // The longest covering zone wins: for "a.bl.example" an entry of "a.bl.example" beats one of
    // "bl.example". The result points into mCodes, so it must not be kept across mxAdd.
    for (const sxCode& code : mCodes)
        if (code.code == pxCode && mxCovers(code.zone, pxZone)
            && (!found || code.zone.size() > found->zone.size()))
            found = &code;
    return found;
}

cxDnsBlacklistCodes::sxReading cxDnsBlacklistCodes::mxRead(const QString& pxZone,
                                                           const QList<QHostAddress>& pxAnswer,
                                                           const QString& pxResolver) const
{
    QStringList meanings;
    // An empty list would fall through to the listing at the end, so the caller has to rule it out
    // first, as cxDnsBlacklistQuery::mxReadAddresses does.
    for (const QHostAddress& address : pxAnswer) {
        const QString code = address.toString();
        if (!address.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8))
            return {eAnswer_Rewritten,
                    tr("your resolver rewrites answers: %1 is no blacklist answer (a blacklist "
                       "answers 127.x or \"no such name\"); use another resolver")
                        .arg(code)};
        const sxCode* known = mxFind(pxZone, code);
        if (known && known->kind == eKind_Refused)
            return {eAnswer_Refused, tr("refused: %1 (asked through %2); use your own resolver")
                                         .arg(known->meaning, pxResolver)};
        if (known && known->kind == eKind_RateLimited)
            return {eAnswer_RateLimited, tr("rate limited: %1").arg(known->meaning)};
        if (known && known->kind == eKind_Malformed)
            return {eAnswer_Malformed, tr("malformed query: %1").arg(known->meaning)};
        if (code == QLatin1String("127.0.0.1"))
            return {eAnswer_TestPointCode,
                    tr("refused: the zone answered 127.0.0.1, which is no listing (RFC 5782 "
                       "keeps it for the test point); zones answer so when they refuse your "
                       "resolver")};
        if (known)
            meanings.append(code + QStringLiteral(": ") + known->meaning);
    }
    return {eAnswer_Listed, meanings.join('\n')};
}
