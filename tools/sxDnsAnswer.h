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

    QString mType;              // "A", "MX", ...
    QString mError;             // the lookup failed, and why; nothing else is set then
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
