/*
 * Turns a hop's counters into a row of strings for display. Full statistics and bare messages have
 * the same number of columns, so a reader can index either alike.
 */
#include "icmp/cxTraceHopResult.h"

#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingStatistics.h"

QStringList cxTraceHopResult::mxStatistics(const sxPingStruct& pxRecord, const QString& pxHopText,
                                           bool pxIsReply, quint8 pxIcmpType, double pxLastMs)
{
    // The index counts from 0: an index of 2 means 3 requests sent.
    const qint64 sent = qint64(pxRecord.mRequestIndex) + 1;
    const bool none = pxRecord.mReceived < 1;
    QString last;
    // Until a first reply has been counted the last time stays empty, even after a time-out; "--"
    // appears only once the hop has answered before.
    if (!none) {
        if (!pxIsReply)
            last = QStringLiteral("--");
        else
            last = cxPingStatistics::mxMs(pxIcmpType == cxIcmpProtocol::EchoReply
                                                  || pxIcmpType == cxIcmpProtocol::TimeExceeded
                                              ? pxLastMs : -1.0);
    }
    return {pxHopText,
            cxPingStatistics::mxLossText(pxRecord.mReceived, sent) + "%",
            cxPingStatistics::mxMs(cxPingStatistics::mxAverage(pxRecord)),
            QString(),
            QString::number(sent),
            QString::number(pxRecord.mReceived),
            last,
            none ? QString() : cxPingStatistics::mxMs(pxRecord.mMinRtt),
            none ? QString() : cxPingStatistics::mxMs(pxRecord.mMaxRtt),
            cxPingStatistics::mxDeviationText(pxRecord)};
}

QStringList cxTraceHopResult::mxMessage(const QString& pxHopText)
{
    QStringList list{pxHopText};
    // Starts at 1 because the hop text already fills the first column; nine blanks make up the
    // ten.
    for (int i = 1; i < 10; ++i)
        list << QString();
    return list;
}
