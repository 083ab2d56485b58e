#pragma once
#include "tools/sxMtaStsFetch.h"

#include <QCoreApplication>
#include <QString>

// Fetches a domain's MTA-STS policy file as a sending server must (RFC 8461 3.3): over HTTPS
// from mta-sts.<domain>, with a certificate valid for that name, no redirect followed, nothing
// cached, at most kMaxBytes within one time limit. Blocks the calling worker thread
// (cxHttp::mxExchange).
class cxMtaStsFetch
{
    Q_DECLARE_TR_FUNCTIONS(cxMtaStsFetch)

public:
    static constexpr qint64 kMaxBytes = 64 * 1024; // the size senders accept (RFC 8461 3.3)
    static constexpr int kLimitMs = 10000;          // the whole request

    static sxMtaStsFetch mxFetch(const QString& pxDomain, int pxLimitMs = kLimitMs);
    static QString mxUrl(const QString& pxDomain);
};
