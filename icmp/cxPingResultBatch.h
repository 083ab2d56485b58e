#pragma once
#include "icmp/sxPingResult.h"

#include <QObject>
#include <QTimer>

class cxIcmpResultReceiver;

// The Ping tab's results of one engine on their way to the window. Pieces that come within a
// few milliseconds of each other go in one queued call: a burst of a thousand replies then costs
// the window a few events instead of a thousand, and each event shows all its rows at once.
// Lives on the engine's thread; the receiver hears them by mxPingResultsBatch_ToGui.
class cxPingResultBatch : public QObject
{
    Q_OBJECT
public:
    explicit cxPingResultBatch(QObject* pxParent);

    // Sends pxResult to pxReceiver within kDelayMs, in order, after the pieces already waiting.
    void mxAdd(cxIcmpResultReceiver* pxReceiver, sxPingResult pxResult);
    // Sends what waits now. Before its receiver may go away, or nothing holds it here.
    void mxFlush();

    static constexpr int kDelayMs = 5; // well under a frame of the screen

private:
    cxIcmpResultReceiver* mReceiver = nullptr; // of the pieces waiting
    QVector<sxPingResult> mWaiting;
    QTimer mTimer;                      // single shot, from the first piece waiting
};
