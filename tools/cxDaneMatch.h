#pragma once
#include "tools/sxMailFinding.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

// DANE for SMTP (RFC 7672): TLSA records read from their presentation form ("3 1 1 HEX") and
// matched against the chain a mail server presented, by usage, selector and matching type
// (RFC 6698 2.1), and the DANE check's findings for one server. Pure.
class cxDaneMatch
{
    Q_DECLARE_TR_FUNCTIONS(cxDaneMatch)

public:
    struct sxTlsa
    {
        bool mValid = false; // four fields, numbers in range, the data in hex
        int mUsage = -1;     // 0 PKIX-TA, 1 PKIX-EE, 2 DANE-TA, 3 DANE-EE
        int mSelector = -1;  // 0 the whole certificate, 1 its SubjectPublicKeyInfo
        int mMatching = -1;  // 0 exact, 1 SHA-256, 2 SHA-512
        QByteArray mData;    // the association data, as bytes
        QString mText;       // as read
    };

    static sxTlsa mxRead(const QString& pxRdata);
    // The DER SubjectPublicKeyInfo of a DER certificate; empty when it cannot be read.
    static QByteArray mxSubjectPublicKeyInfo(const QByteArray& pxCertificate);
    // Whether pxRecord's data is that of pxCertificate by the record's selector and matching
    // type; false for a selector or matching type the RFC does not define.
    static bool mxAssociates(const sxTlsa& pxRecord, const QSslCertificate& pxCertificate);
    // Whether a DANE-EE (3) or DANE-TA (2) record matches the chain, its server's certificate
    // first: DANE-EE the server's own, DANE-TA a certificate above it that issued the next one
    // down by name (RFC 7672 3.1.1, 3.1.2).
    static bool mxMatches(const sxTlsa& pxRecord, const QList<QSslCertificate>& pxChain);
    // The DANE findings of one server (pxServer "mx1.example.net 192.0.2.25") from the
    // validated TLSA records of its host: a usable record that matches is OK, none matching a
    // Problem, PKIX usages (0, 1) only a Warning (RFC 7672 3.1.3). pxEncrypted: STARTTLS
    // succeeded and pxChain is what the server presented. pxVouched is set where a DANE record
    // matched.
    static sxMailFindings mxJudge(const QString& pxServer, const QStringList& pxTlsaRdata, bool pxEncrypted,
                                  const QList<QSslCertificate>& pxChain, bool* pxVouched);
};
