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

    // A prefix "192.0.2.0/24" in its plain form; empty unless it is an address, "/" and a length
    // within its family's bits.
    static QString mxPrefix(const QString& pxText);

    // The one prefix that runs from pxFirst to pxLast ("198.51.100.128/25"); empty when the
    // range is no single prefix or the addresses are of two families.
    static QString mxRangePrefix(const QHostAddress& pxFirst, const QHostAddress& pxLast);
};
