#pragma once
#include "tools/sxMailCheckResult.h"

#include <QCoreApplication>
#include <QString>

// The Mail Check tab's page of one domain: a line per check in the checks' order ("SMTP:
// Problem — why"), the check's further findings beneath it, then the details: the records as
// read, the DNS checks' workings (the SPF tree) and each mail server's conversation and
// certificate chain. Everything the servers sent is escaped; the markup is ours.
class cxMailCheckPage
{
    Q_DECLARE_TR_FUNCTIONS(cxMailCheckPage)

public:
    static QString mxPage(const sxMailCheckResult& pxResult);
    // The Verdict column: "OK", "Warnings", "Problems", or the error.
    static QString mxVerdictCell(const sxMailCheckResult& pxResult);
    // "SMTP: Problem — why", plain, for check pxCheck.
    static QString mxCheckLine(const sxMailFindings& pxFindings, const QString& pxCheck);

private:
    static QString mxSession(const sxSmtpSession& pxSession);
};
