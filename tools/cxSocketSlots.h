#pragma once
#include <functional>

// How many TCP connections the program holds open at once, all tools together: a quarter of
// the process's descriptor limit (16 to 4096), so that a scan of many hosts waits here for a
// free slot instead of running out of descriptors that the rest of the program needs (a
// report to save, a name to resolve). A probe takes a slot before it opens its socket and
// gives it back when it goes. GUI thread.
class cxSocketSlots
{
public:
    static int mxLimit();
    static int mxInUse();
    // True when a slot was free and is now pxWaiter's. Otherwise pxWaiter waits in turn and
    // pxGranted runs once the slot is its own, from the mxGiveBack of another: it should only
    // note that and queue its start.
    static bool mxTake(const void* pxWaiter, std::function<void()> pxGranted);
    static void mxGiveBack();
    // pxWaiter no longer waits (it goes before its turn came).
    static void mxLeave(const void* pxWaiter);
};
