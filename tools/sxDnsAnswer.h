#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What one record type's lookup of a DNS Lookup run found.
struct sxDnsSection
{
    // The columns of the section's table.
    enum eColumns : quint8 {
        eColumns_Value, // host name, value, TTL
        eColumns_Mx,    // host name, preference, value, TTL
        eColumns_Srv    // host name, target, port, priority, weight, TTL
    };

    // Why a lookup failed, as far as the answer tells it.
    enum eFailure : quint8 {
        eFailure_None,
        eFailure_NoName,        // the name does not exist (NXDOMAIN)
        eFailure_Refused,       // the server refused the question (REFUSED)
        eFailure_ServerFailure, // the server could not answer (SERVFAIL)
        eFailure_NoAnswer,      // no answer within the time limit
        eFailure_Other
    };

    QString mType;              // "A", "MX", ...
    QString mError;             // the lookup failed, and why; nothing else is set then
    eFailure mFailure = eFailure_None;
    eColumns mColumns = eColumns_Value;
    QList<QStringList> mRows;   // per record its cells, as the answer gave them
    bool mUnreadableName = false; // the answer held a name the toolkit could not read
};

// The whole answer of a DNS Lookup run for one host.
struct sxDnsAnswer
{
    bool mAddressGiven = false;    // the host is an address: nothing was asked
    QList<sxDnsSection> mSections; // in the order asked
    QStringList mValues;           // the values the Result column lists, in order
};
