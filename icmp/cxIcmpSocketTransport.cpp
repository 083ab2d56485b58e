#include "icmp/cxIcmpSocketTransport.h"

#include "icmp/cxIcmpDatagramParser.h"
#include "icmp/cxIcmpEchoRequest.h"
#include "icmp/cxIcmpProtocol.h"
#include "platform/cxIcmpDatagramSocket.h"
#include "platform/cxPlatform.h"

#include <asio/ip/unicast.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/post.hpp>

namespace {
constexpr std::size_t ReceiveBufferBytes = 70000;
// Room in the kernel for a burst: a thousand hosts answering at once, and where the system cannot
// filter them, every reply seen by both engines' raw sockets and on loopback our own requests.
constexpr int SocketBufferBytes = 8 * 1024 * 1024;

QString addressText(const asio::ip::icmp::endpoint& pxEndpoint)
{
    return QString::fromStdString(pxEndpoint.address().to_string());
}

sxIcmpArrival arrival(const sxIcmpReply& pxReply, const cxMicroTime& pxStamp, bool pxOursAlone)
{
    sxIcmpArrival result;
    result.mIdentifier = pxReply.mIdentifier;
    result.mSequence = pxReply.mSequence;
    result.mOursAlone = pxOursAlone;
    result.mStamp = pxStamp;
    result.mType = pxReply.mType;
    result.mSource = pxReply.mSourceIp;
    result.mBytes = pxReply.mBytes;
    result.mTtl = pxReply.mTtl;
    return result;
}
}

cxIcmpSocketTransport::sxFamily::sxFamily(asio::io_context& pxIoService, bool pxIpv6)
    : mSocket(pxIoService), mIpv6(pxIpv6)
{
}

cxIcmpSocketTransport::cxIcmpSocketTransport(asio::io_context& pxIoService)
    : mIoService(pxIoService), mIpv4(pxIoService, false), mIpv6(pxIoService, true)
{
    mxOpen(mIpv4);
    mxOpen(mIpv6);
}

cxIcmpSocketTransport::~cxIcmpSocketTransport() = default;

void cxIcmpSocketTransport::mxOpen(sxFamily& pxFamily)
{
    asio::error_code error;
    pxFamily.mSocket.open(pxFamily.mIpv6 ? asio::ip::icmp::v6() : asio::ip::icmp::v4(), error);
    if (error) {
        pxFamily.mAvailable = pxFamily.mDatagram = mxOpenDatagram(pxFamily);
        return;
    }
    pxFamily.mSocket.set_option(asio::socket_base::reuse_address(true), error);
    const int fd = int(pxFamily.mSocket.native_handle());
    cxPlatform::mxEnlargeReceiveBuffer(fd, SocketBufferBytes);
    cxPlatform::mxKeepArrivalTimes(fd);
    cxPlatform::mxIgnoreEchoRequests(fd, pxFamily.mIpv6);
    if (pxFamily.mIpv6) {
        // Linux refuses IPV6_V6ONLY on a raw socket (EINVAL); a raw ICMPv6 socket carries IPv6
        // alone there, so only a refusal elsewhere makes the socket unusable.
        pxFamily.mSocket.set_option(asio::ip::v6_only(true), error);
        if (error && !cxPlatform::mxRawIcmpv6IsIpv6Only()) {
            pxFamily.mSocket.close(error);
            return;
        }
    }
    const asio::ip::address any = pxFamily.mIpv6 ? asio::ip::address(asio::ip::address_v6::any())
                                                 : asio::ip::address(asio::ip::address_v4::any());
    pxFamily.mSocket.bind(asio::ip::icmp::endpoint(any, 0), error);
    pxFamily.mAvailable = true;
    // ICMPv6 comes without its IP header: the hop limit of a reply is read beside it, where the
    // system tells it.
    pxFamily.mHopLimits = pxFamily.mIpv6 && cxPlatform::mxKeepHopLimits(fd);
    if (pxFamily.mHopLimits)
        mxWaitDatagram(pxFamily);
    else
        mxStartReceive(pxFamily);
}

void cxIcmpSocketTransport::mxIgnoreOthersEchoReplies(quint16 pxIdentifier)
{
    // A datagram socket hears its own replies alone already.
    for (sxFamily* family : {&mIpv4, &mIpv6})
        if (family->mSocket.is_open() && !family->mDatagram)
            cxPlatform::mxIgnoreOthersEchoReplies(int(family->mSocket.native_handle()),
                                                  family->mIpv6, pxIdentifier);
}

void cxIcmpSocketTransport::mxClose()
{
    asio::error_code error;
    mIpv4.mSocket.close(error);
    mIpv6.mSocket.close(error);
}

void cxIcmpSocketTransport::mxStartReceive(sxFamily& pxFamily)
{
    // A receive that completed just before the engine loop ended arrives after the close.
    if (!pxFamily.mSocket.is_open())
        return;
    pxFamily.mBuffer.resize(ReceiveBufferBytes);
    pxFamily.mSocket.async_receive_from(
        asio::buffer(pxFamily.mBuffer), pxFamily.mSender,
        [this, &pxFamily](const asio::error_code& pxError, std::size_t pxLength) {
            mxOnReceived(pxFamily, pxError, pxLength);
        });
}

void cxIcmpSocketTransport::mxOnReceived(sxFamily& pxFamily, const asio::error_code& pxError,
                                         std::size_t pxLength)
{
    cxMicroTime stamp;
    stamp.mxStart();
    if (pxError == asio::error::operation_aborted)
        return;
    if (!pxError) {
        // The engine may still have been busy when the datagram came in (on loopback the reply
        // is there before the send returns): the kernel's arrival time leaves that wait out.
        cxPlatform::mxBackdateToArrival(int(pxFamily.mSocket.native_handle()), stamp.mStartCounter);
        const quint8* bytes = pxFamily.mBuffer.data();
        std::optional<sxIcmpReply> reply = pxFamily.mIpv6
                                               ? cxIcmpDatagramParser::mxParseIpv6(bytes, pxLength)
                                               : cxIcmpDatagramParser::mxParseIpv4(bytes, pxLength);
        // ICMPv6 arrives without its IP header; the sender is the router or host that answered.
        if (reply && pxFamily.mIpv6)
            reply->mSourceIp = addressText(pxFamily.mSender);
        // A raw socket also sees our own requests to local addresses; they answer nothing.
        if (reply && reply->mType != cxIcmpProtocol::EchoRequest)
            mxArrived(arrival(*reply, stamp, false));
    }
    mxStartReceive(pxFamily);
}

bool cxIcmpSocketTransport::mxOpenDatagram(sxFamily& pxFamily)
{
    const int fd = cxIcmpDatagramSocket::mxOpen(pxFamily.mIpv6);
    if (fd < 0)
        return false;
    asio::error_code error;
    pxFamily.mSocket.assign(pxFamily.mIpv6 ? asio::ip::icmp::v6() : asio::ip::icmp::v4(), fd, error);
    if (error) {
        cxIcmpDatagramSocket::mxClose(fd);
        return false;
    }
    cxPlatform::mxEnlargeReceiveBuffer(fd, SocketBufferBytes);
    cxPlatform::mxKeepArrivalTimes(fd);
    mxWaitDatagram(pxFamily);
    return true;
}

void cxIcmpSocketTransport::mxWaitDatagram(sxFamily& pxFamily)
{
    pxFamily.mSocket.async_wait(asio::socket_base::wait_read,
                                [this, &pxFamily](const asio::error_code& pxError) {
                                    if (pxError == asio::error::operation_aborted)
                                        return;
                                    mxOnDatagramReady(pxFamily);
                                });
}

// A datagram socket hears only its own engine's replies, and the reports of routers on its
// error queue; both carry our sequence number. A raw ICMPv6 socket read here (for the hop limits)
// hears every reply and report as a datagram, each engine's by its identifier. Readiness is
// signalled once per arrival, so the queues are drained before waiting again.
void cxIcmpSocketTransport::mxOnDatagramReady(sxFamily& pxFamily)
{
    // After the engine loop the thread's own event loop runs what the loop left, sockets closed.
    if (!pxFamily.mSocket.is_open())
        return;
    const int fd = pxFamily.mSocket.native_handle();
    constexpr int MaxPerWake = 256;
    int handled = 0;
    for (; handled < MaxPerWake; ++handled) {
        cxMicroTime stamp;
        stamp.mxStart();
        cxIcmpDatagramSocket::sxReceived received;
        cxIcmpDatagramSocket::eReceive result =
            pxFamily.mDatagram ? cxIcmpDatagramSocket::mxReceive(fd, true, received)
                               : cxIcmpDatagramSocket::eNone;
        if (result == cxIcmpDatagramSocket::eNone)
            result = cxIcmpDatagramSocket::mxReceive(fd, false, received);
        if (result == cxIcmpDatagramSocket::eNone)
            break;
        if (result == cxIcmpDatagramSocket::eRetry)
            continue;
        cxPlatform::mxBackdateToArrival(fd, stamp.mStartCounter);
        const quint8* bytes = received.mBytes.data();
        const std::size_t length = received.mBytes.size();
        std::optional<sxIcmpReply> reply;
        if (received.mIsError) {
            // The error queue returns our own request; the report's type comes beside it.
            reply = cxIcmpDatagramParser::mxParseIcmpv4Message(bytes, length);
            if (reply)
                reply->mType = pxFamily.mIpv6
                                   ? cxIcmpDatagramParser::mxMapIpv6Type(received.mErrorType)
                                   : received.mErrorType;
        } else {
            reply = pxFamily.mIpv6 ? cxIcmpDatagramParser::mxParseIpv6(bytes, length)
                                   : cxIcmpDatagramParser::mxParseIcmpv4Message(bytes, length);
            if (reply && reply->mType == cxIcmpProtocol::EchoRequest)
                reply.reset();
        }
        if (!reply)
            continue;
        reply->mSourceIp = received.mSource;
        reply->mTtl = quint8(received.mTtl);
        if (received.mIsError)
            reply->mBytes = 0;
        mxArrived(arrival(*reply, stamp, pxFamily.mDatagram));
    }
    if (handled == MaxPerWake)
        asio::post(mIoService, [this, &pxFamily] { mxOnDatagramReady(pxFamily); });
    else
        mxWaitDatagram(pxFamily);
}

cxIcmpTransport::eSend cxIcmpSocketTransport::mxSend(const asio::ip::icmp::endpoint& pxDestination,
                                                     quint16 pxIdentifier, quint16 pxSequence,
                                                     quint16 pxPayloadBytes, int pxTtl,
                                                     const std::function<void()>& pxStamp)
{
    // An IPv4 destination without an IPv4 socket goes to the IPv6 one, which refuses it.
    sxFamily& family = pxDestination.address().is_v4() && mIpv4.mAvailable ? mIpv4 : mIpv6;
    const QByteArray datagram = cxIcmpEchoRequest::mxBuild(
        family.mIpv6 ? cxIcmpProtocol::Ipv6EchoRequest : cxIcmpProtocol::EchoRequest,
        pxIdentifier, pxSequence, pxPayloadBytes);
    pxStamp();
    if (!family.mAvailable)
        return eNoSocket;
    mLastSendError = mxSendWithTtl(family, datagram, pxDestination, pxTtl);
    return mLastSendError == 0 ? eSent : eFailed;
}

int cxIcmpSocketTransport::mxSendWithTtl(sxFamily& pxFamily, const QByteArray& pxDatagram,
                                          const asio::ip::icmp::endpoint& pxDestination, int pxTtl)
{
    asio::ip::icmp::socket& socket = pxFamily.mSocket;
    asio::error_code error;
    asio::ip::unicast::hops saved;
    if (pxTtl >= 0) {
        socket.get_option(saved, error);
        socket.set_option(asio::ip::unicast::hops(pxTtl), error);
    }
    const auto buffer = asio::buffer(pxDatagram.constData(), std::size_t(pxDatagram.size()));
    socket.send_to(buffer, pxDestination, 0, error);
    // A datagram socket fails the next send with the ICMP error of an earlier request (whose
    // report waits in the error queue) when that error is still pending, and forgets it then;
    // nothing was sent, so this send is made once more.
    if (error && pxFamily.mDatagram)
        socket.send_to(buffer, pxDestination, 0, error);
    if (pxTtl >= 0) {
        asio::error_code restoreError;
        socket.set_option(saved, restoreError);
    }
    return error ? (error.value() != 0 ? error.value() : -1) : 0;
}
