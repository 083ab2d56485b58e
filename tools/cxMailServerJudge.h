#pragma once
#include "tools/sxMailFinding.h"
#include "tools/sxSmtpSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// Judges the SMTP conversations with a domain's mail servers: the SMTP, STARTTLS and
// Certificate checks. Port 25 that no address answers on is taken for a block on the user's
// side, not for the servers' fault. Pure: the time is given.
class cxMailServerJudge
{
    Q_DECLARE_TR_FUNCTIONS(cxMailServerJudge)

public:
    static constexpr int kExpiryWarningDays = 14;

    // pxDaneVouched: the addresses whose certificate a validated TLSA record matches (a
    // self-signed certificate is then fine, RFC 7672 3.1.1).
    static sxMailFindings mxJudge(const QList<sxSmtpSession>& pxSessions, const QDateTime& pxNow,
                                  const QSet<QString>& pxDaneVouched = {});

private:
    static void mxJudgeSession(const sxSmtpSession& pxSession, const QDateTime& pxNow,
                               bool pxDaneVouched, sxMailFindings& pxFindings);
    static void mxJudgeCertificate(const sxSmtpSession& pxSession, const QDateTime& pxNow,
                                   bool pxDaneVouched, sxMailFindings& pxFindings);
};
