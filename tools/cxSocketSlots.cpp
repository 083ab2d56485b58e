/*
 * Counts the slots taken in one integer and keeps the callers that found none in a first-in,
 * first-out queue. mxTake either counts a slot or queues the callback, and mxGiveBack passes the
 * freed slot to the front of that queue. A newcomer queues even when a slot is free as long as
 * others wait, so nobody is overtaken.
 */
#include "tools/cxSocketSlots.h"

#include <QtGlobal>

#include <deque>
#include <sys/resource.h>
#include <utility>

namespace {
int gInUse = 0; // slots taken
std::deque<std::pair<const void*, std::function<void()>>>& waiting()
{
    static std::deque<std::pair<const void*, std::function<void()>>> queue;
    return queue;
}
} // namespace

int cxSocketSlots::mxLimit()
{
    // Read once: the limit the program started with is the one its other parts live within.
    static const int limit = [] {
        rlimit descriptors{};
        if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY)
            return 4096;
        return int(qBound<rlim_t>(16, descriptors.rlim_cur / 4, 4096));
    }();
    return limit;
}

int cxSocketSlots::mxInUse()
{
    return gInUse;
}

bool cxSocketSlots::mxTake(const void* pxWaiter, std::function<void()> pxGranted)
{
    if (gInUse < mxLimit() && waiting().empty()) {
        ++gInUse;
        return true;
    }
    waiting().emplace_back(pxWaiter, std::move(pxGranted));
    return false;
}

void cxSocketSlots::mxGiveBack()
{
    --gInUse;
    if (waiting().empty() || gInUse >= mxLimit())
        return;
    ++gInUse;
    // The slot is counted and the entry removed before the callback runs, so a callback that calls
    // back into this class finds both up to date.
    const std::function<void()> granted = std::move(waiting().front().second);
    waiting().pop_front();
    granted();
}

void cxSocketSlots::mxLeave(const void* pxWaiter)
{
    auto& queue = waiting();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->first == pxWaiter) {
            queue.erase(it);
            return;
        }
    }
}
