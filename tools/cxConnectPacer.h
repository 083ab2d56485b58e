#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

// How many connections the scans may start within one pass of the GUI thread's event loop, all
// hosts together. Each start is a socket, a connect (on loopback the kernel answers within the
// call) and a notifier: a burst of 512 of them kept the window from answering for 70 to 170 ms.
// A scan that finds the pass's share spent asks to go on at the next pass, after the loop has
// served its timers and input once. GUI thread.
class cxConnectPacer
{
public:
    enum { eStartsPerPass = 48 };

    // One start in this pass, if any is left.
    static bool mxTake();
    // pxGoOn runs at the next pass unless pxWaiter has gone by then; a waiter that already waits
    // is not added twice.
    static void mxAtNextPass(QObject* pxWaiter, std::function<void()> pxGoOn);
};
