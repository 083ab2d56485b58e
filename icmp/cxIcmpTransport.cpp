/*
 * Holds what the transports share: each request's number is tied to its record in one sequence
 * map, and arrivals go to one handler. A derived transport does the sending and passes what it
 * receives to mxArrived.
 */
#include "icmp/cxIcmpTransport.h"

cxIcmpTransport::~cxIcmpTransport() = default;

void cxIcmpTransport::mxSetArrivalHandler(tArrivalHandler pxHandler)
{
    mArrivalHandler = std::move(pxHandler);
}

quint16 cxIcmpTransport::mxRegister(const QSharedPointer<sxPingStruct>& pxRecord)
{
    const quint16 sequence = mSequenceMap.mxNextSequence();
    mSequenceMap.mxInsert(sequence, pxRecord);
    return sequence;
}

QSharedPointer<sxPingStruct> cxIcmpTransport::mxTake(quint16 pxSequence)
{
    return mSequenceMap.mxTake(pxSequence);
}

void cxIcmpTransport::mxForget(const sxPingStruct* pxRecord, bool pxOnlyFirstFound)
{
    mSequenceMap.mxRemove(pxRecord, pxOnlyFirstFound);
}

void cxIcmpTransport::mxArrived(const sxIcmpArrival& pxArrival) const
{
    // Without a handler the arrival is dropped.
    if (mArrivalHandler)
        mArrivalHandler(pxArrival);
}
