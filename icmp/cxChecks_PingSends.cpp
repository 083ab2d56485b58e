#include "icmp/cxChecks_PingSends.h"

#include "app/cxHostLookupPool.h"
#include "icmp/cxEngineEventDispatcher.h"
#include "icmp/cxIcmpDatagramParser.h"
#include "icmp/cxIcmpEchoRequest.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxTraceDnsLookupResults.h"
#include "platform/cxIcmpDatagramSocket.h"
#include "platform/cxPlatform.h"

#include <asio/ip/unicast.hpp>
#include <asio/post.hpp>

#include <limits>

namespace {
constexpr std::size_t ReceiveBufferBytes = 70000;
// Room in the kernel for a burst: a thousand hosts answering at once, every reply seen by both
// engines' raw sockets, and on loopback our own requests as well.
constexpr int SocketBufferBytes = 8 * 1024 * 1024;
}

cxChecks_PingSends::cxChecks_PingSends(bool pxMonitoring, sxEngineLinks pxLinks,
                                       QObject* pxParent)
    : QObject(pxParent),
      mIoService(cxEngineEventDispatcher::mxIoServiceOfThisThread()),
      mIpv4Socket(*mIoService),
      mIpv6Socket(*mIoService),
      mMonitoring(pxMonitoring),
      mBaseIdentifier(pxLinks.mBaseIdentifier),
      mReportReceiver(pxLinks.mReportReceiver),
      mPeerOf(std::move(pxLinks.mPeerOf)),
      mHostLookupPool(pxLinks.mLookups),
      mTraceLookups(new cxTraceDnsLookupResults(this))
{
    Q_ASSERT(mHostLookupPool && mHostLookupPool->thread() == thread());
    mHostLookupPool->setParent(this);
    mxOpenIpv4Socket();
    mxOpenIpv6Socket();
    connect(&mPingCheckTimer, &QTimer::timeout, this, &cxChecks_PingSends::mxTimeOutCheck);
    connect(&mTraceCheckTimer, &QTimer::timeout, this, &cxChecks_PingSends::mxTraceTimeOutCheck);
}

cxChecks_PingSends::~cxChecks_PingSends() = default;

quint16 cxChecks_PingSends::mxBaseIdentifier(qint64 pxProcessId)
{
    quint64 id = quint64(pxProcessId);
    while (id > 65530)
        id >>= 1;
    return quint16(id);
}

void cxChecks_PingSends::mxOpenIpv4Socket()
{
    asio::error_code error;
    mIpv4Socket.open(asio::ip::icmp::v4(), error);
    if (error) {
        mIpv4Available = mIpv4Datagram = mxOpenDatagramSocket(false);
        return;
    }
    mIpv4Socket.set_option(asio::socket_base::reuse_address(true), error);
    cxPlatform::mxEnlargeReceiveBuffer(int(mIpv4Socket.native_handle()), SocketBufferBytes);
    cxPlatform::mxKeepArrivalTimes(int(mIpv4Socket.native_handle()));
    cxPlatform::mxIgnoreEchoRequests(int(mIpv4Socket.native_handle()), false);
    mIpv4Socket.bind(asio::ip::icmp::endpoint(asio::ip::address_v4::any(), 0), error);
    mIpv4Available = true;
    mxStartReceive(false);
}

void cxChecks_PingSends::mxOpenIpv6Socket()
{
    asio::error_code error;
    mIpv6Socket.open(asio::ip::icmp::v6(), error);
    if (error) {
        mIpv6Available = mIpv6Datagram = mxOpenDatagramSocket(true);
        return;
    }
    mIpv6Socket.set_option(asio::socket_base::reuse_address(true), error);
    cxPlatform::mxEnlargeReceiveBuffer(int(mIpv6Socket.native_handle()), SocketBufferBytes);
    cxPlatform::mxKeepArrivalTimes(int(mIpv6Socket.native_handle()));
    cxPlatform::mxIgnoreEchoRequests(int(mIpv6Socket.native_handle()), true);
    // Linux refuses IPV6_V6ONLY on a raw socket (EINVAL); a raw ICMPv6 socket carries IPv6 alone
    // there, so only a refusal elsewhere makes the socket unusable.
    mIpv6Socket.set_option(asio::ip::v6_only(true), error);
    if (error && !cxPlatform::mxRawIcmpv6IsIpv6Only()) {
        mIpv6Socket.close(error);
        return;
    }
    mIpv6Socket.bind(asio::ip::icmp::endpoint(asio::ip::address_v6::any(), 0), error);
    mIpv6Available = true;
    mxStartReceive(true);
}

void cxChecks_PingSends::mxEngineLoop()
{
    // A handler that throws ends only itself, not the loop: the sockets stay open and the next
    // handler runs. The steps of runs and traces catch their own errors (mxGuarded) and end
    // their run in its row; this is for the rest.
    for (;;) {
        try {
            mIoService->run();
            break;
        } catch (...) {
            // The Qt events queued behind the one that threw wait for a pump of their own.
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->wakeUp();
        }
    }
    asio::error_code error;
    mIpv4Socket.close(error);
    mIpv6Socket.close(error);
}

void cxChecks_PingSends::mxQuit()
{
    mPingCheckTimer.stop();
    mTraceCheckTimer.stop();
    mIoService->stop();
}

void cxChecks_PingSends::mxStartReceive(bool pxIpv6)
{
    asio::ip::icmp::socket& socket = pxIpv6 ? mIpv6Socket : mIpv4Socket;
    // A receive that completed just before the engine loop ended arrives after the close.
    if (!socket.is_open())
        return;
    std::vector<quint8>& buffer = pxIpv6 ? mIpv6Buffer : mIpv4Buffer;
    buffer.resize(ReceiveBufferBytes);
    socket.async_receive_from(asio::buffer(buffer), pxIpv6 ? mIpv6Sender : mIpv4Sender,
                              [this, pxIpv6](const asio::error_code& pxError, std::size_t pxLength) {
                                  mxOnReceived(pxIpv6, pxError, pxLength);
                              });
}

void cxChecks_PingSends::mxOnReceived(bool pxIpv6, const asio::error_code& pxError,
                                      std::size_t pxLength)
{
    cxMicroTime stamp;
    stamp.mxStart();
    if (pxError == asio::error::operation_aborted)
        return;
    if (!pxError) {
        // The engine may still have been busy when the datagram came in (on loopback the reply
        // is there before the send returns): the kernel's arrival time leaves that wait out.
        cxPlatform::mxBackdateToArrival(
            int((pxIpv6 ? mIpv6Socket : mIpv4Socket).native_handle()), stamp.mStartCounter);
        const std::vector<quint8>& buffer = pxIpv6 ? mIpv6Buffer : mIpv4Buffer;
        std::optional<sxIcmpReply> reply =
            pxIpv6 ? cxIcmpDatagramParser::mxParseIpv6(buffer.data(), pxLength)
                   : cxIcmpDatagramParser::mxParseIpv4(buffer.data(), pxLength);
        // ICMPv6 arrives without its IP header; the sender is the router or host that answered.
        if (reply && pxIpv6)
            reply->mSourceIp = mxAddressText(mIpv6Sender);
        // A raw socket also sees our own requests to local addresses; they answer nothing.
        if (reply && reply->mType != cxIcmpProtocol::EchoRequest) {
            if (cxChecks_PingSends* owner = mxOwnerOf(reply->mIdentifier))
                mJointGotPingReplyCall.mxInvoke(owner, Q_ARG(ushort, reply->mSequence),
                                                Q_ARG(bool, true), Q_ARG(cxMicroTime, stamp),
                                                Q_ARG(uchar, reply->mType),
                                                Q_ARG(QString, reply->mSourceIp),
                                                Q_ARG(ushort, reply->mBytes),
                                                Q_ARG(uint, reply->mTtl));
        }
    }
    mxStartReceive(pxIpv6);
}

bool cxChecks_PingSends::mxOpenDatagramSocket(bool pxIpv6)
{
    const int fd = cxIcmpDatagramSocket::mxOpen(pxIpv6);
    if (fd < 0)
        return false;
    asio::error_code error;
    asio::ip::icmp::socket& socket = pxIpv6 ? mIpv6Socket : mIpv4Socket;
    socket.assign(pxIpv6 ? asio::ip::icmp::v6() : asio::ip::icmp::v4(), fd, error);
    if (error) {
        cxIcmpDatagramSocket::mxClose(fd);
        return false;
    }
    cxPlatform::mxEnlargeReceiveBuffer(fd, SocketBufferBytes);
    cxPlatform::mxKeepArrivalTimes(fd);
    mxWaitDatagram(pxIpv6);
    return true;
}

void cxChecks_PingSends::mxWaitDatagram(bool pxIpv6)
{
    asio::ip::icmp::socket& socket = pxIpv6 ? mIpv6Socket : mIpv4Socket;
    socket.async_wait(asio::socket_base::wait_read, [this, pxIpv6](const asio::error_code& pxError) {
        if (pxError == asio::error::operation_aborted)
            return;
        mxOnDatagramReady(pxIpv6);
    });
}

// A datagram socket hears only its own engine's replies, and the reports of routers on its
// error queue; both carry our sequence number. Readiness is signalled once per arrival, so the
// queues are drained before waiting again.
void cxChecks_PingSends::mxOnDatagramReady(bool pxIpv6)
{
    asio::ip::icmp::socket& socket = pxIpv6 ? mIpv6Socket : mIpv4Socket;
    // After the engine loop the thread's own event loop runs what the loop left, sockets closed.
    if (!socket.is_open())
        return;
    const int fd = socket.native_handle();
    constexpr int MaxPerWake = 256;
    int handled = 0;
    for (; handled < MaxPerWake; ++handled) {
        cxMicroTime stamp;
        stamp.mxStart();
        cxIcmpDatagramSocket::sxReceived received;
        cxIcmpDatagramSocket::eReceive result = cxIcmpDatagramSocket::mxReceive(fd, true, received);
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
                reply->mType = pxIpv6 ? cxIcmpDatagramParser::mxMapIpv6Type(received.mErrorType)
                                      : received.mErrorType;
        } else {
            reply = pxIpv6 ? cxIcmpDatagramParser::mxParseIpv6(bytes, length)
                           : cxIcmpDatagramParser::mxParseIcmpv4Message(bytes, length);
            if (reply && reply->mType == cxIcmpProtocol::EchoRequest)
                reply.reset();
        }
        if (!reply)
            continue;
        mJointGotPingReplyCall.mxInvoke(this, Q_ARG(ushort, reply->mSequence), Q_ARG(bool, true),
                                        Q_ARG(cxMicroTime, stamp), Q_ARG(uchar, reply->mType),
                                        Q_ARG(QString, received.mSource),
                                        Q_ARG(ushort, received.mIsError ? 0 : reply->mBytes),
                                        Q_ARG(uint, uint(received.mTtl)));
    }
    if (handled == MaxPerWake)
        asio::post(*mIoService, [this, pxIpv6] { mxOnDatagramReady(pxIpv6); });
    else
        mxWaitDatagram(pxIpv6);
}

cxChecks_PingSends* cxChecks_PingSends::mxOwnerOf(quint16 pxIdentifier) const
{
    if (pxIdentifier == mxIdentifier())
        return const_cast<cxChecks_PingSends*>(this);
    return mPeerOf ? mPeerOf(pxIdentifier) : nullptr;
}

void cxChecks_PingSends::mxSendEchoRequest(const sxRecordPtr& pxRecord, int pxTtl)
{
    const bool useIpv4 = pxRecord->mDestination.address().is_v4() && mIpv4Available;
    asio::ip::icmp::socket& socket = useIpv4 ? mIpv4Socket : mIpv6Socket;
    const bool available = useIpv4 || mIpv6Available;

    const quint16 sequence = mSequenceMap.mxNextSequence();
    mSequenceMap.mxInsert(sequence, pxRecord);
    const QByteArray datagram = cxIcmpEchoRequest::mxBuild(
        useIpv4 ? cxIcmpProtocol::EchoRequest : cxIcmpProtocol::Ipv6EchoRequest, mxIdentifier(),
        sequence, pxRecord->mBytes);

    if (pxTtl < 0)
        pxRecord->mSendStamp.mxStart();
    else
        pxRecord->mSendStamp.mxRestart();
    if (!available)
        return; // the request ends by its time-out
    const bool datagramSocket = useIpv4 ? mIpv4Datagram : mIpv6Datagram;
    if (!mxSendWithTtl(socket, datagram, pxRecord->mDestination, pxTtl, datagramSocket))
        mxJointGotPingReply(sequence, true, pxRecord->mSendStamp, cxIcmpProtocol::SendFailed, QString(), 0, 0);
}

bool cxChecks_PingSends::mxSendWithTtl(asio::ip::icmp::socket& pxSocket,
                                       const QByteArray& pxDatagram,
                                       const asio::ip::icmp::endpoint& pxDestination, int pxTtl,
                                       bool pxDatagramSocket)
{
    asio::error_code error;
    asio::ip::unicast::hops saved;
    if (pxTtl >= 0) {
        pxSocket.get_option(saved, error);
        pxSocket.set_option(asio::ip::unicast::hops(pxTtl), error);
    }
    const auto buffer = asio::buffer(pxDatagram.constData(), std::size_t(pxDatagram.size()));
    pxSocket.send_to(buffer, pxDestination, 0, error);
    // A datagram socket fails the next send with the ICMP error of an earlier request (whose
    // report waits in the error queue) when that error is still pending, and forgets it then;
    // nothing was sent, so this send is made once more.
    if (error && pxDatagramSocket)
        pxSocket.send_to(buffer, pxDestination, 0, error);
    const bool sent = !error;
    if (pxTtl >= 0) {
        asio::error_code restoreError;
        pxSocket.set_option(saved, restoreError);
    }
    return sent;
}

cxChecks_PingSends::eDue cxChecks_PingSends::mxDue(sxPingStruct& pxRecord)
{
    if (pxRecord.mSendStamp.mInactive)
        return eWaiting;
    const double elapsed = pxRecord.mSendStamp.mxElapsedMs();
    if (pxRecord.mNextRequestDue) {
        if (elapsed < pxRecord.mIntervalMs)
            return eWaiting;
        pxRecord.mNextRequestDue = false;
        return eSendNext;
    }
    if (elapsed <= pxRecord.mReplyTimeoutMs)
        return eWaiting;
    // A reply after this finds no entry and is dropped.
    mSequenceMap.mxRemove(&pxRecord, true);
    return eTimedOut;
}

double cxChecks_PingSends::mxDueAtUs(const sxPingStruct& pxRecord)
{
    const cxMicroTime& stamp = pxRecord.mSendStamp;
    if (stamp.mInactive)
        return std::numeric_limits<double>::infinity();
    const double limitMs = pxRecord.mNextRequestDue ? pxRecord.mIntervalMs : pxRecord.mReplyTimeoutMs;
    return cxMicroTime::mxMicroseconds(stamp.mStartCounter, stamp.mFrequency) + limitMs * 1000.0;
}

void cxChecks_PingSends::mxJointGotPingReply(ushort pxSequenceId, bool pxIsReplyOrTimeout,
                                             cxMicroTime pxMicroTime, uchar pxIcmpType,
                                             QString pxSourceIp, ushort pxBytes, uint pxHop)
{
    const sxRecordPtr record = mSequenceMap.mxTake(pxSequenceId);
    if (!record)
        return;
    mxGuarded(record, [&] {
        if (record->mPingType > cxIcmpProtocol::ToolPing)
            mxTraceGotPingReply(record, pxIsReplyOrTimeout, pxMicroTime, pxIcmpType, pxSourceIp,
                                pxBytes);
        else
            mxGotPingReply(record, pxIsReplyOrTimeout, pxMicroTime, pxIcmpType, pxSourceIp,
                           pxBytes, pxHop);
    });
}

void cxChecks_PingSends::mxRemoveSequenceItem(sxPingStruct* pxPingStruct,
                                              bool pxRemoveOnlyFirstFound)
{
    mSequenceMap.mxRemove(pxPingStruct, pxRemoveOnlyFirstFound);
}

void cxChecks_PingSends::mxEndAfterFault(const sxRecordPtr& pxRecord, const QString& pxError)
{
    if (pxRecord->mPingType > cxIcmpProtocol::ToolPing)
        mxTraceEndsAfterFault(pxRecord, pxError);
    else
        mxPingEndsAfterFault(pxRecord, pxError);
}

QString cxChecks_PingSends::mxAddressText(const asio::ip::icmp::endpoint& pxEndpoint)
{
    return QString::fromStdString(pxEndpoint.address().to_string());
}

bool cxChecks_PingSends::mxIsUnset(const asio::ip::icmp::endpoint& pxEndpoint)
{
    return pxEndpoint.address().is_unspecified();
}
