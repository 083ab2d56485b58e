/*
 * Judges recorded SMTP sessions and turns them into SMTP, STARTTLS and Certificate findings; it
 * opens no connection itself. mxJudge first looks at the sessions together, to tell a blocked port
 * from a silent server, and then passes them one by one to mxJudgeSession. That goes through the
 * stages in order, connection, greeting, EHLO, STARTTLS, and stops where a later stage would have
 * nothing to go on. An encrypted session ends in mxJudgeCertificate. Findings are appended to one
 * shared list, in session order.
 */
#include "tools/cxMailServerJudge.h"

#include "tools/cxMailFindings.h"
#include "tools/cxSmtpProbe.h"

#include <QSslError>

namespace {
// These must match the names in cxMailFindings::mxChecks letter for letter, as mxOfCheck compares
// topics with them.
const QString kSmtp = QStringLiteral("SMTP");
const QString kStartTls = QStringLiteral("STARTTLS");
const QString kCertificate = QStringLiteral("Certificate");

// "mx1.example.net 192.0.2.25"
QString serverName(const sxSmtpSession& pxSession)
{
    return pxSession.mHost + QLatin1Char(' ') + pxSession.mAddress;
}

// The name a reply line gives after its code ("220 mx.example.net ESMTP" → mx.example.net).
QString replyName(const QStringList& pxLines)
{
    // Skips the three digits and the character after them, so "250-mx.example.net" works like "250
    // mx.example.net". A bare "220" gives an empty name.
    return pxLines.isEmpty() ? QString() : pxLines.first().mid(4).section(QLatin1Char(' '), 0, 0);
}
} // namespace

sxMailFindings cxMailServerJudge::mxJudge(const QList<sxSmtpSession>& pxSessions, const QDateTime& pxNow,
                                          const QSet<QString>& pxDaneVouched)
{
    sxMailFindings tFindings;
    // Anything but a timeout counts as an answer here, a refusal or a missing route too.
    bool tAnyAnswered = false;
    for (const sxSmtpSession& tSession : pxSessions)
        if (tSession.mReach != sxSmtpSession::eReach_TimedOut)
            tAnyAnswered = true;
    // When all sessions timed out, one Info finding stands for them all. Info carries no
    // judgement, so the domain is not blamed for what may be the local network. An empty list
    // skips this and yields no findings.
    if (!pxSessions.isEmpty() && !tAnyAnswered) {
        tFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Info,
                                            tr("port 25 could not be reached from here: your network "
                                               "may block outgoing port 25 (no answer from %1 within %2 s)")
                                                .arg(pxSessions.size() == 1 ? serverName(pxSessions.first())
                                                                            : tr("any of %1 addresses").arg(pxSessions.size()))
                                                .arg(cxSmtpProbe::kLimitMs / 1000));
        return tFindings;
    }
    // DANE is looked up by address and not by host name, so two addresses of one host can be
    // judged differently.
    for (const sxSmtpSession& tSession : pxSessions)
        mxJudgeSession(tSession, pxNow, pxDaneVouched.contains(tSession.mAddress), tFindings);
    return tFindings;
}

void cxMailServerJudge::mxJudgeSession(const sxSmtpSession& pxSession, const QDateTime& pxNow,
                                       bool pxDaneVouched, sxMailFindings& pxFindings)
{
    const QString tServer = serverName(pxSession);
    // Each outcome but eReach_Talked gives one finding and returns, since there is no dialogue to
    // judge. A refusal is a Problem, while a missing route or a timeout is a Warning.
    switch (pxSession.mReach) {
    case sxSmtpSession::eReach_Refused:
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Problem,
                                             tr("%1 refused the connection on port 25 (RFC 5321 2.1)").arg(tServer));
        return;
    case sxSmtpSession::eReach_Unreachable:
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Warning,
                                             tr("%1 could not be reached: no route to it from here").arg(tServer));
        return;
    // Reached only when some other session did not time out; otherwise mxJudge has returned
    // before.
    case sxSmtpSession::eReach_TimedOut:
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Warning,
                                             tr("%1 did not answer on port 25 within %2 s, while other "
                                                "mail servers of the domain did").arg(tServer).arg(cxSmtpProbe::kLimitMs / 1000));
        return;
    case sxSmtpSession::eReach_Talked:
        break;
    }
    // The first line of the reply decides: a greeting that starts with 554 is not a greeting in
    // this sense.
    const bool tGreeted = !pxSession.mGreeting.isEmpty() && pxSession.mGreeting.first().startsWith(QLatin1String("220"));
    const bool tEhlo = !pxSession.mEhlo.isEmpty() && pxSession.mEhlo.first().startsWith(QLatin1String("250"));
    // The cut-off is tested first because it also explains a missing greeting or EHLO reply, which
    // would otherwise be reported as wrong. Once encryption was reached, a cut-off no longer
    // counts against SMTP.
    if (!pxSession.mCutOff.isEmpty() && !pxSession.mEncrypted)
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Problem,
                                             tr("%1 was cut off: %2").arg(tServer, pxSession.mCutOff));
    else if (!tGreeted)
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Problem,
                                             tr("%1 greets with \"%2\" instead of 220 (RFC 5321 4.2)")
                                                 .arg(tServer, pxSession.mGreeting.value(0)));
    else if (!tEhlo)
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Problem,
                                             tr("%1 answers EHLO with \"%2\" instead of 250 (RFC 5321 4.1.1.1)")
                                                 .arg(tServer, pxSession.mEhlo.value(0)));
    else
        pxFindings << cxMailFindings::mxMake(kSmtp, sxMailFinding::eLevel_Ok,
                                             tr("%1 greets as %2 and answers EHLO as %3 (RFC 5321 4.2)")
                                                 .arg(tServer, replyName(pxSession.mGreeting), replyName(pxSession.mEhlo)));
    // Without a good EHLO reply it is unknown what the server offers, and going on could wrongly
    // report STARTTLS as missing. A session cut off after EHLO does go on, so it can also get a
    // STARTTLS finding.
    if (!tGreeted || !tEhlo)
        return;
    // Returning here leaves the server without a Certificate finding, as no certificate was seen.
    if (!pxSession.mStartTlsOffered) {
        pxFindings << cxMailFindings::mxMake(kStartTls, sxMailFinding::eLevel_Problem,
                                             tr("%1 does not offer STARTTLS: mail to it travels unencrypted "
                                                "(RFC 3207)").arg(tServer));
        return;
    }
    // The TLS error is the more precise reason; the cut-off text serves where there is none.
    if (!pxSession.mEncrypted) {
        pxFindings << cxMailFindings::mxMake(kStartTls, sxMailFinding::eLevel_Problem,
                                             tr("%1 offers STARTTLS, but the handshake failed: %2 (RFC 3207 4)")
                                                 .arg(tServer, pxSession.mTlsError.isEmpty() ? pxSession.mCutOff
                                                                                              : pxSession.mTlsError));
        return;
    }
    // An old protocol is a Warning and does not end the judgement: the certificate is still
    // examined below.
    const bool tOld = pxSession.mProtocol == QLatin1String("TLS 1.0") || pxSession.mProtocol == QLatin1String("TLS 1.1");
    pxFindings << cxMailFindings::mxMake(
        kStartTls, tOld ? sxMailFinding::eLevel_Warning : sxMailFinding::eLevel_Ok,
        tOld ? tr("%1 speaks %2 only, which is deprecated (RFC 8996): %3").arg(tServer, pxSession.mProtocol, pxSession.mCipher)
             : tr("%1: %2, %3 (RFC 3207)").arg(tServer, pxSession.mProtocol, pxSession.mCipher));
    mxJudgeCertificate(pxSession, pxNow, pxDaneVouched, pxFindings);
}

// Collects the Problems first, and several can apply to one certificate, such as expired and
// wrongly named. tJudged records that at least one was found; only without any does the
// certificate get its closing Warning or Ok. DANE lifts the errors about who signed the
// certificate, not those about its dates or its name.
void cxMailServerJudge::mxJudgeCertificate(const sxSmtpSession& pxSession, const QDateTime& pxNow,
                                           bool pxDaneVouched, sxMailFindings& pxFindings)
{
    const QString tServer = serverName(pxSession);
    if (pxSession.mChain.isEmpty()) {
        pxFindings << cxMailFindings::mxMake(kCertificate, sxMailFinding::eLevel_Problem,
                                             tr("%1 presented no certificate").arg(tServer));
        return;
    }
    // The chain starts with the server's own certificate, and the check above makes sure that
    // there is one.
    const QSslCertificate& tLeaf = pxSession.mChain.first();
    const QDateTime tExpiry = tLeaf.expiryDate();
    // Whole days, rounded toward zero: 36 hours ahead gives 1, and 36 hours past gives -1, shown
    // below as 1 day ago.
    const qint64 tDaysLeft = pxNow.secsTo(tExpiry) / 86400;
    const QString tExpiryText = tExpiry.toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    const auto tProblem = [&](const QString& pxText) {
        pxFindings << cxMailFindings::mxMake(kCertificate, sxMailFinding::eLevel_Problem,
                                             tServer + QStringLiteral(": ") + pxText);
    };
    const QList<QSslError::SslError>& tErrors = pxSession.mErrors;
    bool tJudged = false;
    // Either sign is enough: the error noted during the handshake, or the expiry date compared
    // with pxNow.
    if (tErrors.contains(QSslError::CertificateExpired) || tExpiry < pxNow) {
        tProblem(tr("the certificate expired on %1, %2 days ago").arg(tExpiryText).arg(-tDaysLeft));
        tJudged = true;
    }
    if (tErrors.contains(QSslError::HostNameMismatch)) {
        // The common name is shown only if the certificate lists no DNS names of its own.
        QStringList tNames = tLeaf.subjectAlternativeNames().values(QSsl::DnsEntry);
        if (tNames.isEmpty())
            tNames = tLeaf.subjectInfo(QSslCertificate::CommonName);
        tProblem(tr("the certificate does not name %1; it names %2 (RFC 6125 6.4)")
                     .arg(pxSession.mHost, tNames.join(QStringLiteral(", "))));
        tJudged = true;
    }
    // A leaf signed by itself, or a chain that ends in a root the server sends along but the
    // system does not trust: OpenSSL names both "self-signed", a user must not read one as the other.
    if (!pxDaneVouched && tErrors.contains(QSslError::SelfSignedCertificate)) {
        // A server that DANE vouches for passes both branches, and the loop below skips both
        // codes, so being self-signed is no Problem for it.
        tProblem(tr("the certificate is self-signed, and no DANE record vouches for it (RFC 7672 3.1)"));
        tJudged = true;
    } else if (!pxDaneVouched && tErrors.contains(QSslError::SelfSignedCertificateInChain)) {
        // The last certificate of the chain is the root the server sent along, so its name tells
        // the user which one is not trusted.
        tProblem(tr("the chain ends in %1, a root this system does not trust, and no DANE record vouches "
                    "for it (RFC 5280 6.1)")
                     .arg(pxSession.mChain.last().subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", "))));
        tJudged = true;
    }
    // Reports what the tests above have not covered. The four codes they handle are skipped here,
    // or the same fault would be listed twice.
    for (const QSslError::SslError tError : tErrors) {
        if (tError == QSslError::CertificateExpired || tError == QSslError::HostNameMismatch
            || tError == QSslError::SelfSignedCertificate || tError == QSslError::SelfSignedCertificateInChain)
            continue;
        // These say that no trusted issuer was found, which a matching TLSA record makes up for.
        // Other errors stay Problems even with DANE.
        if (pxDaneVouched && (tError == QSslError::UnableToGetLocalIssuerCertificate
                              || tError == QSslError::UnableToVerifyFirstCertificate
                              || tError == QSslError::CertificateUntrusted))
            continue;
        tProblem(tr("the chain does not verify: %1").arg(QSslError(tError).errorString()));
        tJudged = true;
    }
    // A certificate with a Problem gets no Ok or expiry Warning beside it.
    if (tJudged)
        return;
    const QString tIssuer = tLeaf.issuerInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
    // The limit itself still warns. Expired certificates have returned above, so the count is not
    // negative here; with five hours left it shows 0 days.
    if (tDaysLeft <= kExpiryWarningDays) {
        pxFindings << cxMailFindings::mxMake(kCertificate, sxMailFinding::eLevel_Warning,
                                             tr("%1: the certificate expires in %2 days, on %3").arg(tServer).arg(tDaysLeft).arg(tExpiryText));
        return;
    }
    // Errors other than the signer ones lifted by DANE have set tJudged and returned, so a list
    // that is not empty means that trust rests on DANE alone.
    const bool tUntrusted = !tErrors.isEmpty(); // what remains is what DANE vouches for
    // One chain of arg calls fills whichever text is chosen, so both must keep the same five
    // markers in the same meaning.
    pxFindings << cxMailFindings::mxMake(kCertificate, sxMailFinding::eLevel_Ok,
                                         (tUntrusted ? tr("%1: valid for %2 by DANE, issued by %3, which the system does not "
                                                          "trust but a validated TLSA record vouches for (RFC 7672 3.1), "
                                                          "%4 days left (until %5)")
                                                     : tr("%1: valid for %2, issued by %3, %4 days left (until %5)"))
                                             .arg(tServer, pxSession.mHost, tIssuer)
                                             .arg(tDaysLeft)
                                             .arg(tExpiryText));
}
