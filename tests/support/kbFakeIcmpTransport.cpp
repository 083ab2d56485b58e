/*
 * Answers echo requests from a described route. mxSend() logs each request and works out the
 * answer the route gives for its TTL. That answer is delivered within the same call or, with
 * mHoldAnswers, kept until mxReleaseHeld().
 */
#include "kbFakeIcmpTransport.h"

#include "icmp/cxIcmpProtocol.h"

void kbFakeIcmpTransport::mxReleaseHeld()
{
    // Copied and emptied before delivery, because handling an answer may send again and add to
    // mHeld.
    const QList<sxIcmpArrival> held = mHeld;
    mHeld.clear();
    for (const sxIcmpArrival& arrival : held)
        mxArrived(arrival);
}

cxIcmpTransport::eSend kbFakeIcmpTransport::mxSend(const asio::ip::icmp::endpoint& pxDestination,
                                                   quint16 pxIdentifier, quint16 pxSequence,
                                                   quint16 pxPayloadBytes, int pxTtl,
                                                   const std::function<void()>& pxStamp)
{
    pxStamp();
    const QString destination = QString::fromStdString(pxDestination.address().to_string());
    mSent << sxSent{destination, pxSequence, pxTtl};
    if (mFailSends)
        return eFailed;

    sxIcmpArrival answer;
    answer.mIdentifier = pxIdentifier;
    answer.mSequence = pxSequence;
    answer.mStamp.mxStart();
    answer.mTtl = 64;
    // With two routers, TTL 1 and 2 expire at them; 3 and a ping's -1 reach the end.
    if (pxTtl >= 1 && pxTtl <= mRouters.size()) {
        answer.mType = cxIcmpProtocol::TimeExceeded;
        answer.mSource = mRouters.at(pxTtl - 1);
    } else if (mEnd == eEnd_Answers) {
        answer.mType = cxIcmpProtocol::EchoReply;
        answer.mSource = destination;
        answer.mBytes = pxPayloadBytes;
    } else if (mEnd == eEnd_Unreachable) {
        answer.mType = cxIcmpProtocol::Unreachable;
        answer.mSource = mRouters.value(mRouters.size() - 1);
    }
    if (answer.mSource.isEmpty())
        return eSent; // a silent hop, or a silent end
    if (mHoldAnswers)
        mHeld << answer;
    else
        mxArrived(answer);
    return eSent;
}
