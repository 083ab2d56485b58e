#pragma once
#include "icmp/cxSequenceMap.h"
#include "icmp/sxIcmpArrival.h"
#include "icmp/sxPingStruct.h"

#include <QSharedPointer>

#include <functional>

// How an engine's echo requests go out and their answers come back: the raw sockets, the
// kernel's ICMP datagram sockets, or a program of its own that holds the right to them. One per
// engine, on the engine's thread. It numbers the requests and remembers which record sent each
// (the sequence map), so that whatever carries them, one place decides what answers a request.
class cxIcmpTransport
{
public:
    enum eSend {
        eSent,
        eNoSocket, // no way out for that family: the request ends by its time-out
        eFailed    // refused on sending: the request has failed at once
    };
    using tArrivalHandler = std::function<void(const sxIcmpArrival&)>;

    virtual ~cxIcmpTransport();

    // Every answer goes there, on the engine's thread, in arrival order.
    void mxSetArrivalHandler(tArrivalHandler pxHandler);

    // The sequence number of the next request, registered to pxRecord.
    quint16 mxRegister(const QSharedPointer<sxPingStruct>& pxRecord);
    // The record that sent pxSequence, which forgets it; null when unknown or gone.
    QSharedPointer<sxPingStruct> mxTake(quint16 pxSequence);
    // A record's requests answer nothing any more: the first found, or all of them.
    void mxForget(const sxPingStruct* pxRecord, bool pxOnlyFirstFound);

    // Sends one echo request of pxPayloadBytes with the engine's pxIdentifier, where the
    // transport lets the engine choose it; pxTtl >= 0 is the TTL or hop limit of this request
    // alone. pxStamp runs once, right before the request leaves (or would leave, when
    // there is no socket), so that the round trip leaves out the building of the datagram.
    virtual eSend mxSend(const asio::ip::icmp::endpoint& pxDestination, quint16 pxIdentifier,
                         quint16 pxSequence, quint16 pxPayloadBytes, int pxTtl,
                         const std::function<void()>& pxStamp) = 0;
    // Why the last send that returned eFailed failed: the system's error number, 0 unknown.
    virtual int mxLastSendError() const { return 0; }
    virtual bool mxIsAvailable(bool pxIpv6) const = 0;
    // Requests of that family go through the kernel's datagram sockets, not raw ones.
    virtual bool mxIsDatagram(bool pxIpv6) const = 0;
    // Echo replies to requests with other identifiers than pxIdentifier (the other engine's) are
    // kept away where the transport can; the engine passes on those that still come.
    virtual void mxIgnoreOthersEchoReplies(quint16 pxIdentifier) { Q_UNUSED(pxIdentifier) }
    // Nothing arrives after this; called once, when the engine loop has ended.
    virtual void mxClose() = 0;

protected:
    void mxArrived(const sxIcmpArrival& pxArrival) const;

private:
    cxSequenceMap mSequenceMap;
    tArrivalHandler mArrivalHandler;
};
