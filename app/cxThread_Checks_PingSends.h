#pragma once
#include "icmp/sxEngineLinks.h"

#include <QThread>

#include <atomic>

// Worker thread "Send Ping": owns the monitoring engine. run() constructs the engine, reports
// ready to the threads container, runs the engine loop until the engine's mxQuit(), then the
// thread's own event loop until the thread is told to quit. Its event dispatcher is a
// cxEngineEventDispatcher, so Qt events and asio completions share the engine loop.
class cxThread_Checks_PingSends : public QThread
{
    Q_OBJECT
public:
    cxThread_Checks_PingSends();

    // The engine while run() executes, else null. Read from the other engine's thread to route
    // replies, hence atomic.
    cxChecks_PingSends* mxEngine() const { return mChecks_PingSends.load(); }

    // What an engine of this program is built with: the system's ICMP sockets, reports to the
    // tools controller, the other engine found through the thread objects, a pool of its own. Call it on the engine's thread.
    static sxEngineLinks mxEngineLinks(bool pxMonitoring);

protected:
    explicit cxThread_Checks_PingSends(bool pxMonitoring);
    void run() override;

private:
    bool mMonitoring;
    std::atomic<cxChecks_PingSends*> mChecks_PingSends{nullptr};
};
