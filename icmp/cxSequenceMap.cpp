/*
 * Hands out sequence numbers and keeps two tables in step: entries by number, and numbers by
 * record address. Inserting, taking and removing each change both.
 */
#include "icmp/cxSequenceMap.h"

#include <algorithm>

quint16 cxSequenceMap::mxNextSequence()
{
    // A number still waiting for its answer is passed over: a long run's request may wait
    // through more than a wrap of others'.
    for (int tries = 0; tries < Wrap; ++tries) {
        ++mCounter;
        if (mCounter >= Wrap)
            mCounter = 0;
        const auto entry = mEntries.constFind(mCounter);
        // A destroyed record leaves a null weak reference, so its number is free although the
        // entry still stands.
        if (entry == mEntries.constEnd() || entry.value().mRecord.isNull())
            break;
    }
    return mCounter;
}

void cxSequenceMap::mxInsert(quint16 pxSequence, const QSharedPointer<sxPingStruct>& pxRecord)
{
    const auto old = mEntries.constFind(pxSequence);
    // Otherwise the former owner would still list this number, and removing that owner's entries
    // would delete the new one.
    if (old != mEntries.constEnd())
        mxUnindex(old.value(), pxSequence);
    mEntries.insert(pxSequence, {pxRecord, pxRecord.data()});
    mByRecord.insert(pxRecord.data(), pxSequence);
}

QSharedPointer<sxPingStruct> cxSequenceMap::mxTake(quint16 pxSequence)
{
    const auto entry = mEntries.find(pxSequence);
    if (entry == mEntries.end())
        return {};
    const sxEntry taken = entry.value();
    mEntries.erase(entry);
    mxUnindex(taken, pxSequence);
    return taken.mRecord.toStrongRef();
}

void cxSequenceMap::mxRemove(const sxPingStruct* pxRecord, bool pxOnlyFirstFound)
{
    QList<quint16> sequences = mByRecord.values(pxRecord);
    if (sequences.isEmpty())
        return;
    if (pxOnlyFirstFound)
        sequences = {*std::min_element(sequences.cbegin(), sequences.cend())};
    for (const quint16 sequence : qAsConst(sequences)) {
        mEntries.remove(sequence);
        mByRecord.remove(pxRecord, sequence);
    }
}

void cxSequenceMap::mxUnindex(const sxEntry& pxEntry, quint16 pxSequence)
{
    // The raw address serves only as a key, since the record itself may be gone by now.
    mByRecord.remove(pxEntry.mOwner, pxSequence);
}
