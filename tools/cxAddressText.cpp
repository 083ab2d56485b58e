#include "tools/cxAddressText.h"

QHostAddress cxAddressText::mxUnscoped(const QString& pxText)
{
    QHostAddress address(pxText);
    address.setScopeId(QString());
    return address;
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
