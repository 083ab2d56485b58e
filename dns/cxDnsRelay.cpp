/*
 * Turns plain DNS on loopback into exchanges over TLS or HTTPS with one server. One thread polls
 * the TCP listener, the UDP socket and the stop pipe, and gives each connection or datagram a
 * thread of its own. That thread calls mxExchange, which blocks until the server has answered or
 * failed. The constructor binds both sockets before the listening thread starts; the destructor
 * wakes the waits through the pipe and closes the shared descriptors only after the threads using
 * them have ended.
 */
#include "dns/cxDnsRelay.h"

#include "dns/cxDnsOverHttps.h"
#include "dns/cxDnsOverTls.h"

#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kMostAtOnce = 32; // queries and connections served at once; more wait
const int kIdleMs = 10000;  // a connection without a query for this long is closed

// Waits until pxSocket is readable or the relay stops (pxStop readable); false on stop or
// after pxLimitMs.
bool readable(int pxSocket, int pxStop, int pxLimitMs)
{
    pollfd descriptors[2] = {{pxSocket, POLLIN, 0}, {pxStop, POLLIN, 0}};
    int ready = 0;
    do
        ready = poll(descriptors, 2, pxLimitMs);
    while (ready < 0 && errno == EINTR);
    // The stop wins over waiting data. Its revents are tested for any bit, since closing the
    // pipe's write end raises POLLHUP rather than POLLIN.
    return ready > 0 && !descriptors[1].revents && descriptors[0].revents;
}

// Reads pxSize bytes; false when the peer closes, the relay stops or a wait passes kIdleMs.
bool readExactly(int pxSocket, int pxStop, char* pxBuffer, int pxSize)
{
    for (int done = 0; done < pxSize;) {
        if (!readable(pxSocket, pxStop, kIdleMs))
            return false;
        // TCP may hand over fewer bytes than asked for, so the loop goes on behind those already
        // read.
        const ssize_t count = recv(pxSocket, pxBuffer + done, size_t(pxSize - done), 0);
        if (count <= 0)
            return false;
        done += int(count);
    }
    return true;
}

bool writeAll(int pxSocket, const QByteArray& pxBytes)
{
    for (int done = 0; done < pxBytes.size();) {
        // Without MSG_NOSIGNAL, a peer that has closed its end would raise SIGPIPE, which by
        // default ends the whole process.
        const ssize_t count = send(pxSocket, pxBytes.constData() + done, size_t(pxBytes.size() - done), MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        done += int(count);
    }
    return true;
}

// An answer without records to pxQuery: its header with QR and pxFlags set and its question
// alone; empty when the query has no whole question.
QByteArray bareAnswer(const QByteArray& pxQuery, quint8 pxFlags, quint8 pxRcode)
{
    // The question starts behind the 12-byte header, and each label is a length byte and its text.
    // For example.com the walk goes from 12 to 20 to 24, where the root label stands; type and
    // class then end the question at 29.
    int end = 12;
    while (end < pxQuery.size() && pxQuery[end] != '\0') {
        if ((quint8(pxQuery[end]) & 0xc0) != 0)
            return {}; // a query's name is never compressed
        end += 1 + quint8(pxQuery[end]);
    }
    end += 1 + 4; // the root label, type and class
    // The size is tested first, so that bytes 4 and 5 exist when they are read. They hold the
    // question count, which must be exactly 1.
    if (end > pxQuery.size() || pxQuery[4] != '\0' || pxQuery[5] != '\1')
        return {};
    QByteArray answer = pxQuery.left(end);
    // Opcode and RD are kept from the query: a third byte of 0x01 (RD) becomes 0x83 with QR and
    // TC. In the fourth byte only the low four bits, the response code, are replaced.
    answer[2] = char(quint8(answer[2]) | 0x80 | pxFlags);
    answer[3] = char((quint8(answer[3]) & 0xf0) | pxRcode);
    // The record counts go to 0 because whatever followed the question, such as an EDNS record,
    // was cut off above.
    for (int count = 6; count < 12; ++count)
        answer[count] = '\0';
    return answer;
}

} // namespace

cxDnsRelay::cxDnsRelay(const sxDnsQuestion& pxServer) : mServer(pxServer)
{
    if (pipe2(mStop, O_CLOEXEC) != 0)
        return;
    mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    mDatagrams = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The TCP socket binds to port 0 and the system picks one. getsockname writes that port into
    // address, and the UDP socket then binds to the same number.
    if (mListener < 0 || mDatagrams < 0 || bind(mListener, reinterpret_cast<sockaddr*>(&address), size) != 0
        || listen(mListener, kMostAtOnce) != 0
        || getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || bind(mDatagrams, reinterpret_cast<sockaddr*>(&address), size) != 0)
        return;
    // Set only when both sockets are bound, so a failure at any earlier step leaves it 0. The
    // thread starts last, as it uses these members without a lock.
    mPort = ntohs(address.sin_port);
    mListening = QThread::create([this] { mxListen(); });
    mListening->start();
}

cxDnsRelay::~cxDnsRelay()
{
    if (mStop[1] >= 0)
        close(mStop[1]); // the read end turns readable for every wait
    // The listening thread waits for the serving threads before it ends, so afterwards nobody uses
    // the descriptors closed below.
    if (mListening) {
        mListening->wait();
        delete mListening;
    }
    for (int descriptor : {mListener, mDatagrams, mStop[0]})
        if (descriptor >= 0)
            close(descriptor);
}

template <typename F> void cxDnsRelay::mxStart(F pxServe)
{
    {
        // Blocks the listening thread while kMostAtOnce are being served; further connections and
        // datagrams meanwhile queue in the kernel. Counting here, before the thread exists, keeps
        // the limit exact.
        std::unique_lock<std::mutex> lock(mMutex);
        mServed.wait(lock, [this] { return mServing < kMostAtOnce; });
        ++mServing;
    }
    QThread* server = QThread::create([this, pxServe] {
        pxServe();
        const std::lock_guard<std::mutex> lock(mMutex);
        --mServing;
        mServed.notify_all();
    });
    server->start();
    // Finished threads are collected at each start, so the list does not grow with every query. It
    // runs backwards because takeAt shifts the entries behind the removed one. Only the listening
    // thread touches mServers, hence no lock.
    for (int index = mServers.size() - 1; index >= 0; --index)
        if (mServers.at(index)->isFinished())
            delete mServers.takeAt(index);
    mServers << server;
}

void cxDnsRelay::mxListen()
{
    while (true) {
        pollfd descriptors[3] = {{mListener, POLLIN, 0}, {mDatagrams, POLLIN, 0}, {mStop[0], POLLIN, 0}};
        if (poll(descriptors, 3, -1) < 0 && errno != EINTR)
            break;
        // Looked at before the sockets, so that no new work starts once the relay is stopping.
        if (descriptors[2].revents)
            break;
        if (descriptors[0].revents) {
            const int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                mxStart([this, connection] {
                    mxServeTcp(connection);
                    close(connection);
                });
        }
        if (descriptors[1].revents) {
            QByteArray query(0xffff, '\0');
            sockaddr_storage peer = {};
            socklen_t peerSize = sizeof peer;
            const ssize_t size = recvfrom(mDatagrams, query.data(), size_t(query.size()), 0,
                                          reinterpret_cast<sockaddr*>(&peer), &peerSize);
            // Anything shorter than a DNS header is dropped: the code further on reads and writes
            // header bytes without checking the size again.
            if (size >= 12) {
                query.truncate(int(size));
                // The sender's address is copied into the task, since the local variable is gone
                // when the serving thread answers.
                const QByteArray to(reinterpret_cast<const char*>(&peer), int(peerSize));
                mxStart([this, query, to] { mxServeUdp(query, to); });
            }
        }
    }
    // Each query ends at the stop, at most one exchange's time limit later.
    for (QThread* server : qAsConst(mServers)) {
        server->wait();
        delete server;
    }
}

void cxDnsRelay::mxServeTcp(int pxConnection)
{
    // One connection may carry several queries, served one after another. A peer that closes,
    // falls idle or sends fewer than 12 bytes as a query ends it.
    while (true) {
        char length[2];
        if (!readExactly(pxConnection, mStop[0], length, 2))
            return;
        QByteArray query(quint8(length[0]) << 8 | quint8(length[1]), '\0');
        if (query.size() < 12 || !readExactly(pxConnection, mStop[0], query.data(), query.size()))
            return;
        QByteArray answer = mxExchange(query);
        if (answer.isEmpty() || answer.size() > 0xffff)
            return;
        answer.prepend(char(answer.size() & 0xff)).prepend(char(answer.size() >> 8));
        if (!writeAll(pxConnection, answer))
            return;
    }
}

void cxDnsRelay::mxServeUdp(const QByteArray& pxQuery, const QByteArray& pxPeer)
{
    QByteArray answer = mxExchange(pxQuery);
    // An answer of 1300 bytes exceeds cUdpSize (1232), so the question alone goes back with TC
    // set. If not even that can be built, nothing is sent.
    if (answer.size() > cUdpSize)
        answer = bareAnswer(pxQuery, 0x02, 0); // TC: asked again over TCP (RFC 7766)
    if (!answer.isEmpty())
        sendto(mDatagrams, answer.constData(), size_t(answer.size()), 0,
               reinterpret_cast<const sockaddr*>(pxPeer.constData()), socklen_t(pxPeer.size()));
}

QByteArray cxDnsRelay::mxExchange(QByteArray pxQuery) const
{
    QString error;
    QByteArray answer;
    if (mServer.mTransport == sxDnsQuestion::Tls) {
        answer = cxDnsOverTls::mxExchange(pxQuery, mServer, &error);
    } else {
        // Over HTTPS the ID is 0 (RFC 8484 section 4.1); the answer gets the resolver's back.
        const QByteArray id = pxQuery.left(2);
        pxQuery[0] = pxQuery[1] = '\0';
        QString address;
        answer = cxDnsOverHttps::mxExchange(pxQuery, mServer, &address, &error);
        // The ID is put back into the query too, because a SERVFAIL answer below copies its header
        // from there.
        pxQuery.replace(0, 2, id);
        if (answer.size() >= 12)
            answer.replace(0, 2, id);
    }
    // A failed exchange gives an empty answer, which counts as too short here. The error text is
    // dropped: the asking resolver learns of the failure by the response code alone.
    return answer.size() >= 12 ? answer : bareAnswer(pxQuery, 0, 2); // SERVFAIL
}
