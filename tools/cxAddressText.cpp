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
