#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <QAbstractEventDispatcher>
#include <QHash>

#include <atomic>
#include <memory>

// The Qt event dispatcher of an ICMP worker thread, built on the engine's I/O service, so that
// the I/O service's run is the thread's only wait: a queued call wakes it at once, a QTimer is an
// asio timer, and a thread with nothing to do sleeps. Set it on the thread before the thread
// starts (QThread::setEventDispatcher). After the engine has stopped the I/O service, the thread's
// ordinary event loop runs on the same I/O service.
class cxEngineEventDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT
public:
    cxEngineEventDispatcher();
    ~cxEngineEventDispatcher() override;

    // The I/O service for an engine built on the calling thread: its dispatcher's when that is an
    // engine dispatcher, else a new one of its own (nothing then runs it).
    static std::shared_ptr<asio::io_context> mxIoServiceOfThisThread();

    bool processEvents(QEventLoop::ProcessEventsFlags pxFlags) override;
    bool hasPendingEvents() override;
    void registerSocketNotifier(QSocketNotifier* pxNotifier) override;
    void unregisterSocketNotifier(QSocketNotifier* pxNotifier) override;
    void registerTimer(int pxTimerId, int pxInterval, Qt::TimerType pxTimerType,
                       QObject* pxObject) override;
    bool unregisterTimer(int pxTimerId) override;
    bool unregisterTimers(QObject* pxObject) override;
    QList<TimerInfo> registeredTimers(QObject* pxObject) const override;
    int remainingTime(int pxTimerId) override;
#ifdef Q_OS_WIN
    bool registerEventNotifier(QWinEventNotifier* pxNotifier) override;
    void unregisterEventNotifier(QWinEventNotifier* pxNotifier) override;
#endif
    // Both may be called from any thread.
    void wakeUp() override;
    void interrupt() override;
    void flush() override {}

private:
    struct sxTimer
    {
        sxTimer(asio::io_context& pxIoService, int pxId, int pxInterval, Qt::TimerType pxType,
                QObject* pxObject)
            : mTimer(pxIoService), mId(pxId), mInterval(pxInterval), mType(pxType), mObject(pxObject)
        {
        }
        asio::steady_timer mTimer;
        int mId;
        int mInterval;           // ms
        Qt::TimerType mType;
        QObject* mObject;        // receives the QTimerEvent
    };
    void mxWaitTimer(const std::shared_ptr<sxTimer>& pxTimer);
    void mxPump();

    std::shared_ptr<asio::io_context> mIoService;
    // Keeps the I/O service waiting when nothing is outstanding.
    asio::executor_work_guard<asio::io_context::executor_type> mWork;
    std::atomic<bool> mPumpPosted{false};   // a pump of the posted events is queued in asio
    // Timer id -> timer. A completion that finds its timer gone (killed, perhaps re-registered
    // under the same id) does nothing.
    QHash<int, std::shared_ptr<sxTimer>> mTimers;
};
