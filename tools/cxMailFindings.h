#pragma once
#include "tools/sxMailFinding.h"

#include <QString>
#include <QStringList>

// What a domain's findings add up to: the checks in the order the page lists them, each
// check's verdict, the domain's verdict and count. A finding belongs to the check its topic
// names ("SMTP", or "SMTP mx1.example.net"). A check whose findings are all Info was looked
// at without a judgement ("Not checked" and why); one without findings was not looked at.
class cxMailFindings
{
public:
    enum eVerdict { eVerdict_Ok, eVerdict_Warning, eVerdict_Problem, eVerdict_NotChecked };

    // MX, Addresses, Reverse DNS, SMTP, STARTTLS, Certificate, DANE, SPF, DMARC, MTA-STS,
    // TLS-RPT, DKIM, Blacklists.
    static const QStringList& mxChecks();
    static sxMailFinding mxMake(const QString& pxTopic, sxMailFinding::eLevel pxLevel, const QString& pxText);
    // The findings of check pxCheck, in order.
    static sxMailFindings mxOfCheck(const sxMailFindings& pxFindings, const QString& pxCheck);
    static eVerdict mxVerdict(const sxMailFindings& pxOfCheck);
    // The worst of all: Problem, Warning, else OK.
    static eVerdict mxOverall(const sxMailFindings& pxFindings);
    // Problem and Warning findings.
    static int mxCount(const sxMailFindings& pxFindings);
    // "OK", "Warning", "Problem", "Not checked".
    static QString mxVerdictText(eVerdict pxVerdict);
};
