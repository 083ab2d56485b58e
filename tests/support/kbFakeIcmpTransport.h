#pragma once
#include "icmp/cxIcmpTransport.h"

#include <QList>
#include <QStringList>

// Stands in for the sockets in the engine's table tests: no packet leaves the process. Every
// request is written down and answered at once as the route says, so that the engine's ping and
// trace steps run without root, namespaces or waiting on a network.
class kbFakeIcmpTransport : public cxIcmpTransport
{
public:
    // How the request that reaches the end of the route fares.
    enum eEnd {
        eEnd_Answers,     // the destination sends an echo reply
        eEnd_Unreachable, // the last router reports the destination unreachable
        eEnd_Silent       // nothing comes back
    };
    struct sxSent
    {
        QString mDestination;
        quint16 mSequence;
        int mTtl; // -1 for a ping
    };

    QStringList mRouters;      // in hop order; "" for one that never answers
    eEnd mEnd = eEnd_Answers;
    bool mFailSends = false;   // every send is refused
    bool mHoldAnswers = false; // answers wait in mHeld until mxReleaseHeld()
    QList<sxSent> mSent;
    QList<sxIcmpArrival> mHeld;

    void mxReleaseHeld();

    eSend mxSend(const asio::ip::icmp::endpoint& pxDestination, quint16 pxIdentifier,
                 quint16 pxSequence, quint16 pxPayloadBytes, int pxTtl,
                 const std::function<void()>& pxStamp) override;
    bool mxIsAvailable(bool) const override { return true; }
    bool mxIsDatagram(bool) const override { return false; }
    void mxClose() override {}
};
