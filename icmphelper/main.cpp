// kitebox-icmp-helper FD: the one part of Kitebox that may hold cap_net_raw. It opens a raw
// ICMP and a raw ICMPv6 socket, gives up every privilege and all but a few system calls, and
// then serves the parent on the socket FD, one line each way (icmphelper/README.md).
#include "icmphelper/cxHelperOutstanding.h"
#include "icmphelper/cxHelperPrivileges.h"
#include "icmphelper/cxHelperRateLimit.h"
#include "icmphelper/cxHelperReplyReader.h"
#include "icmphelper/cxHelperRequestParser.h"

#include <arpa/inet.h>
#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
// Ends the helper straight through the kernel: exit handlers (a sanitizer's among them) would
// make calls that the system-call filter forbids.
[[noreturn]] void end(int pxStatus)
{
    syscall(SYS_exit_group, pxStatus);
    __builtin_unreachable();
}

int gParent = -1;   // the socket to the parent
int gRaw4 = -1;     // raw ICMP socket, or -1 when IPv4 is not available
int gRaw6 = -1;     // raw ICMPv6 socket, or -1 when IPv6 is not available
std::uint16_t gIdentifier = 0; // of every echo request the helper sends, chosen at random
cxHelperOutstanding gOutstanding;
cxHelperRateLimit gRate;

std::uint64_t nowNs(clockid_t pxClock)
{
    timespec t{};
    clock_gettime(pxClock, &t);
    return std::uint64_t(t.tv_sec) * 1000000000u + std::uint64_t(t.tv_nsec);
}

// A line to the parent; a parent that no longer reads ends the helper.
void say(const char* pxLine, int pxLength)
{
    const char* at = pxLine;
    while (pxLength > 0) {
        const ssize_t written = write(gParent, at, std::size_t(pxLength));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            end(0);
        at += written;
        pxLength -= int(written);
    }
}

template <typename... Args> void sayf(const char* pxFormat, Args... pxArgs)
{
    char line[160];
    const int length = std::snprintf(line, sizeof line, pxFormat, pxArgs...);
    say(line, length < int(sizeof line) ? length : int(sizeof line) - 1);
}

void sendEcho(const sxHelperRequest& pxRequest)
{
    const int raw = pxRequest.mFamily == AF_INET ? gRaw4 : gRaw6;
    if (raw < 0) {
        sayf("refused family\n");
        return;
    }
    const std::size_t length = 8 + std::size_t(pxRequest.mPayloadBytes);
    if (!gRate.mxTake(nowNs(CLOCK_MONOTONIC), std::uint32_t(length))) {
        sayf("refused rate\n");
        return;
    }
    // Header, then payload of spaces: the parent chooses the length, never the bytes.
    static std::uint8_t packet[8 + 65527];
    packet[0] = pxRequest.mFamily == AF_INET ? 8 : 128;
    packet[1] = 0;
    packet[2] = packet[3] = 0;
    packet[4] = std::uint8_t(gIdentifier >> 8);
    packet[5] = std::uint8_t(gIdentifier);
    packet[6] = std::uint8_t(pxRequest.mSequence >> 8);
    packet[7] = std::uint8_t(pxRequest.mSequence);
    std::memset(packet + 8, ' ', pxRequest.mPayloadBytes);
    // Stamped before the send: on loopback the answer arrives before sendto returns.
    const std::uint64_t sentAt = nowNs(CLOCK_REALTIME);
    int sent;
    const int hops = pxRequest.mHopLimit;
    if (pxRequest.mFamily == AF_INET) {
        // RFC 1071 sum; the kernel fills in the ICMPv6 one itself.
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i + 1 < length; i += 2)
            sum += std::uint32_t(packet[i] << 8 | packet[i + 1]);
        if (length % 2)
            sum += std::uint32_t(packet[length - 1] << 8);
        sum = (sum >> 16) + (sum & 0xffff);
        sum += sum >> 16;
        const std::uint16_t checksum = std::uint16_t(~sum);
        packet[2] = std::uint8_t(checksum >> 8);
        packet[3] = std::uint8_t(checksum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = pxRequest.mAddress4;
        sent = setsockopt(raw, IPPROTO_IP, IP_TTL, &hops, sizeof hops) == 0
                       ? int(sendto(raw, packet, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to))
                       : -1;
    } else {
        sockaddr_in6 to{};
        to.sin6_family = AF_INET6;
        to.sin6_addr = pxRequest.mAddress6;
        to.sin6_scope_id = pxRequest.mScopeId;
        sent = setsockopt(raw, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &hops, sizeof hops) == 0
                       ? int(sendto(raw, packet, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to))
                       : -1;
    }
    if (sent < 0) {
        sayf("error %u %u %d\n", unsigned(gIdentifier), unsigned(pxRequest.mSequence), errno);
        return;
    }
    const std::uint8_t* destination = pxRequest.mFamily == AF_INET
                                              ? reinterpret_cast<const std::uint8_t*>(&pxRequest.mAddress4)
                                              : pxRequest.mAddress6.s6_addr;
    gOutstanding.mxAdd(pxRequest.mSequence, pxRequest.mFamily, destination, pxRequest.mScopeId,
                       nowNs(CLOCK_MONOTONIC));
    sayf("sent %u %u %llu\n", unsigned(gIdentifier), unsigned(pxRequest.mSequence),
         static_cast<unsigned long long>(sentAt));
}

// Drains one raw socket, forwarding the answers to the requests still waiting for one. A raw
// socket hears every ICMP message of the machine: the answers to other users' pings as well.
void receive(int pxRaw, int pxFamily)
{
    for (int drained = 0; drained < 256; ++drained) {
        static std::uint8_t data[65536];
        alignas(cmsghdr) char control[256];
        sockaddr_in6 from{};
        iovec io{data, sizeof data};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t length = recvmsg(pxRaw, &message, MSG_DONTWAIT);
        if (length < 0)
            return;
        const std::optional<sxHelperReply> reply =
                pxFamily == AF_INET ? cxHelperReplyReader::mxReadIpv4(data, std::size_t(length))
                                    : cxHelperReplyReader::mxReadIpv6(data, std::size_t(length));
        if (!reply || reply->mIdentifier != gIdentifier)
            continue;
        // An echo reply comes from where the request went; an error quotes where it went.
        const std::uint8_t* destination = reply->mQuoted ? reply->mQuotedDestination
                                          : pxFamily == AF_INET ? reply->mSource
                                                                : from.sin6_addr.s6_addr;
        if (!gOutstanding.mxTake(reply->mSequence, pxFamily, destination,
                                 pxFamily == AF_INET6 && !reply->mQuoted ? from.sin6_scope_id : 0,
                                 nowNs(CLOCK_MONOTONIC)))
            continue;
        std::uint64_t stamp = 0;
        int hopLimit = reply->mHopLimit;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec t{};
                std::memcpy(&t, CMSG_DATA(c), sizeof t);
                stamp = std::uint64_t(t.tv_sec) * 1000000000u + std::uint64_t(t.tv_nsec);
            } else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT) {
                std::memcpy(&hopLimit, CMSG_DATA(c), sizeof hopLimit);
            }
        }
        if (stamp == 0)
            stamp = nowNs(CLOCK_REALTIME);
        char source[INET6_ADDRSTRLEN + 12];
        if (pxFamily == AF_INET) {
            inet_ntop(AF_INET, reply->mSource, source, sizeof source);
        } else {
            inet_ntop(AF_INET6, &from.sin6_addr, source, INET6_ADDRSTRLEN);
            if (from.sin6_scope_id != 0)
                std::snprintf(source + std::strlen(source), 12, "%%%u", unsigned(from.sin6_scope_id));
        }
        sayf("reply %s %u %u %u %u %u %d %llu\n", source, unsigned(reply->mType),
             unsigned(reply->mCode), unsigned(reply->mIdentifier), unsigned(reply->mSequence),
             unsigned(reply->mBytes), hopLimit, static_cast<unsigned long long>(stamp));
    }
}

int openRaw(int pxFamily)
{
    const int raw = socket(pxFamily, SOCK_RAW | SOCK_CLOEXEC,
                           pxFamily == AF_INET ? int(IPPROTO_ICMP) : int(IPPROTO_ICMPV6));
    if (raw < 0)
        return -1;
    const int on = 1;
    setsockopt(raw, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // The kernel passes up only the types that can answer an echo request.
    if (pxFamily == AF_INET) {
        icmp_filter pass{~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_TIME_EXCEEDED))};
        setsockopt(raw, SOL_RAW, ICMP_FILTER, &pass, sizeof pass);
    } else {
        setsockopt(raw, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on);
        icmp6_filter pass;
        ICMP6_FILTER_SETBLOCKALL(&pass);
        for (const int type : {ICMP6_ECHO_REPLY, ICMP6_DST_UNREACH, ICMP6_PACKET_TOO_BIG,
                               ICMP6_TIME_EXCEEDED, ICMP6_PARAM_PROB})
            ICMP6_FILTER_SETPASS(type, &pass);
        setsockopt(raw, IPPROTO_ICMPV6, ICMP6_FILTER, &pass, sizeof pass);
    }
    return raw;
}

bool parentDescriptor(const char* pxText)
{
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(pxText, &end, 10);
    if (errno != 0 || end == pxText || *end != '\0' || fd < 3 || fd > 1024)
        return false;
    int domain = 0;
    socklen_t size = sizeof domain;
    if (getsockopt(int(fd), SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX)
        return false;
    gParent = int(fd);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !parentDescriptor(argv[1])) {
        std::fputs("usage: kitebox-icmp-helper FD (a Unix socket to the parent, from 3 up)\n", stderr);
        return 2;
    }
    if (!cxHelperPrivileges::mxFollowParent())
        return 0;
    gRaw4 = openRaw(AF_INET);
    gRaw6 = openRaw(AF_INET6);
    // Another helper (another user's) is unlikely to draw the same one; were it to, it would
    // still pass only answers matching its own requests.
    if (getrandom(&gIdentifier, sizeof gIdentifier, 0) != ssize_t(sizeof gIdentifier)) {
        std::fprintf(stderr, "kitebox-icmp-helper: no random identifier: %s\n", std::strerror(errno));
        return 3;
    }
    std::vector<char> pending;  // bytes of the parent's line not yet ended
    // Made once: the filter admits no allocator.
    pending.reserve(cxHelperRequestParser::MaxLineBytes + 1);
    if (!cxHelperPrivileges::mxDropAll()
        || !cxHelperPrivileges::mxConfineSystemCalls(gParent, gRaw4, gRaw6)) {
        std::fprintf(stderr, "kitebox-icmp-helper: cannot drop privileges: %s\n", std::strerror(errno));
        return 3;
    }
    // The identifier of its requests and the families it serves; none when the raw sockets were
    // refused.
    sayf("ready %u%s%s\n", unsigned(gIdentifier), gRaw4 >= 0 ? " 4" : "", gRaw6 >= 0 ? " 6" : "");

    bool skipping = false;      // within an overlong line, up to its end
    for (;;) {
        pollfd watched[3] = {{gParent, POLLIN, 0}, {gRaw4, POLLIN, 0}, {gRaw6, POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            end(1);
        }
        if (watched[1].revents & POLLIN)
            receive(gRaw4, AF_INET);
        if (watched[2].revents & POLLIN)
            receive(gRaw6, AF_INET6);
        if (!(watched[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char chunk[4096];
        const ssize_t got = read(gParent, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            end(0); // the parent has closed its end
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                if (!skipping && pending.size() > cxHelperRequestParser::MaxLineBytes) {
                    sayf("refused malformed\n");
                    skipping = true;
                    pending.clear();
                }
                if (!skipping)
                    pending.push_back(chunk[i]);
                continue;
            }
            if (!skipping) {
                sxHelperRequest request;
                const auto result = cxHelperRequestParser::mxParse(pending.data(), pending.size(), request);
                if (result == cxHelperRequestParser::exResult::Ok)
                    sendEcho(request);
                else
                    sayf("refused %s\n", cxHelperRequestParser::mxReason(result));
            }
            skipping = false;
            pending.clear();
        }
    }
}
