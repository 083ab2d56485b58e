/*
 * Carries out a non-blocking TCP connect on Winsock and turns its error codes into outcomes.
 * mxStart creates the socket, makes it non-blocking and begins the attempt; mxResult reads how it
 * ended. Both pass an error code and the socket to stepOf, which gives the socket to the caller
 * while it is connected or in progress and closes it otherwise. Winsock must already be started in
 * the process, or creating the socket fails and the step is eFailed.
 */
#include "platform/cxTcpConnect.h"

#include <QCoreApplication>

#include <cstring>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

cxTcpConnect::eOutcome outcomeOf(int pxError)
{
    switch (pxError) {
    case 0:
        return cxTcpConnect::eConnected;
    // What Winsock's connect reports on a non-blocking socket when the attempt has begun but not
    // ended.
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS:
        return cxTcpConnect::eInProgress;
    case WSAECONNREFUSED:
        return cxTcpConnect::eRefused;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
    case WSAEHOSTDOWN:
        return cxTcpConnect::eUnreachable;
    case WSAETIMEDOUT:
        return cxTcpConnect::eTimedOut;
    case WSAEMFILE:
    case WSAENOBUFS:
        return cxTcpConnect::eNoDescriptor;
    case WSAEACCES:
        return cxTcpConnect::eDenied;
    default:
        return cxTcpConnect::eFailed;
    }
}

// The words the rest of the program has always shown for the common ends of an attempt.
QString textOf(int pxError)
{
    switch (pxError) {
    case WSAECONNREFUSED:
        return QCoreApplication::translate("QNativeSocketEngine", "Connection refused");
    case WSAEHOSTUNREACH:
        return QCoreApplication::translate("QNativeSocketEngine", "Host unreachable");
    case WSAENETUNREACH:
        return QCoreApplication::translate("QNativeSocketEngine", "Network unreachable");
    case WSAETIMEDOUT:
        return QCoreApplication::translate("QNativeSocketEngine", "Connection timed out");
    default:
        return qt_error_string(pxError);
    }
}

// A connection to a loopback port on which nothing listens meets itself when the system picks
// that very port as its own end (TCP's simultaneous open): no one else answered.
bool connectedToItself(SOCKET pxDescriptor)
{
    // Both start zeroed because memcmp covers padding as well as address and port; leftover stack
    // bytes there could hide a match.
    sockaddr_storage local{}, peer{};
    int localLength = sizeof local, peerLength = sizeof peer;
    return ::getsockname(pxDescriptor, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
           ::getpeername(pxDescriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 &&
           localLength == peerLength && memcmp(&local, &peer, size_t(localLength)) == 0;
}

// Takes over pxDescriptor: after any outcome but connected or in progress it is closed and the
// step's mDescriptor stays -1. INVALID_SOCKET comes only with a non-zero error, from mxStart
// before a socket exists.
cxTcpConnect::sxStep stepOf(int pxError, SOCKET pxDescriptor)
{
    if (pxError == 0 && connectedToItself(pxDescriptor))
        pxError = WSAECONNREFUSED;
    cxTcpConnect::sxStep step;
    step.mOutcome = outcomeOf(pxError);
    if (step.mOutcome == cxTcpConnect::eConnected || step.mOutcome == cxTcpConnect::eInProgress) {
        step.mDescriptor = qintptr(pxDescriptor);
        return step;
    }
    if (pxDescriptor != INVALID_SOCKET)
        ::closesocket(pxDescriptor);
    // The code was saved by the caller, so closesocket cannot replace it with an error of its own.
    step.mSystemText = textOf(pxError);
    return step;
}

} // namespace

cxTcpConnect::sxStep cxTcpConnect::mxStart(const QHostAddress& pxAddress, quint16 pxPort)
{
    sockaddr_storage address{};
    int length = 0;
    int family = AF_INET;
    if (pxAddress.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = family = AF_INET6;
        in6->sin6_port = htons(pxPort);
        const Q_IPV6ADDR bytes = pxAddress.toIPv6Address();
        memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        bool numericScope = false;
        const uint scope = pxAddress.scopeId().toUInt(&numericScope);
        // Zero leaves the scope unset, as for a global address without a scope id.
        in6->sin6_scope_id = numericScope ? scope : 0;
        length = sizeof(sockaddr_in6);
    } else if (pxAddress.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(pxPort);
        in4->sin_addr.s_addr = htonl(pxAddress.toIPv4Address());
        length = sizeof(sockaddr_in);
    } else {
        return stepOf(WSAEAFNOSUPPORT, INVALID_SOCKET);
    }
    const SOCKET descriptor = ::socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (descriptor == INVALID_SOCKET)
        return stepOf(WSAGetLastError(), INVALID_SOCKET);
    // Has to precede connect, which on a blocking socket would hold the calling thread until the
    // attempt ended.
    u_long nonBlocking = 1;
    ::ioctlsocket(descriptor, FIONBIO, &nonBlocking);
    const int result = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), length);
    // The last error is read straight after connect, before another Winsock call can overwrite it.
    return stepOf(result == 0 ? 0 : WSAGetLastError(), descriptor);
}

cxTcpConnect::sxStep cxTcpConnect::mxResult(qintptr pxDescriptor)
{
    int error = 0;
    int length = sizeof error;
    // Fetching SO_ERROR resets it, so a second call for a refused attempt could no longer learn of
    // the refusal.
    if (::getsockopt(SOCKET(pxDescriptor), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                     &length) != 0)
        error = WSAGetLastError();
    return stepOf(error, SOCKET(pxDescriptor));
}

void cxTcpConnect::mxClose(qintptr pxDescriptor)
{
    // INVALID_SOCKET stored as a qintptr is -1, so this skips it.
    if (pxDescriptor >= 0)
        ::closesocket(SOCKET(pxDescriptor));
}
