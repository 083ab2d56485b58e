/*
 * Makes one blocking HTTPS exchange for the policy file and sorts its outcome into either a body
 * or one error text. The tests run from the particular cause to the general one, and the first
 * that applies words the error. cxMtaStsJudge::mxJudge takes an empty mError as a fetched file, so
 * each failing branch must set it. Address, time, status and content type are filled in whatever
 * the outcome.
 */
#include "tools/cxMtaStsFetch.h"

#include "http/cxHttp.h"

#include <QElapsedTimer>
#include <QSslError>
#include <QUrl>

QString cxMtaStsFetch::mxUrl(const QString& pxDomain)
{
    QString tDomain = pxDomain;
    // One final dot goes: "example.com." and "example.com" both give the host mta-sts.example.com.
    tDomain.chop(tDomain.endsWith(QLatin1Char('.')) ? 1 : 0);
    return QStringLiteral("https://mta-sts.%1/.well-known/mta-sts.txt").arg(tDomain);
}

sxMtaStsFetch cxMtaStsFetch::mxFetch(const QString& pxDomain, int pxLimitMs)
{
    sxMtaStsFetch tFetch;
    tFetch.mUrl = mxUrl(pxDomain);
    QElapsedTimer tClock;
    tClock.start();
    sxHttpRequest tRequest;
    tRequest.mUrl = QUrl(tFetch.mUrl);
    tRequest.mRedirects = sxHttpRequest::eNoRedirect;
    tRequest.mSizeLimitBytes = kMaxBytes;
    tRequest.mTimeLimitMs = pxLimitMs;
    const sxHttpReply tReply = cxHttp::mxExchange(tRequest);
    tFetch.mMs = tClock.elapsed();
    tFetch.mStatus = tReply.mStatus;
    tFetch.mContentType = tReply.mContentType;
    const QString tHost = tRequest.mUrl.host();
    if (!tReply.mTlsErrors.isEmpty()) {
        QStringList tTexts;
        for (const QSslError& tError : tReply.mTlsErrors)
            tTexts << tError.errorString();
        tFetch.mError = tr("the certificate of %1 is not valid: %2").arg(tHost, tTexts.join(QStringLiteral("; ")));
    } else if (tReply.mFailure.mCause == sxHttpFailure::eTooLarge) {
        tFetch.mError = tr("the policy file is larger than %1 KiB").arg(kMaxBytes / 1024);
    } else if (tReply.mFailure.mCause == sxHttpFailure::eTimedOut) {
        // Dividing by 1000.0 keeps the fraction: 2500 ms reads as 2.5 s.
        tFetch.mError = tr("no complete answer within %1 s").arg(pxLimitMs / 1000.0);
    } else if (tReply.mStatus >= 300 && tReply.mStatus < 400) {
        tFetch.mError = tr("the server redirects (HTTP %1%2), and a policy is never fetched through a redirect")
                            .arg(tReply.mStatus)
                            .arg(tReply.mLocation.isEmpty() ? QString() : tr(" to %1").arg(tReply.mLocation.toString()));
    } else if (tReply.mStatus != 0 && tReply.mStatus != 200) {
        // Other 2xx codes count as failures too, so a 204 ends here; status 0 passes on to the
        // general failure test.
        tFetch.mError = tr("the server answered HTTP %1 instead of 200")
                            .arg(tReply.mReason.isEmpty() ? QString::number(tReply.mStatus)
                                                          : QString::number(tReply.mStatus) + QLatin1Char(' ') + tReply.mReason);
    } else if (tReply.mxFailed()) {
        tFetch.mError = tr("%1 cannot be fetched: %2").arg(tFetch.mUrl, tReply.mFailure.mText);
    } else {
        // The body is handed over only here, so an error page never reaches the policy parser.
        tFetch.mBody = tReply.mBody;
    }
    return tFetch;
}
