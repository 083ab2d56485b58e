#pragma once
#include "icmp/cxIcmpTransport.h"

#include <asio/io_context.hpp>
#include <asio/ip/icmp.hpp>

#include <vector>

// The operating system's ICMP and ICMPv6 sockets of one engine: raw sockets where the process
// may open them, else the kernel's unprivileged datagram sockets, else none for that family.
// Receives on the engine's I/O service, stamps each datagram with the kernel's arrival time and
// parses it. A raw socket hears the routers' reports on both engines' requests, and echo replies
// to its own engine alone where the system filters them; a datagram socket only its own.
class cxIcmpSocketTransport : public cxIcmpTransport
{
public:
    explicit cxIcmpSocketTransport(asio::io_context& pxIoService);
    ~cxIcmpSocketTransport() override;

    eSend mxSend(const asio::ip::icmp::endpoint& pxDestination, quint16 pxIdentifier,
                 quint16 pxSequence, quint16 pxPayloadBytes, int pxTtl,
                 const std::function<void()>& pxStamp) override;
    bool mxIsAvailable(bool pxIpv6) const override { return mxFamily(pxIpv6).mAvailable; }
    bool mxIsDatagram(bool pxIpv6) const override { return mxFamily(pxIpv6).mDatagram; }
    void mxIgnoreOthersEchoReplies(quint16 pxIdentifier) override;
    void mxClose() override;

private:
    // One family's socket and its receive state.
    struct sxFamily
    {
        sxFamily(asio::io_context& pxIoService, bool pxIpv6);
        asio::ip::icmp::socket mSocket;
        const bool mIpv6;
        bool mAvailable = false;          // requests of this family can be sent
        bool mDatagram = false;           // an ICMP datagram socket, not a raw one
        bool mHopLimits = false;          // raw, read with each reply's hop limit beside it
        std::vector<quint8> mBuffer;      // raw receives, 70000 bytes each
        asio::ip::icmp::endpoint mSender; // of the last raw receive
    };

    const sxFamily& mxFamily(bool pxIpv6) const { return pxIpv6 ? mIpv6 : mIpv4; }
    void mxOpen(sxFamily& pxFamily);
    bool mxOpenDatagram(sxFamily& pxFamily);
    void mxStartReceive(sxFamily& pxFamily);
    void mxOnReceived(sxFamily& pxFamily, const asio::error_code& pxError, std::size_t pxLength);
    void mxWaitDatagram(sxFamily& pxFamily);
    void mxOnDatagramReady(sxFamily& pxFamily);
    // The system's error number; 0 when the datagram left.
    static int mxSendWithTtl(sxFamily& pxFamily, const QByteArray& pxDatagram,
                             const asio::ip::icmp::endpoint& pxDestination, int pxTtl);

    asio::io_context& mIoService; // the engine's; it outlives the transport
    sxFamily mIpv4;
    sxFamily mIpv6;
    int mLastSendError = 0;
};
