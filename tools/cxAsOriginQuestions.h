#pragma once
#include <QHostAddress>
#include <QSettings>
#include <QString>

#include "tools/sxAsOriginZones.h"

// The TXT questions to ask an origin service, and its zones as conf.dat names them (group
// "AsLookup", keys "OriginZone", "Origin6Zone" and "NameZone"; a missing or empty key keeps the
// default zone). Pure apart from reading the settings it is given.
class cxAsOriginQuestions
{
public:
    static const QString cGroup;

    // The zones stored in pxFile's group "AsLookup".
    static sxAsOriginZones mxZones(QSettings& pxFile);

    // Who announces pxAddress: its reversed octets under the IPv4 zone, its reversed nibbles
    // under the IPv6 zone (an IPv4-mapped address is asked as IPv4); empty for a null address.
    static QString mxOriginName(const QHostAddress& pxAddress, const sxAsOriginZones& pxZones);

    // What AS pxAsn is called: "AS<n>" under the names zone.
    static QString mxAsName(quint32 pxAsn, const sxAsOriginZones& pxZones);
};
