#pragma once
#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

// The certificate check of DNS over TLS and over HTTPS: the system's trust store and the
// certificates of an optional trust file, the peer always verified; and why a check failed,
// in words.
class cxDnsTlsTrust
{
public:
    static constexpr qint64 cTrustFileLimitBytes = 1024 * 1024;

    // The configuration to connect with. False with pxError set when the trust file cannot be
    // read or holds no certificate: then nothing is asked.
    static bool mxConfigure(const QString& pxTrustFile, QSslConfiguration* pxConfiguration, QString* pxError);
    // "the certificate expired on 2026-12-01", "the certificate names dns.test, not other.test",
    // "the certificate's issuer CN=Some CA is not trusted"; each reason once, in the order found.
    static QString mxRefusal(const QList<QSslError>& pxErrors, const QString& pxName);
};
