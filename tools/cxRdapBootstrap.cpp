/*
 * Turns the bytes of a bootstrap file into three lists (domains, address blocks, AS ranges), each
 * entry with the HTTPS base URL of its service, and answers look-ups from them. Reading starts
 * from an empty object, so a second read replaces the first, and a failed one leaves nothing
 * behind. The look-ups only scan these lists; an empty string means that no entry matched. Domain
 * keys and queried names pass through the same normalising helper, which is what makes their plain
 * string comparison valid.
 */
#include "tools/cxRdapBootstrap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace {
// The first HTTPS URL of a service, with a closing "/": plain HTTP services are not used.
QString httpsUrl(const QJsonArray& pxUrls)
{
    for (const QJsonValue& value : pxUrls) {
        const QUrl parsed(value.toString(), QUrl::StrictMode);
        if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty())
            continue;
        // In its normal form: scheme and host in lower case.
        QString url = parsed.toString(QUrl::FullyEncoded);
        if (!url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        return url;
    }
    return QString();
}

// A-label form of a name, lower case, without a closing dot.
QString aceName(const QString& pxName)
{
    QString name = pxName.trimmed();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // toAce gives an empty string for a name it cannot encode, so callers must expect an empty
    // result even for non-empty input.
    return QString::fromLatin1(QUrl::toAce(name)).toLower();
}
} // namespace

bool cxRdapBootstrap::mxRead(const QByteArray& pxJson)
{
    *this = cxRdapBootstrap();
    const QJsonObject root = QJsonDocument::fromJson(pxJson).object();
    const QJsonValue services = root.value(QLatin1String("services"));
    if (!services.isArray())
        return false;
    for (const QJsonValue& item : services.toArray()) {
        const QJsonArray service = item.toArray();
        // A service is a pair: keys at index 0, URLs at index 1. A missing or mistyped part reads
        // as an empty array, so a malformed service is skipped without failing the whole file.
        const QString url = httpsUrl(service.at(1).toArray());
        if (url.isEmpty())
            continue;
        for (const QJsonValue& key : service.at(0).toArray()) {
            const QString text = key.toString();
            if (text.isEmpty())
                continue;
            static const QRegularExpression asRange(QStringLiteral("^(\\d{1,10})(?:-(\\d{1,10}))?$"));
            const QRegularExpressionMatch range = asRange.match(text);
            const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(text);
            if (range.hasMatch()) {
                bool firstOk = false;
                bool lastOk = false;
                const quint32 first = range.captured(1).toUInt(&firstOk);
                // "64496-64511" gives both bounds; "64496" alone is a range of one. Ten digits can
                // exceed 32 bits: 4294967296 fails toUInt, and the entry is dropped.
                const quint32 last = range.captured(2).isEmpty() ? first : range.captured(2).toUInt(&lastOk);
                if (firstOk && (lastOk || range.captured(2).isEmpty()) && first <= last)
                    mAsRanges.append({first, last, url});
            } else if (!subnet.first.isNull() && subnet.second >= 0)
                mBlocks.append({subnet.first, subnet.second, url});
            else if (!text.contains(QLatin1Char('/')))
                mDomains.append({aceName(text), url});
        }
    }
    mPublication = QDateTime::fromString(root.value(QLatin1String("publication")).toString(),
                                         Qt::ISODate);
    mValid = true;
    return true;
}

QString cxRdapBootstrap::mxServiceForDomain(const QString& pxName) const
{
    // The longest run of labels from the right that the file lists (RFC 9224, section 4).
    const QString name = aceName(pxName);
    if (name.isEmpty())
        return QString();
    QString best;
    int bestLabels = 0;
    for (const auto& entry : mDomains) {
        if (entry.first.isEmpty())
            continue;
        // The added dot keeps the match on label borders: "example.com" matches "com", while
        // "notcom" does not.
        const bool matches = name == entry.first || name.endsWith(QLatin1Char('.') + entry.first);
        const int labels = entry.first.count(QLatin1Char('.')) + 1;
        // With "uk" (1 label) and "co.uk" (2) listed, "a.co.uk" gets the service of "co.uk". On a
        // tie the entry listed first stays.
        if (matches && labels > bestLabels) {
            best = entry.second;
            bestLabels = labels;
        }
    }
    return best;
}

QString cxRdapBootstrap::mxServiceForAddress(const QHostAddress& pxAddress) const
{
    QHostAddress address = pxAddress;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4); // also an IPv4-mapped IPv6 address
    if (isV4)
        address = QHostAddress(v4);
    QString best;
    // Starts below zero so that a block of prefix length 0 can still match.
    int bestLength = -1;
    for (const sxBlock& block : mBlocks) {
        if (block.mNetwork.protocol() != address.protocol() || block.mPrefixLength <= bestLength)
            continue;
        if (address.isInSubnet(block.mNetwork, block.mPrefixLength)) {
            best = block.mUrl;
            bestLength = block.mPrefixLength;
        }
    }
    return best;
}

QString cxRdapBootstrap::mxServiceForAsn(quint32 pxAsn) const
{
    for (const sxAsRange& range : mAsRanges) {
        if (pxAsn >= range.mFirst && pxAsn <= range.mLast)
            return range.mUrl;
    }
    return QString();
}
