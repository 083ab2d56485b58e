#pragma once
#include "icmp/cxIcmpProtocol.h"
#include "icmp/sxPingStruct.h"

#include <QMap>
#include <QSharedPointer>
#include <QWeakPointer>

// Numbers the echo requests of one engine and remembers which record sent each number; the one
// place that decides whether an arriving datagram answers a request of ours. Entries do not own
// their records: an entry whose record has gone reads as absent.
class cxSequenceMap
{
public:
    static constexpr quint16 Wrap = cxIcmpProtocol::IdWrap; // numbers run 1 .. 65499, then 0

    quint16 mxNextSequence();              // the number for the next request
    void mxInsert(quint16 pxSequence, const QSharedPointer<sxPingStruct>& pxRecord);
    QSharedPointer<sxPingStruct> mxTake(quint16 pxSequence); // null when absent or gone
    void mxRemove(const sxPingStruct* pxRecord, bool pxOnlyFirstFound);

    quint16 mCounter = 0;                  // last number handed out

private:
    QMap<quint16, QWeakPointer<sxPingStruct>> mEntries;
};
