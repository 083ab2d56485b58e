#pragma once
#include <QList>
#include <QHostAddress>
#include <QString>

// Compares address texts as addresses: letter case, zero runs and an interface scope
// ("fe80::1%lo") make no difference. Pure functions, no I/O.
class cxAddressText
{
public:
    // The address without its scope; null when the text is no address.
    static QHostAddress mxUnscoped(const QString& pxText);

    // pxAddress without its scope, an IPv4-mapped address ("::ffff:192.0.2.1") as IPv4.
    static QHostAddress mxPlain(const QHostAddress& pxAddress);

    // True when both texts are the same address.
    static bool mxSame(const QString& pxFirst, const QString& pxSecond);

    // True when a reverse lookup of pxAddress found no name: the resolver hands back an empty
    // name or the address itself, in whatever spelling.
    static bool mxIsNoName(const QString& pxName, const QString& pxAddress);

    // The first of pxAddresses that is pxAddress, else the first of its family, else the
    // first; null when the list is empty.
    static QHostAddress mxBestMatch(const QList<QHostAddress>& pxAddresses, const QString& pxAddress);
};
