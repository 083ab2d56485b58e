#include "tools/cxConnectPacer.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace {
struct sxPass
{
    int mTaken = 0;            // starts taken in this pass
    bool mEndQueued = false;   // the call that ends this pass is in the event queue
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> mWaiting;
};

sxPass& pass()
{
    static sxPass state;
    return state;
}

void endPass();

void queueEnd()
{
    sxPass& tPass = pass();
    if (tPass.mEndQueued)
        return;
    tPass.mEndQueued = true;
    // Posted: the event loop runs calls posted while it runs others only at its next pass.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &endPass, Qt::QueuedConnection);
}

void endPass()
{
    sxPass& tPass = pass();
    tPass.mTaken = 0;
    tPass.mEndQueued = false;
    auto tWaiting = std::move(tPass.mWaiting);
    tPass.mWaiting.clear();
    for (auto& tWaiter : tWaiting)
        if (tWaiter.first)
            tWaiter.second();
}
} // namespace

bool cxConnectPacer::mxTake()
{
    sxPass& tPass = pass();
    queueEnd();
    if (tPass.mTaken >= eStartsPerPass)
        return false;
    ++tPass.mTaken;
    return true;
}

void cxConnectPacer::mxAtNextPass(QObject* pxWaiter, std::function<void()> pxGoOn)
{
    sxPass& tPass = pass();
    for (const auto& tWaiter : tPass.mWaiting)
        if (tWaiter.first == pxWaiter)
            return;
    tPass.mWaiting.emplace_back(pxWaiter, std::move(pxGoOn));
    queueEnd();
}
