#include "dialogs/cxHostRanges.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSet>

#include <algorithm>

#include <optional>

namespace {
// What one part of the list stands for.
struct sxPart {
    enum eKind { eName, eBadBlock, eBadRange, eIpv4, eIpv6 } mKind = eName;
    quint32 mFirst = 0;       // IPv4: the first address; IPv6: the last 16 bits of the first
    quint64 mCount = 1;       // addresses taken, at most kMaxAddresses (eIpv4, eIpv6)
    QString mHeld;            // decimal count of a block or range too large for a run
    Q_IPV6ADDR mIpv6{};       // IPv6: the block's network address
};

// A dotted quad of decimal numbers 0 to 255; anything else (short forms included) is none.
std::optional<quint32> readIpv4(const QString& pxText)
{
    const QStringList tOctets = pxText.split(QLatin1Char('.'));
    if (tOctets.size() != 4)
        return std::nullopt;
    quint32 tAddress = 0;
    for (const QString& tOctet : tOctets) {
        if (tOctet.isEmpty() || tOctet.size() > 3)
            return std::nullopt;
        uint tValue = 0;
        for (const QChar tChar : tOctet) {
            if (tChar < QLatin1Char('0') || tChar > QLatin1Char('9'))
                return std::nullopt;
            tValue = tValue * 10 + uint(tChar.unicode() - '0');
        }
        if (tValue > 255)
            return std::nullopt;
        tAddress = (tAddress << 8) | tValue;
    }
    return tAddress;
}

// Digits and dots with a dot among them, or a colon: written as an address, good or bad.
bool looksLikeAddress(const QString& pxText)
{
    if (pxText.contains(QLatin1Char(':')))
        return true;
    if (!pxText.contains(QLatin1Char('.')))
        return false;
    for (const QChar tChar : pxText)
        if (tChar != QLatin1Char('.') && (tChar < QLatin1Char('0') || tChar > QLatin1Char('9')))
            return false;
    return true;
}

// A decimal number of one to three digits (a prefix length or a last octet).
std::optional<uint> readSmallNumber(const QString& pxText)
{
    if (pxText.isEmpty() || pxText.size() > 3)
        return std::nullopt;
    uint tValue = 0;
    for (const QChar tChar : pxText) {
        if (tChar < QLatin1Char('0') || tChar > QLatin1Char('9'))
            return std::nullopt;
        tValue = tValue * 10 + uint(tChar.unicode() - '0');
    }
    return tValue;
}

// 2^pxExponent in decimal: blocks of IPv6 hold more addresses than any integer type counts.
QString powerOfTwo(int pxExponent)
{
    QString tDigits = QStringLiteral("1"); // least significant digit first
    for (int tStep = 0; tStep < pxExponent; ++tStep) {
        int tCarry = 0;
        for (QChar& tDigit : tDigits) {
            const int tValue = (tDigit.unicode() - '0') * 2 + tCarry;
            tDigit = QLatin1Char(char('0' + tValue % 10));
            tCarry = tValue / 10;
        }
        if (tCarry)
            tDigits.append(QLatin1Char('1'));
    }
    std::reverse(tDigits.begin(), tDigits.end());
    return tDigits;
}

// "16777216" as "16 777 216".
QString grouped(const QString& pxDigits)
{
    QString tText = pxDigits;
    for (int tAt = tText.size() - 3; tAt > 0; tAt -= 3)
        tText.insert(tAt, QLatin1Char(' '));
    return tText;
}

sxPart readBlock(const QString& pxAddress, const QString& pxPrefix)
{
    sxPart tPart;
    tPart.mKind = sxPart::eBadBlock;
    const std::optional<uint> tPrefix = readSmallNumber(pxPrefix);
    if (!tPrefix)
        return tPart;
    if (const std::optional<quint32> tIpv4 = readIpv4(pxAddress)) {
        if (*tPrefix > 32)
            return tPart;
        const quint64 tSize = quint64(1) << (32 - *tPrefix);
        if (tSize > cxHostRanges::kMaxAddresses) {
            tPart.mHeld = QString::number(tSize);
            return tPart;
        }
        tPart.mKind = sxPart::eIpv4;
        tPart.mFirst = *tIpv4 & ~quint32(tSize - 1);
        tPart.mCount = tSize;
        if (*tPrefix < 31) { // network and broadcast addresses are no hosts
            tPart.mFirst += 1;
            tPart.mCount -= 2;
        }
        return tPart;
    }
    QHostAddress tAddress;
    if (!tAddress.setAddress(pxAddress) || tAddress.protocol() != QAbstractSocket::IPv6Protocol
        || !tAddress.scopeId().isEmpty() || *tPrefix > 128)
        return tPart;
    if (*tPrefix < 112) {
        tPart.mHeld = powerOfTwo(128 - int(*tPrefix));
        return tPart;
    }
    tPart.mKind = sxPart::eIpv6;
    tPart.mIpv6 = tAddress.toIPv6Address();
    tPart.mCount = quint64(1) << (128 - *tPrefix);
    tPart.mFirst = ((uint(tPart.mIpv6[14]) << 8) | tPart.mIpv6[15]) & ~quint32(tPart.mCount - 1);
    return tPart;
}

sxPart readRange(const QString& pxFirst, const QString& pxLast)
{
    sxPart tPart;
    tPart.mKind = sxPart::eBadRange;
    const std::optional<quint32> tFirst = readIpv4(pxFirst);
    if (!tFirst)
        return tPart;
    std::optional<quint32> tLast = readIpv4(pxLast);
    if (!tLast) {
        const std::optional<uint> tOctet = readSmallNumber(pxLast);
        if (!tOctet || *tOctet > 255)
            return tPart;
        tLast = (*tFirst & 0xFFFFFF00u) | *tOctet;
    }
    if (*tLast < *tFirst)
        return tPart;
    const quint64 tSize = quint64(*tLast) - *tFirst + 1;
    if (tSize > cxHostRanges::kMaxAddresses) {
        tPart.mHeld = QString::number(tSize);
        return tPart;
    }
    tPart.mKind = sxPart::eIpv4;
    tPart.mFirst = *tFirst;
    tPart.mCount = tSize;
    return tPart;
}

sxPart readPart(const QString& pxPart)
{
    // No host name holds a slash; a dash stands in many, but never beside an address.
    const int tSlash = pxPart.indexOf(QLatin1Char('/'));
    if (tSlash >= 0)
        return readBlock(pxPart.left(tSlash), pxPart.mid(tSlash + 1));
    const int tDash = pxPart.indexOf(QLatin1Char('-'));
    if (tDash >= 0) {
        const QString tFirst = pxPart.left(tDash);
        const QString tLast = pxPart.mid(tDash + 1);
        if (looksLikeAddress(tFirst) || looksLikeAddress(tLast))
            return readRange(tFirst, tLast);
    }
    return sxPart();
}

QString refusal(const QString& pxPart, const sxPart& pxRead)
{
    if (!pxRead.mHeld.isEmpty())
        return QCoreApplication::translate("cxToolsGui", "%1 holds %2 addresses; a run takes at most %3.")
            .arg(pxPart, grouped(pxRead.mHeld), grouped(QString::number(cxHostRanges::kMaxAddresses)));
    if (pxRead.mKind == sxPart::eBadBlock)
        return QCoreApplication::translate(
                   "cxToolsGui", "\"%1\" is no address block: a block is an IPv4 address with /16 "
                                 "to /32 after it, or an IPv6 address with /112 to /128.")
            .arg(pxPart);
    return QCoreApplication::translate(
               "cxToolsGui", "\"%1\" is no address range: a range runs from an IPv4 address to a "
                             "later one (10.0.0.1-10.0.1.20) or to a last number (10.0.0.1-254).")
        .arg(pxPart);
}
} // namespace

cxHostRanges::sxExpanded cxHostRanges::mxExpand(const QStringList& pxParts)
{
    sxExpanded tExpanded;
    QList<sxPart> tRead;
    quint64 tTotal = 0;
    int tRefused = 0;
    for (const QString& tText : pxParts) {
        const sxPart tPart = readPart(tText);
        if (tPart.mKind == sxPart::eBadBlock || tPart.mKind == sxPart::eBadRange) {
            if (tRefused++ == 0)
                tExpanded.mNotice = refusal(tText, tPart);
            continue;
        }
        tTotal += tPart.mCount;
        tRead.append(tPart);
    }
    if (tRefused > 1)
        tExpanded.mNotice += QCoreApplication::translate("cxToolsGui", " Not taken either: %n more part(s).",
                                                         nullptr, tRefused - 1);
    if (tRefused > 0)
        return tExpanded;
    if (tTotal > kMaxAddresses) {
        tExpanded.mNotice =
            QCoreApplication::translate("cxToolsGui", "The list holds %1 addresses; a run takes at most %2.")
                .arg(grouped(QString::number(tTotal)), grouped(QString::number(kMaxAddresses)));
        return tExpanded;
    }
    QSet<QString> tSeen;
    tSeen.reserve(int(tTotal));
    const auto tAdd = [&](const QString& pxHost) {
        if (!tSeen.contains(pxHost)) {
            tSeen.insert(pxHost);
            tExpanded.mHosts.append(pxHost);
        }
    };
    for (int tIndex = 0; tIndex < pxParts.size(); ++tIndex) {
        const sxPart& tPart = tRead.at(tIndex);
        if (tPart.mKind == sxPart::eName) {
            tAdd(pxParts.at(tIndex));
            continue;
        }
        for (quint64 tStep = 0; tStep < tPart.mCount; ++tStep) {
            const quint32 tValue = tPart.mFirst + quint32(tStep);
            if (tPart.mKind == sxPart::eIpv4) {
                tAdd(QHostAddress(tValue).toString());
                continue;
            }
            Q_IPV6ADDR tAddress = tPart.mIpv6;
            tAddress[14] = quint8(tValue >> 8);
            tAddress[15] = quint8(tValue);
            tAdd(QHostAddress(tAddress).toString());
        }
    }
    return tExpanded;
}

bool cxHostRanges::mxIsRange(const QString& pxPart)
{
    const sxPart tPart = readPart(pxPart);
    return tPart.mKind == sxPart::eIpv4 || tPart.mKind == sxPart::eIpv6;
}
