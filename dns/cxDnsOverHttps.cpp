#include "dns/cxDnsOverHttps.h"

#include "dns/cxDnsTlsTrust.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
    limit.start(qMax(pxLimitMs, 0));
    pxLoop->exec();
    return !timedOut;
}

} // namespace

QByteArray cxDnsOverHttps::mxExchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion,
                                      QString* pxAddress, QString* pxError)
{
    pxAddress->clear();
    QSslConfiguration configuration;
    if (!cxDnsTlsTrust::mxConfigure(pxQuestion.mTrustFile, &configuration, pxError))
        return {};
    const QUrl url(pxQuestion.mUrl);
    const QString host = url.host();
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(qMax<qint64>(0, pxQuestion.mTimeoutMs - clock.elapsed())); };
    const QString timeout = QStringLiteral("No answer from %1 within %2 ms over HTTPS")
                                .arg(pxQuestion.mUrl)
                                .arg(pxQuestion.mTimeoutMs);
    QEventLoop loop;
    QHostAddress address(host);
    if (address.isNull()) {
        QHostInfo found;
        const int lookup = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& pxInfo) {
            found = pxInfo;
            loop.quit();
        });
        if (!runWithin(&loop, left())) {
            QHostInfo::abortHostLookup(lookup);
            *pxError = timeout;
            return {};
        }
        if (found.error() != QHostInfo::NoError || found.addresses().isEmpty()) {
            *pxError = QStringLiteral("%1 cannot be looked up: %2").arg(host, found.errorString());
            return {};
        }
        address = found.addresses().constFirst();
    }
    *pxAddress = address.toString();
    const QString server = QStringLiteral("%1#%2").arg(*pxAddress).arg(pxQuestion.mPort);

    // Connected to the address looked up; the certificate and the request still name the host.
    QUrl target = url;
    target.setHost(*pxAddress);
    QNetworkRequest request(target);
    request.setPeerVerifyName(host);
    request.setRawHeader("Host", url.authority(QUrl::FullyEncoded).toLatin1());
    request.setSslConfiguration(configuration);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/dns-message"));
    request.setRawHeader("Accept", "application/dns-message");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(request, pxQuery);
    QList<QSslError> certificateErrors;
    QByteArray answer;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError>& pxErrors) { certificateErrors = pxErrors; });
    QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
        answer += reply->read(cMaxAnswerBytes + 1 - answer.size());
        if (answer.size() > cMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const bool inTime = reply->isFinished() || runWithin(&loop, left());
    if (!inTime) {
        reply->abort();
        *pxError = timeout;
        return {};
    }
    if (!tooLarge)
        answer += reply->read(cMaxAnswerBytes + 1 - answer.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString type =
        reply->header(QNetworkRequest::ContentTypeHeader).toString().section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (!certificateErrors.isEmpty())
        *pxError = QStringLiteral("The certificate of %1 was refused: %2")
                       .arg(server, cxDnsTlsTrust::mxRefusal(certificateErrors, host));
    else if (tooLarge || answer.size() > cMaxAnswerBytes)
        *pxError = QStringLiteral("%1 answered with more than %2 bytes").arg(server).arg(cMaxAnswerBytes);
    else if (status == 0)
        *pxError = QStringLiteral("No HTTPS connection to %1: %2").arg(server, reply->errorString());
    else if (status != 200)
        *pxError = QStringLiteral("%1 answered HTTP %2 %3")
                       .arg(server)
                       .arg(status)
                       .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                       .trimmed();
    else if (reply->error() != QNetworkReply::NoError)
        *pxError = QStringLiteral("%1 broke off its answer after %2 bytes: %3")
                       .arg(server)
                       .arg(answer.size())
                       .arg(reply->errorString());
    else if (type != QLatin1String("application/dns-message"))
        *pxError = QStringLiteral("%1 answered with \"%2\", not a DNS message").arg(server, type);
    return pxError->isEmpty() ? answer : QByteArray();
}
