/*
 * Expands a macro string in one pass from left to right: plain characters are copied, "%%", "%_"
 * and "%-" become fixed text, and the body of "%{...}" is cut into letter, digits, "r" and
 * delimiters. letterValue gives the raw text for the letter, transformed splits and reorders it,
 * and percent-encoding comes last. The syntax check runs the same expansion on a dummy context and
 * drops the text, so checking and expanding refuse the same specs.
 */
#include "tools/cxSpfMacro.h"

#include <QStringList>
#include <QUrl>

namespace {

// %{i} for IPv6 is 32 nibbles in dot form (RFC 7208 7.3), %{c} the usual text form.
QString dottedAddress(const QHostAddress& pxIp)
{
    if (pxIp.protocol() == QAbstractSocket::IPv4Protocol)
        return pxIp.toString();
    const Q_IPV6ADDR bytes = pxIp.toIPv6Address();
    QStringList nibbles;
    for (int i = 0; i < 16; ++i) {
        // High nibble first, so 2001:db8::1 starts "2.0.0.1.0.d.b.8" and ends in "0.1". The dots
        // let the transformers reverse or cut the address nibble by nibble.
        nibbles << QString::number(bytes[i] >> 4, 16) << QString::number(bytes[i] & 0xf, 16);
    }
    return nibbles.join(QLatin1Char('.'));
}

QString letterValue(QChar pxLetter, const cxSpfMacro::sxContext& pxContext)
{
    const sxSpfSender& sender = pxContext.mSender;
    const QString local = sender.mLocalPart.isEmpty() ? QStringLiteral("postmaster") : sender.mLocalPart;
    switch (pxLetter.toLower().unicode()) {
    case 's': return local + QLatin1Char('@') + sender.mDomain;
    case 'l': return local;
    case 'o': return sender.mDomain;
    case 'd': return pxContext.mDomain;
    case 'i': return dottedAddress(sender.mIp);
    // A context without the callback, such as the one mxValid builds, yields "unknown", so a
    // syntax check looks nothing up.
    case 'p': return pxContext.mValidatedName ? pxContext.mValidatedName() : QStringLiteral("unknown");
    case 'v':
        return sender.mIp.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("in-addr")
                                                                     : QStringLiteral("ip6");
    case 'h': return sender.mHelo;
    case 'c': return sender.mIp.toString();
    case 'r': return pxContext.mReceiver;
    case 't': return QString::number(pxContext.mNow);
    default: return QString();
    }
}

// Applies the transformers and delimiters (7.3): split at any delimiter, reverse if asked,
// keep the rightmost pxKeep parts (0: all), join with dots.
QString transformed(const QString& pxValue, int pxKeep, bool pxReverse, const QString& pxDelimiters)
{
    const QString delimiters = pxDelimiters.isEmpty() ? QStringLiteral(".") : pxDelimiters;
    QStringList parts;
    QString part;
    for (const QChar c : pxValue) {
        if (delimiters.contains(c)) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The text after the last delimiter is a part too. Empty parts are kept, so "a..b" has three,
    // and an empty value gives one empty part and comes back empty.
    parts << part;
    if (pxReverse)
        std::reverse(parts.begin(), parts.end());
    if (pxKeep > 0 && pxKeep < parts.size())
        parts = parts.mid(parts.size() - pxKeep);
    return parts.join(QLatin1Char('.'));
}

} // namespace

bool cxSpfMacro::mxExpand(const QString& pxSpec, const sxContext& pxContext, bool pxExplanation,
                          QString* pxOut, QString* pxError)
{
    static const QString letters = QStringLiteral("slodipvh");
    static const QString explanationLetters = QStringLiteral("crt");
    static const QString delimiterChars = QStringLiteral(".-+,/_=");
    // Collected here and handed over at the very end, so a failure leaves pxOut as the caller had
    // it.
    QString out;
    for (int i = 0; i < pxSpec.size(); ++i) {
        const QChar c = pxSpec.at(i);
        if (c != QLatin1Char('%')) {
            // macro-literal: visible characters but "%"; blanks belong to explanations only.
            if ((c.unicode() < 0x21 || c.unicode() > 0x7e) && !(pxExplanation && c == QLatin1Char(' '))) {
                *pxError = QStringLiteral("character %1 is not allowed here").arg(QString(c));
                return false;
            }
            out += c;
            continue;
        }
        if (i + 1 >= pxSpec.size()) {
            *pxError = QStringLiteral("a lone \"%\" at the end");
            return false;
        }
        const QChar next = pxSpec.at(++i);
        if (next == QLatin1Char('%')) {
            out += QLatin1Char('%');
        } else if (next == QLatin1Char('_')) {
            out += QLatin1Char(' ');
        } else if (next == QLatin1Char('-')) {
            out += QStringLiteral("%20");
        } else if (next == QLatin1Char('{')) {
            const int close = pxSpec.indexOf(QLatin1Char('}'), i);
            if (close < 0) {
                *pxError = QStringLiteral("\"%{\" without \"}\"");
                return false;
            }
            const QString body = pxSpec.mid(i + 1, close - i - 1);
            // Leaves i on the closing brace; the loop's own step then moves past it.
            i = close;
            if (body.isEmpty()) {
                *pxError = QStringLiteral("\"%{}\" names no macro letter");
                return false;
            }
            const QChar letter = body.at(0);
            if (!letters.contains(letter.toLower())
                && !(pxExplanation && explanationLetters.contains(letter.toLower()))) {
                *pxError = QStringLiteral("unknown macro letter \"%1\"").arg(letter);
                return false;
            }
            int at = 1;
            QString digits;
            // isDigit also accepts digits of other scripts, hence the limit to ASCII.
            while (at < body.size() && body.at(at).isDigit() && body.at(at).unicode() < 128)
                digits += body.at(at++);
            bool reverse = false;
            if (at < body.size() && body.at(at).toLower() == QLatin1Char('r')) {
                reverse = true;
                ++at;
            }
            // Whatever follows the optional "r" must be delimiters: "%{d2r-}" passes, "%{d2x}"
            // fails at "x". An empty rest makes transformed split at dots.
            const QString delimiters = body.mid(at);
            for (const QChar d : delimiters)
                if (!delimiterChars.contains(d)) {
                    *pxError = QStringLiteral("\"%1\" is not a macro delimiter").arg(d);
                    return false;
                }
            const int keep = digits.isEmpty() ? 0 : digits.left(4).toInt();
            // A written zero is refused because transformed reads 0 as "keep all", the value used
            // when there are no digits.
            if (!digits.isEmpty() && keep == 0) {
                *pxError = QStringLiteral("a macro keeps zero labels");
                return false;
            }
            QString value = transformed(letterValue(letter, pxContext), keep, reverse, delimiters);
            if (letter.isUpper())
                value = QString::fromLatin1(QUrl::toPercentEncoding(value));
            out += value;
        } else {
            *pxError = QStringLiteral("\"%%1\" is no macro").arg(next);
            return false;
        }
    }
    *pxOut = out;
    return true;
}

bool cxSpfMacro::mxValid(const QString& pxSpec, bool pxExplanation, QString* pxError)
{
    // The errors of mxExpand depend on the spec and pxExplanation, not on these values, so one
    // fixed address and otherwise default fields are enough.
    sxContext context;
    context.mSender.mIp = QHostAddress(QHostAddress::LocalHost);
    QString ignored;
    return mxExpand(pxSpec, context, pxExplanation, &ignored, pxError);
}

bool cxSpfMacro::mxNamesSender(const QString& pxSpec)
{
    // Looks just at the letter behind each "%{": "%{d2}.example.org" gives false, "%{i}._spf.%{d}"
    // gives true at its first macro. An upper-case D counts as d.
    for (int at = pxSpec.indexOf(QLatin1String("%{")); at >= 0 && at + 2 < pxSpec.size();
         at = pxSpec.indexOf(QLatin1String("%{"), at + 2)) {
        if (pxSpec.at(at + 2).toLower() != QLatin1Char('d'))
            return true;
    }
    return false;
}
