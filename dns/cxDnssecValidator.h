#pragma once
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

class cxDnsRelay;
struct ub_ctx;
struct ub_result;
class QByteArray;
class QElapsedTimer;

// Validates answers from a trust anchor (RFC 4033 to 4035) with one libunbound context, which
// asks one server for the answers and every key and DS record on the way and keeps what it
// learnt for the next question: a run's questions to one server share one. libunbound asks over
// UDP and TCP; a server over TLS or HTTPS it asks through a relay on loopback (cxDnsRelay) that
// asks with our own client. mxValidate may be called from several threads at once; each call
// blocks its caller within a bounded time.
class cxDnssecValidator
{
public:
    // pxServer: the server's address and port, or its TLS or HTTPS settings. pxTrustAnchorFile: DNSKEY
    // or DS records in zone-file form; empty for the root's anchor.
    cxDnssecValidator(const sxDnsQuestion& pxServer, const QString& pxTrustAnchorFile);
    ~cxDnssecValidator();
    cxDnssecValidator(const cxDnssecValidator&) = delete;
    cxDnssecValidator& operator=(const cxDnssecValidator&) = delete;

    // pxQuestion's name and type through this validator's server, within four of its time limits.
    sxDnssecVerdict mxValidate(const sxDnsQuestion& pxQuestion);

private:
    using tResult = std::unique_ptr<ub_result, void (*)(ub_result*)>;
    // Resolves within what is left of pxClock's pxLimitMs; null with pxError set otherwise.
    tResult mxResolve(const QByteArray& pxName, int pxType, const QElapsedTimer& pxClock, int pxLimitMs,
                      QString* pxError);
    // The insecure delegation above pxName: the closest ancestor whose parent proves it has no DS.
    QString mxInsecureDelegation(const QString& pxName, const QElapsedTimer& pxClock, int pxLimitMs);

    std::unique_ptr<cxDnsRelay> mRelay; // for a server over TLS or HTTPS
    ub_ctx* mContext = nullptr; // null when it could not be set up
    QString mSetupError;        // why not
    // libunbound hands every finished question to whichever thread calls ub_process: one thread
    // at a time polls and processes (mPolling), under mMutex, and wakes the others.
    std::mutex mMutex;
    std::condition_variable mProcessed;
    bool mPolling = false;
};
