/*
 * Sets up and explains the certificate check of the encrypted DNS transports. mxConfigure runs
 * before connecting and builds the TLS configuration from the system's certificates and an
 * optional file; mxRefusal runs after a failed handshake and turns its errors into one line, using
 * the helpers for dates, names and issuers.
 */
#include "dns/cxDnsTlsTrust.h"

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QStringList>

#include <algorithm>

namespace {

// In UTC, so the date does not depend on the machine's time zone.
QString day(const QDateTime& pxTime)
{
    return pxTime.toUTC().toString(QStringLiteral("yyyy-MM-dd"));
}

QString namesOf(const QSslCertificate& pxCertificate)
{
    const auto alternatives = pxCertificate.subjectAlternativeNames();
    // QMultiMap hands the values of a key newest first: back into the certificate's order.
    QStringList names = alternatives.values(QSsl::DnsEntry);
    QStringList addresses = alternatives.values(QSsl::IpAddressEntry);
    std::reverse(names.begin(), names.end());
    std::reverse(addresses.begin(), addresses.end());
    names += addresses;
    // The common name counts only when the certificate lists neither DNS names nor addresses as
    // alternatives.
    if (names.isEmpty())
        names = pxCertificate.subjectInfo(QSslCertificate::CommonName);
    return names.isEmpty() ? QStringLiteral("no name") : names.join(QStringLiteral(", "));
}

QString issuerOf(const QSslCertificate& pxCertificate)
{
    // Empty when the issuer has no common name; mxRefusal then words the reason without one.
    const QStringList names = pxCertificate.issuerInfo(QSslCertificate::CommonName);
    return names.isEmpty() ? QString() : QStringLiteral("CN=") + names.join(QStringLiteral(", "));
}

} // namespace

bool cxDnsTlsTrust::mxConfigure(const QString& pxTrustFile, QSslConfiguration* pxConfiguration, QString* pxError)
{
    // Built in a local copy and handed over only at the end, so on failure the caller's
    // configuration stays as it was.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    if (!pxTrustFile.isEmpty()) {
        // A regular file within the cap: a link to a device or a pipe is no trust file.
        const QFileInfo info(pxTrustFile);
        QFile file(pxTrustFile);
        if (!info.isFile() || info.size() > cTrustFileLimitBytes || !file.open(QIODevice::ReadOnly)) {
            *pxError = QStringLiteral("The TLS trust file %1 cannot be read.").arg(pxTrustFile);
            return false;
        }
        // The read is capped as well, since the file may have grown after its size was looked at.
        // Data that holds no PEM certificate gives an empty list, which is refused rather than
        // ignored.
        const QList<QSslCertificate> trusted = QSslCertificate::fromData(file.read(cTrustFileLimitBytes), QSsl::Pem);
        if (trusted.isEmpty()) {
            *pxError = QStringLiteral("The TLS trust file %1 holds no certificate.").arg(pxTrustFile);
            return false;
        }
        // Setting the list ends the toolkit's loading of the system's certificates on demand:
        // they are named here with the file's.
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + trusted);
    }
    *pxConfiguration = configuration;
    return true;
}

QString cxDnsTlsTrust::mxRefusal(const QList<QSslError>& pxErrors, const QString& pxName)
{
    QStringList reasons;
    // One handshake can bring several errors, each with the certificate it concerns, which need
    // not be the server's own.
    for (const QSslError& error : pxErrors) {
        const QSslCertificate certificate = error.certificate();
        QString reason;
        switch (error.error()) {
        case QSslError::CertificateExpired:
            reason = QStringLiteral("the certificate expired on %1").arg(day(certificate.expiryDate()));
            break;
        case QSslError::CertificateNotYetValid:
            reason = QStringLiteral("the certificate is not valid before %1").arg(day(certificate.effectiveDate()));
            break;
        case QSslError::HostNameMismatch:
            reason = QStringLiteral("the certificate names %1, not %2").arg(namesOf(certificate), pxName);
            break;
        // These five all come down to an issuer that could not be traced to a known authority, so
        // they share one wording.
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            reason = certificate.isNull() || issuerOf(certificate).isEmpty()
                         ? QStringLiteral("the certificate's issuer is unknown")
                         : QStringLiteral("the certificate's issuer %1 is unknown").arg(issuerOf(certificate));
            break;
        default:
            reason = error.errorString();
            break;
        }
        // A single missing issuer is often reported as two errors, for instance no local issuer
        // and an unverifiable first certificate. Both give the same text, which is kept once.
        if (!reasons.contains(reason))
            reasons << reason;
    }
    return reasons.join(QStringLiteral("; "));
}
