#include "icmp/cxEngineEventDispatcher.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <asio/post.hpp>

#include <chrono>

cxEngineEventDispatcher::cxEngineEventDispatcher()
    : mIoService(std::make_shared<asio::io_context>()), mWork(asio::make_work_guard(*mIoService))
{
}

cxEngineEventDispatcher::~cxEngineEventDispatcher() = default;

std::shared_ptr<asio::io_context> cxEngineEventDispatcher::mxIoServiceOfThisThread()
{
    if (auto* dispatcher = qobject_cast<cxEngineEventDispatcher*>(QAbstractEventDispatcher::instance()))
        return dispatcher->mIoService;
    return std::make_shared<asio::io_context>();
}

bool cxEngineEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags pxFlags)
{
    // While the engine loop runs, this is a nested call inside it; once the engine has stopped
    // the I/O service, the thread's own event loop comes here and runs it again.
    if (mIoService->stopped())
        mIoService->restart();
    if (pxFlags & QEventLoop::WaitForMoreEvents)
        return mIoService->run_one() > 0;
    return mIoService->poll_one() > 0;
}

bool cxEngineEventDispatcher::hasPendingEvents()
{
    return mPumpPosted.load();
}

void cxEngineEventDispatcher::registerSocketNotifier(QSocketNotifier* pxNotifier)
{
    Q_UNUSED(pxNotifier)
    qWarning("cxEngineEventDispatcher: an engine thread serves no socket notifiers; its sockets "
             "are asio's");
}

void cxEngineEventDispatcher::unregisterSocketNotifier(QSocketNotifier* pxNotifier)
{
    Q_UNUSED(pxNotifier)
}

#ifdef Q_OS_WIN
bool cxEngineEventDispatcher::registerEventNotifier(QWinEventNotifier* pxNotifier)
{
    Q_UNUSED(pxNotifier)
    qWarning("cxEngineEventDispatcher: an engine thread serves no event notifiers");
    return false;
}

void cxEngineEventDispatcher::unregisterEventNotifier(QWinEventNotifier* pxNotifier)
{
    Q_UNUSED(pxNotifier)
}
#endif

void cxEngineEventDispatcher::registerTimer(int pxTimerId, int pxInterval,
                                            Qt::TimerType pxTimerType, QObject* pxObject)
{
    const auto timer =
        std::make_shared<sxTimer>(*mIoService, pxTimerId, pxInterval, pxTimerType, pxObject);
    timer->mTimer.expires_after(std::chrono::milliseconds(pxInterval));
    mTimers.insert(pxTimerId, timer);
    mxWaitTimer(timer);
}

void cxEngineEventDispatcher::mxWaitTimer(const std::shared_ptr<sxTimer>& pxTimer)
{
    pxTimer->mTimer.async_wait(
        [this, weakTimer = std::weak_ptr<sxTimer>(pxTimer)](const asio::error_code& pxError) {
            const std::shared_ptr<sxTimer> timer = weakTimer.lock();
            // A wait that had completed before its timer was killed still arrives, without error.
            if (pxError || !timer || mTimers.value(timer->mId) != timer)
                return;
            // A fixed rate, as Qt keeps it; after a stall the next tick is a full interval away.
            const auto interval = std::chrono::milliseconds(timer->mInterval);
            const auto now = std::chrono::steady_clock::now();
            const auto next = timer->mTimer.expiry() + interval;
            timer->mTimer.expires_at(next < now ? now + interval : next);
            mxWaitTimer(timer);
            // The receiver may kill this timer or others, or delete itself.
            QTimerEvent event(timer->mId);
            QCoreApplication::sendEvent(timer->mObject, &event);
        });
}

bool cxEngineEventDispatcher::unregisterTimer(int pxTimerId)
{
    return mTimers.remove(pxTimerId) > 0;
}

bool cxEngineEventDispatcher::unregisterTimers(QObject* pxObject)
{
    bool found = false;
    for (auto it = mTimers.begin(); it != mTimers.end();) {
        if (it.value()->mObject == pxObject) {
            it = mTimers.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found;
}

QList<QAbstractEventDispatcher::TimerInfo> cxEngineEventDispatcher::registeredTimers(
    QObject* pxObject) const
{
    QList<TimerInfo> timers;
    for (const std::shared_ptr<sxTimer>& timer : mTimers)
        if (timer->mObject == pxObject)
            timers.append(TimerInfo(timer->mId, timer->mInterval, timer->mType));
    return timers;
}

int cxEngineEventDispatcher::remainingTime(int pxTimerId)
{
    const std::shared_ptr<sxTimer> timer = mTimers.value(pxTimerId);
    if (!timer)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        timer->mTimer.expiry() - std::chrono::steady_clock::now());
    return int(qMax<qint64>(left.count(), 0));
}

void cxEngineEventDispatcher::wakeUp()
{
    if (!mPumpPosted.exchange(true))
        asio::post(*mIoService, [this] { mxPump(); });
}

void cxEngineEventDispatcher::interrupt()
{
    asio::post(*mIoService, [] {});
}

void cxEngineEventDispatcher::mxPump()
{
    // Cleared first: whatever is posted from here on queues the next pump.
    mPumpPosted.store(false);
    QCoreApplication::sendPostedEvents();
    // Deletes scheduled from I/O handlers, outside any Qt event, are due only when asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
