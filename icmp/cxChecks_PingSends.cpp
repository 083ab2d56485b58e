#include "icmp/cxChecks_PingSends.h"

#include "app/cxHostLookupPool.h"
#include "app/kbGlobals.h"

#include <QCoreApplication>

#include <boost/date_time/posix_time/posix_time_duration.hpp>


cxChecks_PingSends::cxChecks_PingSends(bool pxMonitoring, QObject* pxParent)
    : QObject(pxParent),
      mWork(asio::make_work_guard(mIoService)),
      mTick(mIoService),
      mIpv4Socket(mIoService),
      mIpv6Socket(mIoService),
      mMonitoring(pxMonitoring),
      mBaseIdentifier(mxBaseIdentifier(gProcessId))
{
    mxOpenIpv4Socket();
    mxOpenIpv6Socket();
    // Created here, on the engine's thread, so that the pool and its results live there.
    mHostLookupPool = new cxHostLookupPool(this, pxMonitoring ? 0 : 3);
}

cxChecks_PingSends::~cxChecks_PingSends() = default;

quint16 cxChecks_PingSends::mxBaseIdentifier(qint64 pxProcessId)
{
    quint64 id = quint64(pxProcessId);
    while (id > 65530)
        id >>= 1;
    return quint16(id);
}

void cxChecks_PingSends::mxOpenIpv4Socket()
{
    asio::error_code error;
    mIpv4Socket.open(asio::ip::icmp::v4(), error);
    if (error)
        return;
    mIpv4Socket.set_option(asio::socket_base::reuse_address(true), error);
    mIpv4Socket.bind(asio::ip::icmp::endpoint(asio::ip::address_v4::any(), 0), error);
    mIpv4Available = true;
}

void cxChecks_PingSends::mxOpenIpv6Socket()
{
    asio::error_code error;
    mIpv6Socket.open(asio::ip::icmp::v6(), error);
    if (error)
        return;
    mIpv6Socket.set_option(asio::socket_base::reuse_address(true), error);
    mIpv6Socket.set_option(asio::ip::v6_only(true), error);
    if (error) {
        mIpv6Socket.close(error);
        return;
    }
    mIpv6Socket.bind(asio::ip::icmp::endpoint(asio::ip::address_v6::any(), 0), error);
    mIpv6Available = true;
}

void cxChecks_PingSends::mxArmTick()
{
    mTick.expires_from_now(boost::posix_time::milliseconds(10));
    mTick.async_wait([this](const asio::error_code& pxError) {
        if (pxError == asio::error::operation_aborted)
            return;
        mxArmTick();
        mEventLoop.processEvents(QEventLoop::AllEvents);
        // Outside a running Qt loop, deletes scheduled from I/O handlers are due only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

void cxChecks_PingSends::mxEngineLoop()
{
    mxArmTick();
    try {
        mIoService.run();
    } catch (...) {
        // An error thrown inside the I/O library ends the loop; the thread goes on regardless.
    }
    asio::error_code error;
    mIpv4Socket.close(error);
    mIpv6Socket.close(error);
}

void cxChecks_PingSends::mxQuit()
{
    asio::error_code error;
    mTick.cancel(error);
    mIoService.stop();
}
