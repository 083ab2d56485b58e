/*
 * Looks an address up in a fixed table of public resolvers and returns the operator's name, or an
 * empty string when nothing matches.
 */
#include "tools/cxPublicResolvers.h"

#include <QHostAddress>

namespace {
struct sxService {
    const char* mAddress;
    const char* mOperator;
};

// As each operator publishes them.
constexpr sxService kServices[] = {
    {"8.8.8.8", "Google Public DNS"},
    {"8.8.4.4", "Google Public DNS"},
    {"2001:4860:4860::8888", "Google Public DNS"},
    {"2001:4860:4860::8844", "Google Public DNS"},
    {"1.1.1.1", "Cloudflare"},
    {"1.0.0.1", "Cloudflare"},
    {"2606:4700:4700::1111", "Cloudflare"},
    {"2606:4700:4700::1001", "Cloudflare"},
    {"9.9.9.9", "Quad9"},
    {"149.112.112.112", "Quad9"},
    {"2620:fe::fe", "Quad9"},
    {"2620:fe::9", "Quad9"},
    {"208.67.222.222", "OpenDNS"},
    {"208.67.220.220", "OpenDNS"},
    {"2620:119:35::35", "OpenDNS"},
    {"2620:119:53::53", "OpenDNS"},
};
} // namespace

QString cxPublicResolvers::mxOperator(const QString& pxAddress)
{
    const QHostAddress tAddress(pxAddress);
    // A host name or other text that is no address literal ends here.
    if (tAddress.isNull())
        return QString();
    // Addresses are compared by value, not as text, so an IPv6 address written with all its zeros
    // still matches. The tolerant conversion also matches an IPv4 address given in its IPv6-mapped
    // form.
    for (const sxService& tService : kServices)
        if (tAddress.isEqual(QHostAddress(QLatin1String(tService.mAddress)), QHostAddress::TolerantConversion))
            return QLatin1String(tService.mOperator);
    return QString();
}
