#pragma once
#include "icmp/cxIcmpProtocol.h"
#include "icmp/sxPingStruct.h"

#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QWeakPointer>

// Numbers the echo requests of one engine and remembers which record sent each number; the one
// place that decides whether an arriving datagram answers a request of ours. Entries do not own
// their records: an entry whose record has gone reads as absent. A record's entries are found
// without a walk over all of them, so that a sweep's time-outs cost the same at any size.
class cxSequenceMap
{
public:
    static constexpr quint16 Wrap = cxIcmpProtocol::IdWrap; // numbers run 1 .. 65499, then 0

    quint16 mxNextSequence();              // the number for the next request; none in use
    void mxInsert(quint16 pxSequence, const QSharedPointer<sxPingStruct>& pxRecord);
    QSharedPointer<sxPingStruct> mxTake(quint16 pxSequence); // null when absent or gone
    // The record's entry of the lowest number, or all of them.
    void mxRemove(const sxPingStruct* pxRecord, bool pxOnlyFirstFound);

    quint16 mCounter = 0;                  // last number handed out

private:
    struct sxEntry {
        QWeakPointer<sxPingStruct> mRecord;
        const sxPingStruct* mOwner = nullptr; // the record it was made for, as the index knows it
    };
    void mxUnindex(const sxEntry& pxEntry, quint16 pxSequence);

    QMap<quint16, sxEntry> mEntries;
    QMultiHash<const sxPingStruct*, quint16> mByRecord; // the numbers of each entry's record
};
