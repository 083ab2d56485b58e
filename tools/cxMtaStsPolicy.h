#pragma once
#include "tools/sxMtaStsPolicy.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads the two texts of MTA-STS (RFC 8461): the TXT record at _mta-sts.<domain> (3.1) and the
// policy file (3.2), whose lines end in CRLF or LF alone, and matches an MX host against the
// policy's patterns (4.1). Pure functions.
class cxMtaStsPolicy
{
    Q_DECLARE_TR_FUNCTIONS(cxMtaStsPolicy)

public:
    static constexpr int kMaxMaxAge = 31557600; // a year, the largest max_age (3.2)

    // Whether a TXT text announces MTA-STS: it starts with "v=STSv1" followed by the
    // separator (3.1); others are no MTA-STS record at all.
    static bool mxIsStsRecord(const QString& pxText);
    // What is wrong with such a record ("the id ... (RFC 8461 3.1)"); empty when it is valid.
    static QString mxRecordFault(const QString& pxText);
    // The record's id, empty when it has none.
    static QString mxRecordId(const QString& pxText);

    static sxMtaStsPolicy mxRead(const QByteArray& pxBody);
    // pxHost (with or without a final dot) matches pxPattern: the same name, or "*." and a name
    // under which pxHost is exactly one label deeper; case does not count.
    static bool mxCovers(const QString& pxPattern, const QString& pxHost);
    // A pattern as the grammar has it: labels of letters, digits, "_" and "-", "*." at most
    // as the first label.
    static bool mxValidPattern(const QString& pxPattern);
};
