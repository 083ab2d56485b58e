#pragma once
#include <QList>
#include <QObject>
#include <QStringList>

class cxIcmpResultReceiver;

// What the Ping and Traceroute tabs ask of the tools engine, without the engine's records and
// sockets. The engine lives on a thread of its own: call these there, by queued calls.
class cxIcmpToolEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Sockets for both families could be opened. Fixed before the engine's thread reports
    // ready, so that the window may read it from its own thread.
    virtual bool mxIsIcmpPermitted() const = 0;
    // The Ping tab's runs of one start, one per host in list order. pxTriggers: 900, the reply
    // time-out in ms, 50, 95, the time from send to next send in ms.
    virtual void mxSendPingInits(QStringList pxHosts, int pxTotalRetries, uchar pxPingType,
                                 ushort pxBytes, QList<double> pxQListTriggers, bool pxResolveIp) = 0;
    virtual void mxCancelPing(ushort pxPingId) = 0;
    // The Traceroute tab's trace of pxHost; its id comes back by mxTraceUpdateTraceId.
    virtual void mxTraceStartTool(QString pxHost, int pxTotalRetries, ushort pxMaxHops,
                                  QList<double> pxQListTriggers, bool pxResolveIp) = 0;
    virtual void mxCancelToolTrace(ushort pxTraceId, bool pxRemoveSequenceStruct = true) = 0;
    // Where the results of the tool runs go; what the old receiver was still to hear goes to
    // it at once.
    virtual void mxSetReportReceiver(cxIcmpResultReceiver* pxReceiver) = 0;
};
