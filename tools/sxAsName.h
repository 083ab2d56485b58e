#pragma once
#include <QDate>
#include <QString>

// What an origin service knows of one AS.
struct sxAsName
{
    quint32 mAsn = 0;  // the AS number the record is about
    bool mFound = false; // a record for the AS asked was read; else the rest is empty
    QString mCountry;  // ISO 3166 code, two capital letters; empty when not given
    QString mRegistry; // allocating registry, lower case; empty when not given
    QDate mAllocated;  // allocation date; null when not given
    QString mName;     // as the service spells it, on one line; may hold markup: escape it
};
