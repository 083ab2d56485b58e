#pragma once
#include <QString>

// A whois server named by a referral.
struct sxWhoisReferral
{
    QString mHost;       // server name or address; empty when there is no referral
    quint16 mPort = 43;  // TCP port, 43 unless the referral names another
};

// Pure text rules over whois answers: referral and field values and availability. No state,
// no I/O.
class cxWhoisText
{
public:
    // Value of the first "label" (case-insensitive): the text between the colon that follows it
    // and the next colon, split at white space, second field. Null when the label is absent.
    static QString mxFieldValue(const QString& pxText, const QString& pxLabel);

    // Whole value, trimmed, of the first line that starts with "label" (case-insensitive,
    // indentation allowed). Null when no line does.
    static QString mxLineValue(const QString& pxText, const QString& pxLabel);

    // The holder of an address block: orgname, org-name or owner, whichever comes first in the
    // text (the newest answer comes first), else netname, else descr. Null when none occurs.
    static QString mxUser(const QString& pxText);

    // Server named by "whois:", else "ReferralServer:", else a "Whois Server:" line; a value
    // "whois://host[:port]" or "rwhois://host:port" names that host and port, other URLs
    // name none.
    static sxWhoisReferral mxReferral(const QString& pxText);

    // True when the answer is a registry's no-match answer.
    static bool mxIsAvailable(const QString& pxText);

    // A label or code in a form where case, padding (runs of dots, blanks, dashes, underscores)
    // and fill characters do not count: its letters alone, lower case.
    static QString mxFolded(const QString& pxText);

    // True when the answer says that the server no longer serves whois (and holds no record).
    static bool mxSaysDiscontinued(const QString& pxText);
};
