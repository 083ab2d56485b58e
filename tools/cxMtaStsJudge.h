#pragma once
#include "tools/sxMailFinding.h"
#include "tools/sxMtaStsFetch.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Judges a domain's MTA-STS (RFC 8461): its TXT record at _mta-sts.<domain>, the policy file
// the record announces and whether the policy's mx patterns cover every MX host. Without a
// record the domain has no policy (Not checked); a record without a policy file is a Problem.
// Pure.
class cxMtaStsJudge
{
    Q_DECLARE_TR_FUNCTIONS(cxMtaStsJudge)

public:
    static constexpr qint64 kShortMaxAge = 86400; // below a day a sender's copy lapses too soon

    // The texts of the TXT records at _mta-sts.<domain> (each record's strings joined) that
    // announce MTA-STS; the policy file is fetched when there is one.
    static QStringList mxStsRecords(const QStringList& pxTexts);
    // pxDnsFailure: why the TXT records could not be read, empty when they were. pxFetch: the
    // policy file's fetch, when mxStsRecords found a record. pxMxHosts: the MX host names
    // (the domain itself for the implicit MX; none for a null MX).
    static sxMailFindings mxJudge(const QString& pxDomain, const QStringList& pxTexts, const QString& pxDnsFailure,
                                  const sxMtaStsFetch& pxFetch, const QStringList& pxMxHosts);
};
