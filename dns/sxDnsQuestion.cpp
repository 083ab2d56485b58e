#include "dns/sxDnsQuestion.h"

QString sxDnsQuestion::mxAddressText() const
{
    if (mPort == 53)
        return mServerAddress;
    return QStringLiteral("%1#%2").arg(mServerAddress).arg(mPort);
}
