#pragma once
#include "dns/sxDnsAuthoritativeAnswers.h"

#include <QStringList>

// What the authoritative servers of a zone disagree on: the SOA serial (RFC 1982), the NS set
// and each answer set, each server against the first one that answered. Records are compared
// without their TTLs and signatures; a server that failed is left out of the comparison.
class cxDnsServerComparison
{
public:
    static QStringList mxDifferences(const sxDnsAuthoritativeAnswers& pxAnswers);
    // The serial of a SOA record in presentation form; false when pxRecord is none.
    static bool mxSerial(const QString& pxRecord, quint32* pxSerial);
};
