/*
 * Decides whether an address taken from a remote answer may be asked: same server as the named
 * one, port 443, and no local address. The refusal methods return an empty string for "allowed"
 * and otherwise the text to show, so callers test for emptiness. No state is kept between calls.
 */
#include "tools/cxRdapLinkPolicy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUrl>

namespace {
constexpr int kHttpsPort = 443;

QString tr(const char* pxText)
{
    return QCoreApplication::translate("cxRdapLinkPolicy", pxText);
}

bool isLocal(const QHostAddress& pxAddress)
{
    static const QPair<QHostAddress, int> kLocalNetworks[] = {
        QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/8")),     // "this host" on Linux
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),      // unique local
    };
    if (pxAddress.isLoopback() || pxAddress.isLinkLocal() || pxAddress == QHostAddress::AnyIPv6)
        return true;
    // isInSubnet is false when the protocols differ, so IPv4 and IPv6 networks can share one
    // table.
    for (const auto& network : kLocalNetworks)
        if (pxAddress.isInSubnet(network))
            return true;
    return false;
}
} // namespace

bool cxRdapLinkPolicy::mxSameServer(const QUrl& pxLink, const QUrl& pxNamed)
{
    return pxLink.scheme() == pxNamed.scheme() && pxLink.host() == pxNamed.host()
        && pxLink.port(kHttpsPort) == pxNamed.port(kHttpsPort);
}

QString cxRdapLinkPolicy::mxPortRefusal(const QUrl& pxLink)
{
    if (pxLink.port(kHttpsPort) == kHttpsPort)
        return {};
    return tr("Not asked: port %1 (a registrar's RDAP is asked on port 443 only).").arg(pxLink.port());
}

QString cxRdapLinkPolicy::mxAddressRefusal(const QHostAddress& pxAddress)
{
    // An IPv4 address written as IPv6 (::ffff:127.0.0.1) is judged as the IPv4 address it is.
    bool mapped = false;
    const QHostAddress v4(pxAddress.toIPv4Address(&mapped));
    if (!isLocal(mapped ? v4 : pxAddress))
        return {};
    return tr("Not asked: %1 is a loopback, link-local or private address.").arg(pxAddress.toString());
}
