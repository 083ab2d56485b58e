#pragma once
#include <asio/ip/address.hpp>

#include <QList>
#include <QString>

#include <optional>

class QHostAddress;

// The one reading of host texts as addresses for the whole engine, so that the address a run
// shows, the one it resolves and the one it sends to are the same. Qt's parser decides what is
// an address, shorthand forms included ("127.1", "0x7f.0.0.1", "2130706433", "fe80::1%lo");
// its canonical form reaches asio through the non-throwing conversion.
class cxDestinationAddress
{
public:
    // The address pxText spells, or none when it is a name (or nothing asio can send to).
    // An IPv4-mapped IPv6 address is its IPv4 address: ICMPv6 cannot carry a request to it.
    static std::optional<asio::ip::address> mxParse(const QString& pxText);
    static std::optional<asio::ip::address> mxFromQt(const QHostAddress& pxAddress);
    // The first of a lookup's addresses that can be sent to.
    static std::optional<asio::ip::address> mxFirstOf(const QList<QHostAddress>& pxAddresses);
};
