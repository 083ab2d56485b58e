#pragma once
#include <QString>
#include <QStringList>

// The EPP status codes (RFC 5731 and ICANN's EPP status names) that change what a user should
// do about a taken domain, found in whois status lines and RDAP status values. Pure.
class cxEppStatus
{
public:
    // The code among pxCodes that matters most, in its EPP spelling: "redemptionPeriod",
    // "pendingDelete", "serverHold" or "clientHold"; empty when none is among them. Letter case,
    // blanks and dashes do not count ("client hold" in RDAP, "PENDING-DELETE").
    static QString mxNotable(const QStringList& pxCodes);

    // The values of a whois answer's status lines ("Domain Status: clientHold https://...",
    // "status: pendingDelete"), each whole and word by word.
    static QStringList mxWhoisCodes(const QString& pxText);
};
