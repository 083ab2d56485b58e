#include "icmp/cxIcmpHelperTransport.h"

#include "icmp/cxIcmpDatagramParser.h"
#include "platform/cxIcmpHelperProcess.h"

#include <asio/read_until.hpp>
#include <asio/write.hpp>

#include <ctime>
#include <istream>
#include <sstream>

namespace {
// How long the helper may take to open its sockets and say which it holds.
constexpr int ReadyTimeoutMs = 5000;

// A stamp on the wall clock (the helper's, the kernel's receive time) as a performance-counter
// stamp: its age carries over from one clock to the other.
cxMicroTime stampFromWallClock(unsigned long long pxWallNs)
{
    cxMicroTime stamp;
    stamp.mxStart();
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const long long nowNs = (long long)wall.tv_sec * 1000000000LL + wall.tv_nsec;
    const long long age = nowNs - (long long)pxWallNs;
    // A wall clock set back meanwhile gives a negative age; the receive's own stamp then stays.
    if (age >= 0 && age < 60LL * 1000000000LL)
        stamp.mStartCounter -= qint64(double(age) * double(stamp.mFrequency) / 1e9);
    return stamp;
}
} // namespace

cxIcmpHelperTransport::cxIcmpHelperTransport(asio::io_context& pxIoService,
                                             const QString& pxProgram)
    : mSocket(pxIoService)
{
    const int fd = cxIcmpHelperProcess::mxStart(pxProgram, mPid);
    if (fd < 0)
        return;
    // "ready IDENTIFIER [4] [6]": the identifier the helper sends with, the families it holds.
    const QList<QByteArray> fields = cxIcmpHelperProcess::mxReadLine(fd, ReadyTimeoutMs).split(' ');
    bool identified = false;
    const uint identifier = fields.value(1).toUInt(&identified);
    if (fields.value(0) != "ready" || !identified || identifier > 65535) {
        cxIcmpHelperProcess::mxStop(fd, mPid);
        mPid = -1;
        return;
    }
    mIdentifier = quint16(identifier);
    const QList<QByteArray> families = fields.mid(2);
    mIpv4 = families.contains("4");
    mIpv6 = families.contains("6");
    asio::error_code error;
    mSocket.assign(fd, error);
    mxStartRead();
}

cxIcmpHelperTransport::~cxIcmpHelperTransport()
{
    mxClose();
}

void cxIcmpHelperTransport::mxClose()
{
    const int fd = mSocket.is_open() ? int(mSocket.release()) : -1;
    cxIcmpHelperProcess::mxStop(fd, mPid);
    mPid = -1;
    mIpv4 = mIpv6 = false;
}

void cxIcmpHelperTransport::mxStartRead()
{
    asio::async_read_until(mSocket, mIncoming, '\n',
                           [this](const asio::error_code& pxError, std::size_t) {
                               if (pxError)
                                   return; // closed, or the helper has ended
                               std::istream in(&mIncoming);
                               std::string line;
                               std::getline(in, line);
                               mxOnLine(line);
                               mxStartRead();
                           });
}

// "reply SOURCE TYPE CODE IDENTIFIER SEQUENCE BYTES HOPLIMIT STAMP"; the helper's other lines
// ("sent", "refused", "error") leave the request to its time-out.
void cxIcmpHelperTransport::mxOnLine(const std::string& pxLine)
{
    std::istringstream fields(pxLine);
    std::string kind, source;
    unsigned type = 0, code = 0, identifier = 0, sequence = 0, bytes = 0, hopLimit = 0;
    unsigned long long stamp = 0;
    if (!(fields >> kind >> source >> type >> code >> identifier >> sequence >> bytes >> hopLimit
          >> stamp)
        || kind != "reply" || identifier != mIdentifier)
        return;
    const bool ipv6 = source.find(':') != std::string::npos;
    sxIcmpArrival arrival;
    arrival.mIdentifier = quint16(identifier);
    arrival.mSequence = quint16(sequence);
    // The helper passes only the answers to its own requests, which are this engine's alone.
    arrival.mOursAlone = true;
    arrival.mStamp = stampFromWallClock(stamp);
    arrival.mType = ipv6 ? cxIcmpDatagramParser::mxMapIpv6Type(quint8(type)) : quint8(type);
    arrival.mSource = QString::fromStdString(source);
    arrival.mBytes = quint16(bytes);
    arrival.mTtl = hopLimit;
    mxArrived(arrival);
}

cxIcmpTransport::eSend cxIcmpHelperTransport::mxSend(const asio::ip::icmp::endpoint& pxDestination,
                                                     quint16, quint16 pxSequence,
                                                     quint16 pxPayloadBytes, int pxTtl,
                                                     const std::function<void()>& pxStamp)
{
    const bool ipv6 = !pxDestination.address().is_v4();
    if (!mSocket.is_open() || !mxIsAvailable(ipv6)) {
        pxStamp();
        return eNoSocket;
    }
    // The helper takes numeric addresses alone; a link-local scope goes by its index.
    std::string address;
    if (ipv6) {
        const asio::ip::address_v6 v6 = pxDestination.address().to_v6();
        address = asio::ip::address_v6(v6.to_bytes()).to_string();
        if (v6.scope_id() != 0)
            address += "%" + std::to_string(v6.scope_id());
    } else {
        address = pxDestination.address().to_string();
    }
    const std::string line = "echo " + address + " " + std::to_string(pxTtl >= 0 ? pxTtl : 64)
                             + " " + std::to_string(pxSequence) + " "
                             + std::to_string(pxPayloadBytes) + "\n";
    asio::error_code error;
    pxStamp();
    asio::write(mSocket, asio::buffer(line), error);
    return error ? eFailed : eSent;
}
