#pragma once
#include <QString>
#include <QStringList>

// A domain's MTA-STS policy file as read (cxMtaStsPolicy::mxRead): its fields, and what breaks
// the grammar or the rules of RFC 8461 3.2.
struct sxMtaStsPolicy
{
    QString mVersion;       // "STSv1" when valid
    QString mMode;          // "enforce", "testing" or "none" when valid
    qint64 mMaxAge = -1;    // seconds; -1 when missing or not a number
    QStringList mMx;        // the mx patterns, in file order ("mail.example.net", "*.example.net")
    bool mCrLf = false;     // a line ends in CRLF (LF alone is as valid)
    QStringList mFaults;    // each with the section it breaks; empty: the policy is valid
};
