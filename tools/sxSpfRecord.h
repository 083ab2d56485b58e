#pragma once
#include <QHostAddress>
#include <QString>
#include <QVector>

// One term of an SPF record (RFC 7208 4.6.1): a mechanism with its qualifier, or a modifier.
struct sxSpfTerm
{
    enum eKind {
        eKind_All,
        eKind_Include,
        eKind_A,
        eKind_Mx,
        eKind_Ptr,
        eKind_Ip4,
        eKind_Ip6,
        eKind_Exists,
        eKind_Redirect, // modifier
        eKind_Exp,      // modifier
        eKind_Unknown   // a modifier of another name: ignored (6)
    };
    eKind mKind = eKind_Unknown;
    QChar mQualifier = QLatin1Char('+'); // "+", "-", "~" or "?"
    QString mText;        // the term as written
    QString mDomainSpec;  // a, mx, ptr, include, exists, redirect, exp; empty: the current domain
    QHostAddress mNetwork; // ip4, ip6
    int mCidr4 = 32;      // prefix length for IPv4 addresses (ip4, a, mx)
    int mCidr6 = 128;     // prefix length for IPv6 addresses (ip6, a, mx)

    // Whether the term makes a DNS query that counts against the limit of 10 (4.6.4).
    bool mxCountsLookup() const
    {
        return mKind == eKind_Include || mKind == eKind_A || mKind == eKind_Mx || mKind == eKind_Ptr
               || mKind == eKind_Exists || mKind == eKind_Redirect;
    }
};

// An SPF record as read: its terms, or why it is not valid (a permerror).
struct sxSpfRecord
{
    QVector<sxSpfTerm> mTerms;
    QString mError;      // the first fault, naming its term; empty when the record is valid
    int mRedirect = -1;  // index of the redirect modifier, -1 without
    int mExp = -1;       // index of the exp modifier, -1 without
};
