#pragma once
#include <QByteArray>
#include <QtGlobal>

// An ICMP or ICMPv6 echo request as it goes on the wire: 8-byte header, then the payload of
// spaces; multi-byte fields big-endian, checksum filled in.
class cxIcmpEchoRequest
{
public:
    static QByteArray mxBuild(quint8 pxType, quint16 pxIdentifier, quint16 pxSequence,
                              quint16 pxPayloadBytes);
};
