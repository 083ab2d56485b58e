/*
 * Turns the text of a record into a list of terms. mxRead drops the version, splits the rest at
 * blanks and gives each word to readTerm, which tells modifiers from mechanisms and passes a
 * mechanism's argument to readDomainAndCidr or readNetwork. These readers fill the term in place
 * and return an error text, empty for success. The first error ends the reading and leaves the
 * terms before it in the record. Domain-specs are checked for macro syntax but kept unexpanded,
 * since expansion needs a sender.
 */
#include "tools/cxSpfRecord.h"

#include "tools/cxSpfMacro.h"

#include <QRegularExpression>

namespace {

// The end of a domain-spec (7.1): a macro, or a top label that is not all digits.
bool validDomainEnd(const QString& pxSpec)
{
    if (pxSpec.endsWith(QLatin1Char('}')))
        return true;
    // The top label needs a dot before it, so "localhost" fails, as does "example.123". The second
    // alternative admits labels with inner hyphens such as "xn--p1ai"; one trailing dot is
    // allowed.
    static const QRegularExpression end(
        QStringLiteral("\\.([A-Za-z0-9]*[A-Za-z][A-Za-z0-9]*|[A-Za-z0-9]+-[A-Za-z0-9-]*[A-Za-z0-9])\\.?$"));
    return end.match(pxSpec).hasMatch();
}

// Writes pxOut on success alone, so a refused length leaves the term's value as it was. With a
// maximum of 32, "0" and "24" pass, "33" and "024" do not.
bool readCidr(const QString& pxDigits, int pxMax, int* pxOut)
{
    // No leading zeros (4.6.1: ip4-cidr-length = "/" ("0" / %x31-39 0*1DIGIT)).
    if (pxDigits.isEmpty() || pxDigits.size() > 3 || (pxDigits.size() > 1 && pxDigits.startsWith(QLatin1Char('0'))))
        return false;
    // readNetwork passes on whatever follows the slash, so letters and signs can arrive here.
    for (const QChar c : pxDigits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = pxDigits.toInt();
    if (value > pxMax)
        return false;
    *pxOut = value;
    return true;
}

QString fault(const sxSpfTerm& pxTerm, const QString& pxWhy)
{
    return QStringLiteral("\"%1\": %2").arg(pxTerm.mText, pxWhy);
}

// Reads "domain-spec dual-cidr" or either alone, after the mechanism's name.
QString readDomainAndCidr(const QString& pxRest, bool pxCidr, sxSpfTerm* pxTerm)
{
    QString rest = pxRest;
    if (pxCidr) {
        // Both parts are optional and tied to the end: ":example.com/24//64" gives 24 and 64, and
        // "//64" sets the IPv6 length alone. With no prefix the match is empty and the term keeps
        // the lengths it was created with.
        static const QRegularExpression cidr(QStringLiteral("(?:/(\\d*))?(?://(\\d*))?$"));
        const QRegularExpressionMatch match = cidr.match(rest);
        if (match.capturedLength(0) > 0) {
            // The start of the capture tells a bare "/" from no slash at all: a bare "/" has a
            // start but no digits, and readCidr refuses it.
            if (match.capturedStart(1) >= 0 && !readCidr(match.captured(1), 32, &pxTerm->mCidr4))
                return QStringLiteral("the IPv4 prefix length is not 0 to 32");
            if (match.capturedStart(2) >= 0 && !readCidr(match.captured(2), 128, &pxTerm->mCidr6))
                return QStringLiteral("the IPv6 prefix length is not 0 to 128");
            rest.chop(match.capturedLength(0));
        }
    }
    // No domain is not an error here, since "a", "mx" and "ptr" may stand alone; readTerm refuses
    // it for the mechanisms that need one.
    if (rest.isEmpty())
        return QString();
    // Catches names that merely begin like a known one: "mx-foo" is read as "mx" with "-foo" left
    // over.
    if (!rest.startsWith(QLatin1Char(':')))
        return QStringLiteral("unknown mechanism");
    pxTerm->mDomainSpec = rest.mid(1);
    QString error;
    if (!cxSpfMacro::mxValid(pxTerm->mDomainSpec, false, &error))
        return error;
    if (!validDomainEnd(pxTerm->mDomainSpec))
        return QStringLiteral("\"%1\" is not a domain name").arg(pxTerm->mDomainSpec);
    return QString();
}

QString readNetwork(const QString& pxRest, bool pxIpv6, sxSpfTerm* pxTerm)
{
    if (!pxRest.startsWith(QLatin1Char(':')))
        return QStringLiteral("an address is missing");
    QString address = pxRest.mid(1);
    const int slash = address.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        int* cidr = pxIpv6 ? &pxTerm->mCidr6 : &pxTerm->mCidr4;
        if (!readCidr(address.mid(slash + 1), pxIpv6 ? 128 : 32, cidr))
            return QStringLiteral("the prefix length is not 0 to %1").arg(pxIpv6 ? 128 : 32);
        address.truncate(slash);
    }
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    const bool parsed = pxTerm->mNetwork.setAddress(address);
    // QHostAddress also takes IPv4 forms with fewer than four parts, so the pattern insists on
    // four groups of digits. It would let 300 through, but setAddress has refused that already.
    if (!parsed || (pxIpv6 ? pxTerm->mNetwork.protocol() != QAbstractSocket::IPv6Protocol
                           : !dotted.match(address).hasMatch()))
        return QStringLiteral("\"%1\" is not an IPv%2 address").arg(address).arg(pxIpv6 ? 6 : 4);
    return QString();
}

// One term; the first fault, or empty.
QString readTerm(const QString& pxText, sxSpfTerm* pxTerm)
{
    pxTerm->mText = pxText;
    // Tried before the mechanisms. The "=" must directly follow a plain name, so "include:a=b" is
    // no modifier because of its colon, and neither is "+redirect=x" because of its sign.
    static const QRegularExpression modifier(QStringLiteral("^([A-Za-z][A-Za-z0-9._-]*)=(.*)$"));
    const QRegularExpressionMatch isModifier = modifier.match(pxText);
    if (isModifier.hasMatch()) {
        const QString name = isModifier.captured(1).toLower();
        pxTerm->mDomainSpec = isModifier.captured(2);
        // An unfamiliar modifier is kept as eKind_Unknown and is no error, though its value must
        // still be valid macro syntax. The domain check below applies to redirect and exp alone.
        pxTerm->mKind = name == QLatin1String("redirect") ? sxSpfTerm::eKind_Redirect
                        : name == QLatin1String("exp")    ? sxSpfTerm::eKind_Exp
                                                          : sxSpfTerm::eKind_Unknown;
        QString error;
        if (!cxSpfMacro::mxValid(pxTerm->mDomainSpec, false, &error))
            return error;
        if (pxTerm->mKind != sxSpfTerm::eKind_Unknown && !validDomainEnd(pxTerm->mDomainSpec))
            return QStringLiteral("\"%1\" is not a domain name").arg(pxTerm->mDomainSpec);
        return QString();
    }
    QString rest = pxText;
    // at(0) needs a non-empty text, which mxRead ensures by skipping empty parts. Without a sign
    // the term keeps the qualifier it was created with.
    if (QStringLiteral("+-~?").contains(rest.at(0))) {
        pxTerm->mQualifier = rest.at(0);
        rest.remove(0, 1);
    }
    static const QRegularExpression nameAtStart(QStringLiteral("^[A-Za-z0-9]+"));
    // Takes the longest run of letters and digits, so "all" is not mistaken for "a", while "a/24"
    // stops at the slash. Lower case matches the spelling in the table.
    const QString name = nameAtStart.match(rest).captured(0).toLower();
    rest.remove(0, name.size());
    struct sxName { const char* mName; sxSpfTerm::eKind mKind; };
    static const sxName names[] = {
        {"all", sxSpfTerm::eKind_All},       {"include", sxSpfTerm::eKind_Include},
        {"a", sxSpfTerm::eKind_A},           {"mx", sxSpfTerm::eKind_Mx},
        {"ptr", sxSpfTerm::eKind_Ptr},       {"ip4", sxSpfTerm::eKind_Ip4},
        {"ip6", sxSpfTerm::eKind_Ip6},       {"exists", sxSpfTerm::eKind_Exists}};
    for (const sxName& known : names) {
        if (name != QLatin1String(known.mName))
            continue;
        pxTerm->mKind = known.mKind;
        switch (known.mKind) {
        case sxSpfTerm::eKind_All:
            return rest.isEmpty() ? QString() : QStringLiteral("\"all\" takes no argument");
        case sxSpfTerm::eKind_Ip4: return readNetwork(rest, false, pxTerm);
        case sxSpfTerm::eKind_Ip6: return readNetwork(rest, true, pxTerm);
        case sxSpfTerm::eKind_A:
        case sxSpfTerm::eKind_Mx: return readDomainAndCidr(rest, true, pxTerm);
        case sxSpfTerm::eKind_Ptr: return readDomainAndCidr(rest, false, pxTerm);
        // Include and exists come here. Unlike a, mx and ptr they have no meaning without a
        // domain, so an empty one becomes an error.
        default: {
            const QString error = readDomainAndCidr(rest, false, pxTerm);
            if (error.isEmpty() && pxTerm->mDomainSpec.isEmpty())
                return QStringLiteral("a domain is missing");
            return error;
        }
        }
    }
    return QStringLiteral("unknown mechanism");
}

} // namespace

bool cxSpfRecord::mxIsSpf(const QString& pxText)
{
    // The blank is part of the comparison, so "v=spf10" is not taken for an SPF record.
    return pxText.compare(QLatin1String("v=spf1"), Qt::CaseInsensitive) == 0
           || pxText.startsWith(QLatin1String("v=spf1 "), Qt::CaseInsensitive);
}

sxSpfRecord cxSpfRecord::mxRead(const QString& pxText)
{
    sxSpfRecord record;
    if (!mxIsSpf(pxText)) {
        record.mError = QStringLiteral("not an SPF record (no \"v=spf1\")");
        return record;
    }
    // Six is the length of "v=spf1". Skipping empty parts lets several blanks stand between terms.
    const QStringList terms = pxText.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& text : terms) {
        sxSpfTerm term;
        const QString error = readTerm(text, &term);
        if (!error.isEmpty()) {
            record.mError = fault(term, error);
            return record;
        }
        // Points at the field that remembers where redirect or exp stands; a negative value there
        // means not seen yet.
        int* index = term.mKind == sxSpfTerm::eKind_Redirect ? &record.mRedirect
                     : term.mKind == sxSpfTerm::eKind_Exp    ? &record.mExp
                                                             : nullptr;
        if (index && *index >= 0) {
            record.mError = fault(term, QStringLiteral("a second \"%1\" modifier (RFC 7208 6)")
                                            .arg(term.mKind == sxSpfTerm::eKind_Redirect ? "redirect" : "exp"));
            return record;
        }
        // Set before the term is appended, when the size equals the position it is about to get:
        // after two terms the index is 2.
        if (index)
            *index = record.mTerms.size();
        record.mTerms << term;
    }
    return record;
}
