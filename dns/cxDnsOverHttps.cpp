/*
 * Sends a DNS query as the body of an HTTP POST and returns the reply's body, or no bytes and a
 * reason. The trust settings come first, then the server's address, taken from the URL or looked
 * up, then the request. Lookup and request share one time limit, measured by one clock. The lookup
 * is asynchronous, so a local event loop waits for it on the calling thread.
 */
#include "dns/cxDnsOverHttps.h"

#include "dns/cxDnsTlsTrust.h"
#include "http/cxHttp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>
#include <QUrl>

namespace {

// Runs pxLoop until it is quit or pxLimitMs pass; false when the time ran out.
bool runWithin(QEventLoop* pxLoop, int pxLimitMs)
{
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, pxLoop, [&] {
        timedOut = true;
        pxLoop->quit();
    });
    // With no time left the timer fires at once, so the loop ends instead of waiting without
    // limit.
    limit.start(qMax(pxLimitMs, 0));
    pxLoop->exec();
    return !timedOut;
}

} // namespace

QByteArray cxDnsOverHttps::mxExchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion,
                                      QString* pxAddress, QString* pxError)
{
    // Cleared first: after an early failure the empty address makes cxDnsClient name the server by
    // its URL.
    pxAddress->clear();
    QSslConfiguration configuration;
    if (!cxDnsTlsTrust::mxConfigure(pxQuestion.mTrustFile, &configuration, pxError))
        return {};
    const QUrl url(pxQuestion.mUrl);
    const QString host = url.host();
    QElapsedTimer clock;
    clock.start();
    // What is left of the limit, at least 0: a lookup of 1200 ms out of 5000 leaves 3800 for the
    // request.
    const auto left = [&] { return int(qMax<qint64>(0, pxQuestion.mTimeoutMs - clock.elapsed())); };
    const QString timeout = QStringLiteral("No answer from %1 within %2 ms over HTTPS")
                                .arg(pxQuestion.mUrl)
                                .arg(pxQuestion.mTimeoutMs);
    QEventLoop loop;
    QHostAddress address(host);
    // A URL that holds a literal address needs no lookup.
    if (address.isNull()) {
        QHostInfo found;
        const int lookup = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& pxInfo) {
            found = pxInfo;
            loop.quit();
        });
        if (!runWithin(&loop, left())) {
            // The callback writes to local variables, so the lookup is called off before they go
            // out of scope.
            QHostInfo::abortHostLookup(lookup);
            *pxError = timeout;
            return {};
        }
        if (found.error() != QHostInfo::NoError || found.addresses().isEmpty()) {
            *pxError = QStringLiteral("%1 cannot be looked up: %2").arg(host, found.errorString());
            return {};
        }
        // Only the first address found is tried.
        address = found.addresses().constFirst();
    }
    *pxAddress = address.toString();
    const QString server = QStringLiteral("%1#%2").arg(*pxAddress).arg(pxQuestion.mPort);

    sxHttpRequest request;
    request.mMethod = sxHttpRequest::ePost;
    request.mUrl = url;
    // Connected to the address looked up; the certificate and the request still name the host.
    request.mConnectAddress = *pxAddress;
    request.mTls = configuration;
    request.mBody = pxQuery;
    request.mContentType = "application/dns-message";
    request.mHeaders = {{"Accept", "application/dns-message"}};
    request.mHttp2 = true;
    // A redirect is not followed; it ends below as an error, like every status other than 200.
    request.mRedirects = sxHttpRequest::eNoRedirect;
    request.mSizeLimitBytes = cMaxAnswerBytes;
    request.mTimeLimitMs = left();
    const sxHttpReply reply = cxHttp::mxExchange(request);
    // The order of the tests decides which reason is shown: a refused certificate is named before
    // a missing status, and an answer broken off after status 200 before its content type is
    // looked at.
    const sxHttpFailure::eCause cause = reply.mFailure.mCause;
    if (cause == sxHttpFailure::eTimedOut)
        *pxError = timeout;
    else if (!reply.mTlsErrors.isEmpty())
        *pxError = QStringLiteral("The certificate of %1 was refused: %2")
                       .arg(server, cxDnsTlsTrust::mxRefusal(reply.mTlsErrors, host));
    else if (cause == sxHttpFailure::eTooLarge)
        *pxError = QStringLiteral("%1 answered with more than %2 bytes").arg(server).arg(cMaxAnswerBytes);
    else if (reply.mStatus == 0)
        *pxError = QStringLiteral("No HTTPS connection to %1: %2").arg(server, reply.mFailure.mText);
    else if (reply.mStatus != 200)
        *pxError = QStringLiteral("%1 answered HTTP %2 %3").arg(server).arg(reply.mStatus).arg(reply.mReason).trimmed();
    else if (reply.mxFailed())
        *pxError = QStringLiteral("%1 broke off its answer after %2 bytes: %3")
                       .arg(server)
                       .arg(reply.mBody.size())
                       .arg(reply.mFailure.mText);
    else if (reply.mContentType != QLatin1String("application/dns-message"))
        *pxError = QStringLiteral("%1 answered with \"%2\", not a DNS message").arg(server, reply.mContentType);
    // The body is returned only when no reason was set. Nothing here clears pxError, so the caller
    // must pass in an empty string.
    return pxError->isEmpty() ? reply.mBody : QByteArray();
}
