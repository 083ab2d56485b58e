#pragma once
#include <QString>
#include <QtGlobal>

#include <vector>

// The unprivileged ICMP echo socket some systems offer beside the raw one: the kernel owns the
// identifier and hands each socket only its own replies, without the IP header. Reports of
// routers (time exceeded, unreachable) arrive on the socket's error queue.
class cxIcmpDatagramSocket
{
public:
    struct sxReceived
    {
        std::vector<quint8> mBytes;   // the ICMP message; for an error, our own request
        QString mSource;              // the sender, or the router that reported
        int mTtl = 0;                 // TTL or hop limit of the reply, 0 when unknown
        bool mIsError = false;        // from the error queue
        quint8 mErrorType = 0;        // the report's ICMP or ICMPv6 type
    };

    // A non-blocking socket with the reply TTL and error reports switched on, or -1.
    static int mxOpen(bool pxIpv6);
    static void mxClose(int pxSocket);
    enum eReceive { eNone, eDatagram, eRetry }; // nothing waiting; one read; an error consumed
    // One datagram, from the error queue when pxErrorQueue; reads a raw ICMP socket as well,
    // for the hop limit beside its datagrams.
    static eReceive mxReceive(int pxSocket, bool pxErrorQueue, sxReceived& pxOut);
};
