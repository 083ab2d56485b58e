#pragma once
#include "icmp/sxPingStruct.h"

#include <QString>
#include <QStringList>

// The ten strings that describe one traced hop after a probe result: hop text, loss with "%",
// average, a blank column, sent, received, last, minimum, maximum, deviation.
class cxTraceHopResult
{
public:
    // A probe result that counts: the hop's statistics; pxIsReply tells a reply (its time,
    // or -1.0 for types other than echo reply and time exceeded) from a time-out ("--").
    static QStringList mxStatistics(const sxPingStruct& pxRecord, const QString& pxHopText,
                                    bool pxIsReply, quint8 pxIcmpType, double pxLastMs);
    // A result that ends the route (unreachable, send failure): the hop text alone.
    static QStringList mxMessage(const QString& pxHopText);
};
