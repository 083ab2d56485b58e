/*
 * Converts host text and Qt addresses to asio addresses, with mxFromQt as the common step behind
 * parsing and picking from a lookup's results. Failure gives an empty optional.
 */
#include "icmp/cxDestinationAddress.h"

#include <QHostAddress>

std::optional<asio::ip::address> cxDestinationAddress::mxParse(const QString& pxText)
{
    QHostAddress address;
    if (!address.setAddress(pxText))
        return std::nullopt;
    return mxFromQt(address);
}

std::optional<asio::ip::address> cxDestinationAddress::mxFromQt(const QHostAddress& pxAddress)
{
    // A default-constructed QHostAddress has neither protocol and stops here.
    if (pxAddress.protocol() != QAbstractSocket::IPv4Protocol
        && pxAddress.protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(pxAddress.toString().toStdString(), error);
    if (error)
        return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::address(asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()));
    return address;
}

std::optional<asio::ip::address> cxDestinationAddress::mxFirstOf(const QList<QHostAddress>& pxAddresses)
{
    // An address that cannot be converted is skipped, so the list's order decides among the usable
    // ones; an empty list gives none.
    for (const QHostAddress& address : pxAddresses)
        if (std::optional<asio::ip::address> destination = mxFromQt(address))
            return destination;
    return std::nullopt;
}
