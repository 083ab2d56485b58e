#include "app/cxThreadObject_HostLookup.h"

cxThreadObject_HostLookup::cxThreadObject_HostLookup(const QString& pxHost, qint32 pxLookupId)
    : QObject(nullptr), mHost(pxHost), mLookupId(pxLookupId)
{
}

void cxThreadObject_HostLookup::mxStart()
{
    // An address text gives its host name, a name its addresses; failures carry the resolver's
    // error and are delivered like any other result.
    QHostInfo result = QHostInfo::fromName(mHost);
    result.setLookupId(mLookupId);
    emit mxSig_HostLookupResult(result);
    deleteLater();
}
