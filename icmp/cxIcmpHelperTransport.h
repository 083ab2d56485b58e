#pragma once
#include "icmp/cxIcmpTransport.h"

#include <asio/io_context.hpp>
#include <asio/ip/icmp.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/streambuf.hpp>

#include <QString>

// Echo requests through the ICMP helper program (kitebox-icmp-helper), which holds the raw
// sockets that this process may not open: one line per request to it, one per answer back,
// read on the engine's I/O service. The helper chooses the echo identifier itself (the engine's
// goes unused) and passes on only the answers to the requests it still waits on: each engine
// runs a helper of its own, which hears nothing of the other engine's requests or anyone else's.
class cxIcmpHelperTransport : public cxIcmpTransport
{
public:
    cxIcmpHelperTransport(asio::io_context& pxIoService, const QString& pxProgram);
    ~cxIcmpHelperTransport() override;

    eSend mxSend(const asio::ip::icmp::endpoint& pxDestination, quint16 pxIdentifier,
                 quint16 pxSequence, quint16 pxPayloadBytes, int pxTtl,
                 const std::function<void()>& pxStamp) override;
    bool mxIsAvailable(bool pxIpv6) const override { return pxIpv6 ? mIpv6 : mIpv4; }
    bool mxIsDatagram(bool) const override { return false; }
    void mxClose() override;

private:
    void mxStartRead();
    void mxOnLine(const std::string& pxLine);

    asio::posix::stream_descriptor mSocket; // our end of the socket pair
    asio::streambuf mIncoming;              // the helper's lines, read ahead
    int mPid = -1;                          // the helper, until it is reaped
    quint16 mIdentifier = 0;                // the helper's echo identifier, from its ready line
    bool mIpv4 = false;                     // the helper holds a raw ICMP socket
    bool mIpv6 = false;                     // the helper holds a raw ICMPv6 socket
};
