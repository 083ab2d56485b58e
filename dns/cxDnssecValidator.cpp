/*
 * Asks libunbound to resolve and validate a question through one given server and turns the
 * outcome into a verdict with a reason. The constructor prepares the context, with a cxDnsRelay in
 * between when the server is not asked over plain DNS. mxValidate then resolves the question and,
 * where the result is bogus or insecure, makes further look-ups within the same time limit to
 * explain why. Several threads may resolve at once: they share the context, and mMutex and
 * mPolling let one of them poll for all.
 */
#include "dns/cxDnssecValidator.h"

#include "dns/cxDnsRelay.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

#include "dns/kbLdns.h"
#include <poll.h>
#include <unbound.h>

#include <memory>

namespace {

// The root zone's key-signing keys KSK-2017 and KSK-2024, as IANA publishes them in
// root-anchors.xml (RFC 9718): both stand until the older is withdrawn.
const char* const kRootAnchors[] = {
    ". IN DS 20326 8 2 E06D44B80B8F1D39A95C0B0D7C65D08458E880409BBC683457104237C7F8EC8D",
    ". IN DS 38696 8 2 683D2D0ACB8C9B712A1948B27F741219298D0A450D612C483AF444A4C0FB2B16"};

// Where a query's outcome lands. It lives on the stack of mxResolve, which therefore cancels the
// query before it gives up on time.
struct sxPending
{
    bool mDone = false;
    int mError = 0;
    ub_result* mResult = nullptr;
};

// Called by ub_process on the thread that polls, under the validator's mutex.
void onResult(void* pxPending, int pxError, ub_result* pxResult)
{
    auto* pending = static_cast<sxPending*>(pxPending);
    pending->mDone = true;
    pending->mError = pxError;
    // The result now belongs to the waiting mxResolve, which frees it through tResult.
    pending->mResult = pxResult;
}

QString presentation(const ldns_rdf* pxRdf)
{
    char* text = ldns_rdf2str(pxRdf);
    const QString result = QString::fromUtf8(text);
    free(text);
    return result;
}

// "the RRSIG over NAME TYPE expired on DATE" for the first expired signature of the answer.
QString expiredSignature(const ub_result* pxResult)
{
    // The whole packet is parsed again because the signatures are not among the data ub_result
    // lists. An unreadable packet gives an empty text, and the caller keeps the reason it has.
    ldns_pkt* raw = nullptr;
    if (ldns_wire2pkt(&raw, static_cast<const uint8_t*>(pxResult->answer_packet), size_t(pxResult->answer_len))
        != LDNS_STATUS_OK)
        return {};
    const std::unique_ptr<ldns_pkt, decltype(&ldns_pkt_free)> packet(raw, &ldns_pkt_free);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Both sections are searched: when a name or type does not exist, the signed proof stands in
    // the authority section.
    for (ldns_rr_list* section : {ldns_pkt_answer(packet.get()), ldns_pkt_authority(packet.get())})
        for (size_t i = 0; i < ldns_rr_list_rr_count(section); ++i) {
            const ldns_rr* rr = ldns_rr_list_rr(section, i);
            if (ldns_rr_get_type(rr) != LDNS_RR_TYPE_RRSIG || !ldns_rr_rrsig_expiration(rr))
                continue;
            const qint64 expiration = ldns_rdf2native_time_t(ldns_rr_rrsig_expiration(rr));
            // Measured by this machine's clock; a signature still valid is passed over.
            if (expiration >= now)
                continue;
            return QStringLiteral("the RRSIG over %1 %2 expired on %3")
                .arg(presentation(ldns_rr_owner(rr)), presentation(ldns_rr_rrsig_typecovered(rr)),
                     QDateTime::fromSecsSinceEpoch(expiration, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")));
        }
    return {};
}

QString parentOf(const QString& pxName)
{
    const int dot = pxName.indexOf(QLatin1Char('.'));
    return dot < 0 || dot + 1 >= pxName.size() ? QStringLiteral(".") : pxName.mid(dot + 1);
}

} // namespace

cxDnssecValidator::cxDnssecValidator(const sxDnsQuestion& pxServer, const QString& pxTrustAnchorFile)
    : mRelay(pxServer.mTransport == sxDnsQuestion::Plain ? nullptr : std::make_unique<cxDnsRelay>(pxServer)),
      mContext(ub_ctx_create())
{
    // libunbound takes a forwarder as address@port. With a relay that is the loopback port, and
    // the relay alone knows the real server.
    const QByteArray server = (mRelay ? QStringLiteral("127.0.0.1@%1").arg(mRelay->mxPort())
                                      : QStringLiteral("%1@%2").arg(pxServer.mServerAddress).arg(pxServer.mPort))
                                  .toLatin1();
    const QByteArray anchor = pxTrustAnchorFile.toLocal8Bit();
    // The first failure stays in error and each later step is skipped, so a new option needs the
    // same test. A relay without a port could not listen, and set-up stops here.
    int error = !mContext ? UB_NOMEM : mRelay && !mRelay->mxPort() ? UB_SOCKET : 0;
    if (!error)
        error = ub_ctx_async(mContext, 1); // a thread, never a forked process
    // By default libunbound refuses to ask servers on localhost, which would rule out the relay.
    if (!error)
        error = ub_ctx_set_option(mContext, "do-not-query-localhost:", "no");
    // The relay answers within the question's time limit, a TLS or HTTPS connection of its own
    // each: libunbound must wait as long before it asks again or counts the server as down (its
    // own limit for an unknown server is 376 ms).
    const QByteArray relayLimit = QByteArray::number(pxServer.mTimeoutMs);
    if (!error && mRelay)
        error = ub_ctx_set_option(mContext, "unknown-server-time-limit:", relayLimit.constData());
    if (!error && mRelay)
        error = ub_ctx_set_option(mContext, "infra-cache-min-rtt:", relayLimit.constData());
    // Announces the size the relay keeps to over UDP; a larger answer arrives truncated and is
    // asked for again over TCP.
    if (!error && mRelay)
        error = ub_ctx_set_option(mContext, "edns-buffer-size:", QByteArray::number(cxDnsRelay::cUdpSize).constData());
    // Otherwise libunbound answers reverse look-ups of private addresses by itself instead of
    // asking the server.
    if (!error)
        error = ub_ctx_set_option(mContext, "unblock-lan-zones:", "yes");
    if (!error)
        error = ub_ctx_set_fwd(mContext, server.constData());
    if (!error && !anchor.isEmpty())
        error = ub_ctx_add_ta_file(mContext, anchor.constData());
    // The built-in root keys serve only when no anchor file is given; a file replaces them rather
    // than adding to them.
    for (const char* rootAnchor : kRootAnchors)
        if (!error && anchor.isEmpty())
            error = ub_ctx_add_ta(mContext, rootAnchor);
    // The server's answers count, not the resolver's own for the special-use names (RFC 6761).
    // Removing a zone completes the set-up: it comes last.
    for (const char* zone : {"test.", "invalid.", "onion.", "home.arpa.", "resolver.arpa.", "service.arpa."})
        if (!error)
            error = ub_ctx_zone_remove(mContext, zone);
    // A null mContext marks the failed set-up from here on: mxValidate tests it and returns
    // mSetupError as the reason.
    if (error) {
        mSetupError = QStringLiteral("the validator could not be set up: %1").arg(QString::fromUtf8(ub_strerror(error)));
        ub_ctx_delete(mContext);
        mContext = nullptr;
    }
}

cxDnssecValidator::~cxDnssecValidator()
{
    // The context ends here in the body, while mRelay, a member, is destroyed only afterwards. The
    // server libunbound talks to thus outlasts it.
    if (mContext)
        ub_ctx_delete(mContext);
}

cxDnssecValidator::tResult cxDnssecValidator::mxResolve(const QByteArray& pxName, int pxType,
                                                        const QElapsedTimer& pxClock, int pxLimitMs,
                                                        QString* pxError)
{
    sxPending pending;
    // Held throughout except during poll and the wait on mProcessed, so callbacks and the changes
    // to mPolling do not overlap.
    std::unique_lock<std::mutex> lock(mMutex);
    int id = 0;
    int error = ub_resolve_async(mContext, pxName.constData(), pxType, LDNS_RR_CLASS_IN, &pending, &onResult, &id);
    while (!error && !pending.mDone) {
        // pxClock was started by the caller and runs across several calls, so each look-up gets
        // only what the earlier ones left.
        const qint64 left = pxLimitMs - pxClock.elapsed();
        if (left <= 0) {
            ub_cancel(mContext, id); // under the mutex: its callback cannot be under way
            *pxError = QStringLiteral("no answer within %1 ms").arg(pxLimitMs);
            return tResult(nullptr, &ub_resolve_free);
        }
        // Another thread is polling and will run this query's callback too. After waking, the loop
        // checks the result and the time again and may take over the polling.
        if (mPolling) {
            mProcessed.wait_for(lock, std::chrono::milliseconds(left));
            continue;
        }
        mPolling = true;
        // Released during the wait, so that other threads can start queries or run out of time
        // meanwhile.
        lock.unlock();
        pollfd descriptor = {ub_fd(mContext), POLLIN, 0};
        const int ready = poll(&descriptor, 1, int(left));
        lock.lock();
        mPolling = false;
        // Runs the callbacks of all finished queries, including those of other threads.
        if (ready > 0)
            error = ub_process(mContext);
        // Wakes every waiter: some may have their result now, and one of the others must go on
        // polling.
        mProcessed.notify_all();
    }
    if (!error)
        error = pending.mError;
    // Owned before the error is tested, so a result that came along with an error is freed as
    // well.
    tResult result(pending.mResult, &ub_resolve_free);
    if (error) {
        *pxError = QString::fromUtf8(ub_strerror(error));
        return tResult(nullptr, &ub_resolve_free);
    }
    return result;
}

QString cxDnssecValidator::mxInsecureDelegation(const QString& pxName, const QElapsedTimer& pxClock, int pxLimitMs)
{
    QString name = pxName.endsWith(QLatin1Char('.')) ? pxName : pxName + QLatin1Char('.');
    for (int depth = 0; depth < 128 && name != QLatin1String("."); ++depth, name = parentOf(name)) {
        QString error;
        const tResult result = mxResolve(name.toUtf8(), LDNS_RR_TYPE_DS, pxClock, pxLimitMs, &error);
        // A failed look-up or spent time ends the search without a finding; the caller then uses a
        // general reason.
        if (!result)
            return {};
        // A validated answer that the name exists but has no DS. With nxdomain the name itself is
        // missing, which proves no delegation.
        if (result->secure && !result->havedata && !result->nxdomain)
            return QStringLiteral("no DS for %1 at its parent: an insecure delegation").arg(name);
    }
    return {};
}

sxDnssecVerdict cxDnssecValidator::mxValidate(const sxDnsQuestion& pxQuestion)
{
    sxDnssecVerdict verdict;
    if (!mContext) {
        verdict.mReason = mSetupError;
        return verdict;
    }
    QElapsedTimer clock;
    clock.start();
    // Validation asks for the keys and DS records of every zone on the way, one after another.
    const int limitMs = pxQuestion.mTimeoutMs * 4;
    const ldns_rr_type type = ldns_get_rr_type_by_name(pxQuestion.mType.toLatin1().constData());
    const tResult result = mxResolve(pxQuestion.mName.toUtf8(), type, clock, limitMs, &verdict.mReason);
    // mxResolve has already put its error text into mReason; the state stays at its default.
    if (!result)
        return verdict;
    if (result->secure) {
        verdict.mState = sxDnssecVerdict::Secure;
    } else if (result->bogus) {
        verdict.mState = sxDnssecVerdict::Bogus;
        const QString why = QString::fromUtf8(result->why_bogus).simplified();
        verdict.mReason = why;
        if (why.contains(QLatin1String("signature expired"))) {
            // "... for key NAME while building chain of trust": the zone's keys broke first.
            const QString keys = QRegularExpression(QStringLiteral("for (?:trust anchor|key) (\\S+) while building"))
                                     .match(why).captured(1);
            QString ignored;
            const tResult keySet = keys.isEmpty() ? tResult(nullptr, &ub_resolve_free)
                                                  : mxResolve(keys.toUtf8(), LDNS_RR_TYPE_DNSKEY, clock, limitMs, &ignored);
            // Without a key name, or when the key look-up fails, the signatures of the bogus
            // answer itself are searched. If none has expired, libunbound's own text remains the
            // reason.
            const QString expired = expiredSignature(keySet ? keySet.get() : result.get());
            if (!expired.isEmpty())
                verdict.mReason = expired;
        }
    } else if (result->rcode == LDNS_RCODE_SERVFAIL) {
        // No statement about the signatures is possible here, so mState keeps its default and only
        // the reason is set.
        verdict.mReason = QStringLiteral("the server failed (SERVFAIL)");
    } else {
        // Neither secure, bogus nor failed: the answer stands but no chain of signatures covers
        // it. The look-ups that follow only find the reason and do not change the state.
        verdict.mState = sxDnssecVerdict::Insecure;
        verdict.mReason = mxInsecureDelegation(pxQuestion.mName, clock, limitMs);
        if (verdict.mReason.isEmpty())
            verdict.mReason = QStringLiteral("no chain of trust from the trust anchor");
    }
    return verdict;
}
