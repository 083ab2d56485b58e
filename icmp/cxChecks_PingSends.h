#pragma once
#include <asio/deadline_timer.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/icmp.hpp>
#include <asio/ip/v6_only.hpp>

#include <QEventLoop>
#include <QObject>

#include <memory>
#include <vector>

class cxHostLookupPool;

// The ICMP probe engine. One instance lives on each ICMP worker thread and is touched only
// there: asio completions and the thread's queued Qt calls both run inside mxEngineLoop().
// Everything that reaches the engine from another thread is a queued call by method name.
class cxChecks_PingSends : public QObject
{
    Q_OBJECT
public:
    explicit cxChecks_PingSends(bool pxMonitoring, QObject* pxParent = nullptr);
    ~cxChecks_PingSends() override;

    // Runs the I/O service, pumping the thread's Qt events every 10 ms, until mxQuit().
    void mxEngineLoop();

    static quint16 mxBaseIdentifier(qint64 pxProcessId);

    bool mxIsIpv4Available() const { return mIpv4Available; }
    bool mxIsIpv6Available() const { return mIpv6Available; }
    bool mxIsMonitoring() const { return mMonitoring; }
    cxHostLookupPool* mxHostLookupPool() const { return mHostLookupPool; }

public Q_SLOTS:
    void mxQuit();

private:
    void mxOpenIpv4Socket();
    void mxOpenIpv6Socket();
    void mxArmTick();

    asio::io_context mIoService;
    asio::executor_work_guard<asio::io_context::executor_type> mWork;
    asio::deadline_timer mTick;              // the 10 ms loop tick
    asio::ip::icmp::socket mIpv4Socket;
    asio::ip::icmp::socket mIpv6Socket;
    bool mIpv4Available = false;
    bool mIpv6Available = false;
    QEventLoop mEventLoop;                   // pumps the thread's queued calls from the tick
    bool mMonitoring;
    quint16 mBaseIdentifier;
    cxHostLookupPool* mHostLookupPool;       // child; resolves the runs' host names
};
