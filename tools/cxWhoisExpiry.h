#pragma once
#include <QDate>
#include <QString>

// The expiration date an answer gives, as the registry wrote it and as a date.
struct sxWhoisExpiry
{
    QString mText; // the value as the answer wrote it, trimmed; empty when there is none
    QDate mDate;   // the date it names (UTC when it gives a time and zone); invalid when unread
};

// Finds the expiration date of a domain in whois answers, in the registries' own forms: the
// ICANN labels of registries and registrars, the ccTLD registries' labels (padded with dots or
// blanks, in their own language, in brackets) and sentences such as "Record expires on ...".
// Pure: no state, no I/O.
class cxWhoisExpiry
{
public:
    // The registrar's date first, else the first expiry line whose value reads as a date;
    // empty when none does. Renewal, option and other dates that are not the expiry are left.
    static sxWhoisExpiry mxFind(const QString& pxText);

    // The date at the start of pxValue in the forms registries use: 2026-05-18[T12:00:00Z],
    // 2026/05/18, 2026.05.18, "2026. 05. 18.", 20260518, 18.05.2026, 18-05-2026, 18/05/2026,
    // 18-May-2026, "18 May 2026", "May 18 2026", "May 18, 2026", 2026-May-18 and the C form
    // "Sat Mar 28 23:59:00 2026". Invalid when it is none of them or no such day exists.
    static QDate mxReadDate(const QString& pxValue);
};
