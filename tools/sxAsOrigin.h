#pragma once
#include <QDate>
#include <QList>
#include <QString>

// One origin record of an address: the ASes that announce a prefix holding it.
struct sxAsOrigin
{
    QList<quint32> mAsns; // origin AS numbers in the answer's order; never empty when read
    QString mPrefix;      // announced prefix in CIDR form ("192.0.2.0/24"); empty when unreadable
    QString mCountry;     // ISO 3166 code, two capital letters; empty when not given
    QString mRegistry;    // allocating registry, lower case ("arin", "ripencc"); empty when not given
    QDate mAllocated;     // allocation date; null when not given
};
