#pragma once
#include "tools/sxMailCheckRequest.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QVector>

// What the DNS checks of a domain start from (cxMailDnsChecks): the request and its mail
// exchangers as the MX and address questions found them.
struct sxMailCheckInput
{
    sxMailCheckRequest mRequest;
    QStringList mMxHosts;           // by preference; empty for a null MX or none usable
    QVector<QHostAddress> mAddresses; // of the MX hosts, in preference order, at most those probed
};
