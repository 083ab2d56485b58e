#pragma once
#include "icmp/sxPingStruct.h"

#include <QHash>
#include <QHostInfo>
#include <QObject>
#include <QSharedPointer>
#include <QWeakPointer>

class cxChecks_PingSends;
class cxHostLookupPool;

// Receives the host lookups of trace runs: the destination's address for a trace started by
// name, and the names of the hops' first responders for the Traceroute tab.
class cxTraceDnsLookupResults : public QObject
{
    Q_OBJECT
public:
    explicit cxTraceDnsLookupResults(cxChecks_PingSends* pxEngine);

    void mxLookupDestination(cxHostLookupPool* pxPool, const QSharedPointer<sxPingStruct>& pxHop,
                             bool pxAtFront);

public Q_SLOTS:
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnReverseHostLookupResult(QHostInfo pxQHostInfo);

private:
    QHash<qint32, QWeakPointer<sxPingStruct>> mLookups; // lookup id -> hop waiting for it
    cxChecks_PingSends* mEngine;
};
