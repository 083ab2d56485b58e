/*
 * Turns one query into one blocking call of the system resolver: getaddrinfo for a name,
 * getnameinfo for an address. The result is copied into an answer that owns its data, so nothing
 * points into the resolver's memory afterwards. No state is kept here between calls.
 */
#include "platform/cxBlockingResolver.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

sxResolverAnswer forward(const std::string& pxName, bool pxAllFamilies)
{
    sxResolverAnswer answer;
    addrinfo hints{};
    hints.ai_family = PF_UNSPEC;
    // As the toolkit asks: only families this host can reach, unless every family is wanted.
    hints.ai_flags = pxAllFamilies ? 0 : AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    int result = getaddrinfo(pxName.c_str(), nullptr, &hints, &list);
    // A resolver may refuse AI_ADDRCONFIG; the second try then asks for every family.
    if (result == EAI_BADFLAGS && hints.ai_flags != 0) {
        hints.ai_flags = 0;
        result = getaddrinfo(pxName.c_str(), nullptr, &hints, &list);
    }
    answer.mGaiError = result;
    // The list is set only on success, so returning here without freeaddrinfo leaves nothing
    // behind.
    if (result != 0) {
        answer.mGaiErrorText = gai_strerror(result);
        return answer;
    }
    // With no socket type in the hints the list can name one address several times, once per type
    // (stream, datagram, raw); such duplicates are kept.
    for (const addrinfo* node = list; node; node = node->ai_next) {
        sxResolverAnswer::sxAddress address;
        address.mFamily = node->ai_family;
        if (node->ai_family == AF_INET) {
            const auto* ip = reinterpret_cast<const sockaddr_in*>(node->ai_addr);
            std::memcpy(address.mBytes, &ip->sin_addr, 4);
        } else if (node->ai_family == AF_INET6) {
            const auto* ip = reinterpret_cast<const sockaddr_in6*>(node->ai_addr);
            std::memcpy(address.mBytes, &ip->sin6_addr, 16);
            address.mScopeId = ip->sin6_scope_id;
        } else {
            continue;
        }
        answer.mAddresses.push_back(address);
    }
    freeaddrinfo(list);
    return answer;
}

// Any family but AF_INET is taken as IPv6. When getnameinfo fails, mName stays empty and mGaiError
// stays 0, so the empty name is the only sign of failure.
sxResolverAnswer reverse(const sxResolverQuery& pxQuery)
{
    sxResolverAnswer answer;
    sockaddr_in ip4{};
    sockaddr_in6 ip6{};
    const sockaddr* address = nullptr;
    socklen_t length = 0;
    if (pxQuery.mFamily == AF_INET) {
        ip4.sin_family = AF_INET;
        std::memcpy(&ip4.sin_addr, pxQuery.mAddress, 4);
        address = reinterpret_cast<const sockaddr*>(&ip4);
        length = sizeof(ip4);
    } else {
        ip6.sin6_family = AF_INET6;
        std::memcpy(&ip6.sin6_addr, pxQuery.mAddress, 16);
        address = reinterpret_cast<const sockaddr*>(&ip6);
        length = sizeof(ip6);
    }
    // Without a name the resolver gives the numeric form, as the toolkit's reverse lookup does.
    char name[NI_MAXHOST] = {};
    if (getnameinfo(address, length, name, sizeof(name), nullptr, 0, 0) == 0)
        answer.mName = name;
    return answer;
}

} // namespace

sxResolverAnswer cxBlockingResolver::mxResolve(const sxResolverQuery& pxQuery)
{
    return pxQuery.mReverse ? reverse(pxQuery) : forward(pxQuery.mName, pxQuery.mAllFamilies);
}
