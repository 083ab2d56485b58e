#include "icmp/cxSequenceMap.h"

quint16 cxSequenceMap::mxNextSequence()
{
    ++mCounter;
    if (mCounter >= Wrap)
        mCounter = 0;
    return mCounter;
}

void cxSequenceMap::mxInsert(quint16 pxSequence, const QSharedPointer<sxPingStruct>& pxRecord)
{
    mEntries.insert(pxSequence, pxRecord);
}

QSharedPointer<sxPingStruct> cxSequenceMap::mxTake(quint16 pxSequence)
{
    return mEntries.take(pxSequence).toStrongRef();
}

void cxSequenceMap::mxRemove(const sxPingStruct* pxRecord, bool pxOnlyFirstFound)
{
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        const QSharedPointer<sxPingStruct> record = it.value().toStrongRef();
        if (record.isNull() || record.data() == pxRecord) {
            it = mEntries.erase(it);
            if (record && pxOnlyFirstFound)
                return;
        } else {
            ++it;
        }
    }
}
