#pragma once
#include "icmp/cxIcmpToolEngine.h"

#include <functional>

// How the Ping and Traceroute tabs reach the tools engine: found anew for each call (its thread
// may not run yet, or no more), and called on its own thread by a queued call.
class cxToolsEngineHandle
{
public:
    explicit cxToolsEngineHandle(std::function<cxIcmpToolEngine*()> pxFind = {})
        : mFind(std::move(pxFind))
    {
    }

    cxIcmpToolEngine* mxEngine() const { return mFind ? mFind() : nullptr; }
    // Queues pxCall(engine) on the engine's thread; nothing while no engine runs.
    template <typename F> void mxCall(F pxCall) const
    {
        if (cxIcmpToolEngine* tEngine = mxEngine())
            QMetaObject::invokeMethod(tEngine, [tEngine, pxCall] { pxCall(*tEngine); },
                                      Qt::QueuedConnection);
    }

private:
    std::function<cxIcmpToolEngine*()> mFind;
};
