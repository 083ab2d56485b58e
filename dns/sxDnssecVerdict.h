#pragma once
#include <QString>

// What validation from the trust anchor says of one answer (cxDnssecValidator).
struct sxDnssecVerdict
{
    enum eState { Secure, Insecure, Bogus, Indeterminate };
    eState mState = Indeterminate;
    QString mReason; // the first broken link or why no verdict was reached; empty when Secure

    // "Secure", "Bogus — the RRSIG over ... expired on ..."
    QString mxText() const;
};
