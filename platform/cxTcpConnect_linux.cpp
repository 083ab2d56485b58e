/*
 * Carries out a non-blocking TCP connect and turns errno values into outcomes. mxStart builds the
 * socket address and begins the attempt; mxResult fetches the socket's pending error once the
 * descriptor is writable. Both end in stepOf, which classifies the error and either hands the
 * descriptor to the caller or closes it. Nothing is remembered between calls: the descriptor alone
 * carries an attempt from one to the other.
 */
#include "platform/cxTcpConnect.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

cxTcpConnect::eOutcome outcomeOf(int pxErrno)
{
    switch (pxErrno) {
    case 0:
        return cxTcpConnect::eConnected;
    // The usual answer of a non-blocking connect: the attempt is under way, so stepOf keeps the
    // descriptor open.
    case EINPROGRESS:
        return cxTcpConnect::eInProgress;
    case ECONNREFUSED:
        return cxTcpConnect::eRefused;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENONET:
        return cxTcpConnect::eUnreachable;
    case ETIMEDOUT:
        return cxTcpConnect::eTimedOut;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return cxTcpConnect::eNoDescriptor;
    case EACCES:
    case EPERM:
        return cxTcpConnect::eDenied;
    default:
        return cxTcpConnect::eFailed;
    }
}

// While connecting, an ICMP error that names the host or network unreachable ends the attempt at
// once (without it the system holds an IPv6 one back until the attempt's first retransmission);
// once connected, such an error is again a passing one that the connection outlives.
void hearIcmpErrors(int pxDescriptor, int pxFamily, int pxOn)
{
    if (pxFamily == AF_INET6)
        ::setsockopt(pxDescriptor, IPPROTO_IPV6, IPV6_RECVERR, &pxOn, sizeof pxOn);
    else
        ::setsockopt(pxDescriptor, IPPROTO_IP, IP_RECVERR, &pxOn, sizeof pxOn);
}

// Asked of the socket itself, since mxResult gets a descriptor and no address. On failure
// AF_UNSPEC makes hearIcmpErrors take its IPv4 branch.
int familyOf(int pxDescriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(pxDescriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return AF_UNSPEC;
    return address.ss_family;
}

// The words the rest of the program has always shown for the common ends of an attempt.
QString textOf(int pxError)
{
    switch (pxError) {
    case ECONNREFUSED:
        return QCoreApplication::translate("QNativeSocketEngine", "Connection refused");
    case EHOSTUNREACH:
        return QCoreApplication::translate("QNativeSocketEngine", "Host unreachable");
    case ENETUNREACH:
        return QCoreApplication::translate("QNativeSocketEngine", "Network unreachable");
    case ETIMEDOUT:
        return QCoreApplication::translate("QNativeSocketEngine", "Connection timed out");
    default:
        return qt_error_string(pxError);
    }
}

// A connection to a loopback port on which nothing listens meets itself when the system picks
// that very port as its own end (TCP's simultaneous open): no one else answered.
bool connectedToItself(int pxDescriptor)
{
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    return ::getsockname(pxDescriptor, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
           ::getpeername(pxDescriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 &&
           localLength == peerLength && memcmp(&local, &peer, localLength) == 0;
}

cxTcpConnect::sxStep stepOf(int pxErrno, int pxDescriptor)
{
    // Comes before the classification: a self-connection has error 0 and would pass as connected.
    // As ECONNREFUSED it is closed below and gets the refusal's words.
    if (pxErrno == 0 && connectedToItself(pxDescriptor))
        pxErrno = ECONNREFUSED;
    cxTcpConnect::sxStep step;
    step.mOutcome = outcomeOf(pxErrno);
    if (step.mOutcome == cxTcpConnect::eConnected)
        hearIcmpErrors(pxDescriptor, familyOf(pxDescriptor), 0);
    if (step.mOutcome == cxTcpConnect::eConnected || step.mOutcome == cxTcpConnect::eInProgress) {
        step.mDescriptor = pxDescriptor;
        return step;
    }
    if (pxDescriptor >= 0)
        ::close(pxDescriptor);
    // Uses the error passed in, not errno, which the close above may have changed.
    step.mSystemText = textOf(pxErrno);
    return step;
}

} // namespace

cxTcpConnect::sxStep cxTcpConnect::mxStart(const QHostAddress& pxAddress, quint16 pxPort)
{
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
    if (pxAddress.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = family = AF_INET6;
        in6->sin6_port = htons(pxPort);
        const Q_IPV6ADDR bytes = pxAddress.toIPv6Address();
        memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        // A scope id of "3" gives 3; an empty one does not convert and gives 0, meaning no scope.
        bool numericScope = false;
        const uint scope = pxAddress.scopeId().toUInt(&numericScope);
        in6->sin6_scope_id = numericScope ? scope : 0;
        length = sizeof(sockaddr_in6);
    } else if (pxAddress.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(pxPort);
        in4->sin_addr.s_addr = htonl(pxAddress.toIPv4Address());
        length = sizeof(sockaddr_in);
    } else {
        return stepOf(EAFNOSUPPORT, -1);
    }
    const int descriptor = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return stepOf(errno, -1);
    // Set before connect so that an ICMP error during the attempt is heard; stepOf turns it off
    // once connected.
    hearIcmpErrors(descriptor, family, 1);
    int result;
    do
        result = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), length);
    while (result != 0 && errno == EINTR);
    return stepOf(result == 0 ? 0 : errno, descriptor);
}

cxTcpConnect::sxStep cxTcpConnect::mxResult(qintptr pxDescriptor)
{
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so ask once per attempt. It is 0 as well while the attempt
    // is still running, which would read as connected; hence the wait for writability.
    if (::getsockopt(int(pxDescriptor), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    return stepOf(error, int(pxDescriptor));
}

// Takes -1 too, so a step without a descriptor can be passed on unchecked.
void cxTcpConnect::mxClose(qintptr pxDescriptor)
{
    if (pxDescriptor >= 0)
        ::close(int(pxDescriptor));
}
