#pragma once
#include "dns/sxDnsQuestion.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <mutex>

class QThread;

// A name server on loopback, UDP and TCP on one port, that passes each query on to one server
// over TLS or HTTPS (cxDnsOverTls, cxDnsOverHttps) and hands back the answer, so that a resolver
// that asks over UDP and TCP alone (libunbound as Debian builds it) reaches that server through
// our own client, certificate checks included. An answer longer than cUdpSize goes over UDP
// truncated (the resolver asks again over TCP); a query that gets no answer is answered
// SERVFAIL. Serves from threads of its own until it is destroyed, which waits for them.
class cxDnsRelay
{
public:
    static constexpr int cUdpSize = 1232; // bytes of answer over UDP at most

    // pxServer: the server's transport, address or https:// address, TLS name, trust file and
    // time limit of each exchange.
    explicit cxDnsRelay(const sxDnsQuestion& pxServer);
    ~cxDnsRelay();
    cxDnsRelay(const cxDnsRelay&) = delete;
    cxDnsRelay& operator=(const cxDnsRelay&) = delete;

    // The loopback port it listens on; 0 when it could not listen.
    quint16 mxPort() const { return mPort; }

private:
    void mxListen();
    // Runs pxServe on a thread of its own, at most kMostAtOnce at a time.
    template <typename F> void mxStart(F pxServe);
    void mxServeTcp(int pxConnection);
    void mxServeUdp(const QByteArray& pxQuery, const QByteArray& pxPeer);
    // pxQuery's answer from the server, or a SERVFAIL answer.
    QByteArray mxExchange(QByteArray pxQuery) const;

    const sxDnsQuestion mServer;
    int mListener = -1;
    int mDatagrams = -1;
    int mStop[2] = {-1, -1}; // a pipe whose read end turns readable when the relay stops
    quint16 mPort = 0;
    QThread* mListening = nullptr;
    QList<QThread*> mServers; // the listening thread's, to be waited for
    std::mutex mMutex;        // guards mServing
    std::condition_variable mServed;
    int mServing = 0; // queries and connections being served
};
