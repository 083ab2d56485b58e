/*
 * Opens and reads ICMP sockets on Linux. mxOpen switches on the control messages that mxReceive
 * evaluates later: the TTL or hop limit, and the reports of the error queue. One call of mxReceive
 * reads either the normal queue or the error queue, and starts pxOut afresh. The descriptor
 * belongs to the caller until mxClose.
 */
#include "platform/cxIcmpDatagramSocket.h"

#include <QHostAddress>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// Above the 65535 bytes that a 16-bit IP length field can express.
constexpr std::size_t MaxDatagram = 70000;

QString addressText(const sockaddr* pxAddress)
{
    // AF_UNSPEC is 0, so a sender that the kernel did not fill in gives an empty text.
    return pxAddress->sa_family == AF_UNSPEC ? QString() : QHostAddress(pxAddress).toString();
}
}

int cxIcmpDatagramSocket::mxOpen(bool pxIpv6)
{
    const int fd = ::socket(pxIpv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            pxIpv6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
    if (fd < 0)
        return -1;
    const int on = 1;
    const bool ok =
        pxIpv6 ? setsockopt(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on) == 0
                     && setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on) == 0
               : setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on) == 0
                     && setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

cxIcmpDatagramSocket::eReceive cxIcmpDatagramSocket::mxReceive(int pxSocket, bool pxErrorQueue,
                                                               sxReceived& pxOut)
{
    pxOut = sxReceived();
    pxOut.mBytes.resize(MaxDatagram);
    sockaddr_storage sender{};
    iovec io{pxOut.mBytes.data(), pxOut.mBytes.size()};
    alignas(cmsghdr) char control[512];
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t length =
        ::recvmsg(pxSocket, &message, MSG_DONTWAIT | (pxErrorQueue ? MSG_ERRQUEUE : 0));
    // Other failures, such as a pending network error that the kernel reports once and clears,
    // leave room for another read.
    if (length < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? eNone : eRetry;
    pxOut.mBytes.resize(std::size_t(length));
    pxOut.mSource = addressText(reinterpret_cast<const sockaddr*>(&sender));
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if ((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
            || (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT)) {
            // Both control messages carry an int; memcpy avoids relying on the alignment of the
            // data.
            std::memcpy(&pxOut.mTtl, CMSG_DATA(c), sizeof pxOut.mTtl);
        } else if ((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR)
                   || (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR)) {
            sock_extended_err error;
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            if (error.ee_origin != SO_EE_ORIGIN_ICMP && error.ee_origin != SO_EE_ORIGIN_ICMP6)
                continue;
            pxOut.mIsError = true;
            pxOut.mErrorType = error.ee_type;
            // The kernel places the reporter's address directly behind the sock_extended_err. It
            // replaces the address from msg_name, which on the error queue is the destination of
            // our own request.
            const auto* offender = reinterpret_cast<const sockaddr*>(
                reinterpret_cast<const unsigned char*>(CMSG_DATA(c)) + sizeof error);
            pxOut.mSource = addressText(offender);
        }
    }
    return eDatagram;
}

void cxIcmpDatagramSocket::mxClose(int pxSocket)
{
    ::close(pxSocket);
}
