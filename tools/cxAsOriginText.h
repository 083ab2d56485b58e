#pragma once
#include <QByteArray>
#include <QList>

#include "tools/sxAsName.h"
#include "tools/sxAsOrigin.h"

// Reads the TXT answers of an origin service: "ASN [ASN...] | prefix | CC | registry | date"
// for an address and "ASN | CC | registry | date | name" for an AS. Each record is given as its
// strings, which are joined as they stand. Fields are trimmed; extra fields are ignored, a
// missing or unreadable field stays empty. Pure.
class cxAsOriginText
{
public:
    // Every record that names at least one origin AS, in the answer's order.
    static QList<sxAsOrigin> mxOrigins(const QList<QList<QByteArray>>& pxRecords);

    // The first record about pxAsn; mFound is false when there is none.
    static sxAsName mxName(const QList<QList<QByteArray>>& pxRecords, quint32 pxAsn);

    // A two-letter country code in capitals; empty for anything else.
    static QString mxCountry(const QString& pxText);
};
