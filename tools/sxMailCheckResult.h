#pragma once
#include "tools/sxMailDetail.h"
#include "tools/sxMailFinding.h"
#include "tools/sxSmtpSession.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything a mail check found for one domain: the findings, each under the name of its check
// ("MX", "SMTP", ...), the records as read, the DNS checks' workings and each mail server's
// conversation. The page and the row are made from it in the window.
struct sxMailCheckResult
{
    QString mDomain;           // as the user typed it
    QString mError;            // the domain could not be checked at all, and why; empty otherwise
    sxMailFindings mFindings;  // in the order found
    QStringList mNotes;        // lines of their own below the checks' ("SPF result: pass — why")
    QStringList mRecords;      // the DNS records read, in presentation form, in asking order
    QList<sxSmtpSession> mSessions; // in preference order
    QList<sxMailDetail> mDetails;   // the DNS checks' workings (the SPF tree), in the checks' order
};
