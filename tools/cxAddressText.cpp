/*
 * Parses address texts into QHostAddress values and compares or prints those, so two spellings of
 * one address count as equal. Two reductions carry the rest: one drops the interface scope, the
 * other also turns IPv4-mapped addresses into IPv4. Text that does not parse becomes a null
 * address, which the comparisons and prefix builders test for, and failure comes back as false, a
 * null address or an empty string.
 */
#include "tools/cxAddressText.h"

#include <QtEndian>

#include <algorithm>

QHostAddress cxAddressText::mxUnscoped(const QString& pxText)
{
    QHostAddress address(pxText);
    address.setScopeId(QString());
    return address;
}

QHostAddress cxAddressText::mxPlain(const QHostAddress& pxAddress)
{
    if (pxAddress.protocol() != QAbstractSocket::IPv6Protocol)
        return pxAddress;
    const Q_IPV6ADDR tBytes = pxAddress.toIPv6Address();
    static const quint8 kMappedHead[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(kMappedHead, kMappedHead + 12, tBytes.c))
        return QHostAddress(qFromBigEndian<quint32>(tBytes.c + 12));
    return QHostAddress(tBytes);
}

bool cxAddressText::mxSame(const QString& pxFirst, const QString& pxSecond)
{
    const QHostAddress first = mxUnscoped(pxFirst);
    // Two texts that are no addresses both parse to null and would compare equal without the null
    // test.
    return !first.isNull() && first == mxUnscoped(pxSecond);
}

bool cxAddressText::mxIsNoName(const QString& pxName, const QString& pxAddress)
{
    return pxName.isEmpty() || mxSame(pxName, pxAddress);
}

QHostAddress cxAddressText::mxBestMatch(const QList<QHostAddress>& pxAddresses,
                                        const QString& pxAddress)
{
    const QHostAddress wanted = mxUnscoped(pxAddress);
    const QHostAddress* ofFamily = nullptr;
    for (const QHostAddress& address : pxAddresses) {
        if (mxSame(address.toString(), pxAddress))
            return address;
        if (!ofFamily && address.protocol() == wanted.protocol())
            ofFamily = &address;
    }
    if (ofFamily)
        return *ofFamily;
    return pxAddresses.value(0);
}

QString cxAddressText::mxPrefix(const QString& pxText)
{
    const int tSlash = pxText.indexOf(QLatin1Char('/'));
    // parseSubnet also accepts an address without a length, so the slash is demanded here, with
    // something before it.
    if (tSlash <= 0)
        return QString();
    const QPair<QHostAddress, int> tSubnet = QHostAddress::parseSubnet(pxText);
    // The toolkit reads a prefix length past 32 bits as a negative one.
    const int tBits = tSubnet.first.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32;
    if (tSubnet.first.isNull() || tSubnet.second < 0 || tSubnet.second > tBits)
        return QString();
    return tSubnet.first.toString() + QLatin1Char('/') + QString::number(tSubnet.second);
}

QString cxAddressText::mxRangePrefix(const QHostAddress& pxFirst, const QHostAddress& pxLast)
{
    const QHostAddress tFirst = mxPlain(pxFirst);
    const QHostAddress tLast = mxPlain(pxLast);
    if (tFirst.isNull() || tFirst.protocol() != tLast.protocol())
        return QString();
    const bool tV4 = tFirst.protocol() == QAbstractSocket::IPv4Protocol;
    const int tBits = tV4 ? 32 : 128;
    // Both as 16 bytes, the IPv4 ones at the end.
    const Q_IPV6ADDR tLow = tV4 ? QHostAddress(QStringLiteral("::ffff:") + tFirst.toString()).toIPv6Address()
                                : tFirst.toIPv6Address();
    const Q_IPV6ADDR tHigh = tV4 ? QHostAddress(QStringLiteral("::ffff:") + tLast.toString()).toIPv6Address()
                                 : tLast.toIPv6Address();
    // Bit 0 is the highest bit of the first byte, so indexes run in the order in which a prefix
    // counts.
    const auto bit = [](const Q_IPV6ADDR& pxBytes, int pxIndex) {
        return (pxBytes.c[pxIndex / 8] >> (7 - pxIndex % 8)) & 1;
    };
    const int tSkip = 128 - tBits;
    int tLength = 0;
    while (tLength < tBits && bit(tLow, tSkip + tLength) == bit(tHigh, tSkip + tLength))
        ++tLength;
    // What follows the common bits: all zeros in the first address, all ones in the last.
    for (int tIndex = tSkip + tLength; tIndex < 128; ++tIndex)
        if (bit(tLow, tIndex) != 0 || bit(tHigh, tIndex) != 1)
            return QString();
    return tFirst.toString() + QLatin1Char('/') + QString::number(tLength);
}
