#pragma once
#include "http/sxHttpFailure.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSslError>
#include <QString>
#include <QUrl>

// The one result of an HTTP request: what the last answer said, and the failure if any. A failed
// request keeps what its answer had: status, body so far, headers.
struct sxHttpReply
{
    static constexpr int cNoCertificateCheck = -30000; // mCertificateDays when not checked

    sxHttpFailure mFailure;         // mxFailed(): the request failed for the reason it names
    int mStatus = 0;                // HTTP status of the last answer; 0: none came
    QString mReason;                // its reason phrase
    QString mContentType;           // its media type, lower case, without parameters
    QUrl mUrl;                      // the address of the last answer, after any redirects
    QUrl mLocation;                 // a 3xx answer's target, resolved; empty when none
    QByteArray mBody;               // in memory; empty for a download
    qint64 mReceivedBytes = 0;      // of the last attempt's body, the byte past a cap too
    QString mHeaderValues;          // each header's value and a blank, when collected
    QList<QSslError> mTlsErrors;    // why the certificate was refused, if it was
    int mCertificateDays = 0;       // days until the certificate expires, when checked; 0 on failure
    int mTotalMs = -1;              // the last attempt, for an in-memory body; -1 otherwise
    int mFirstByteMs = -1;          // from the last attempt's start to its first meta-data, ms
    double mThroughputKbs = -1.0;   // kilobits per second, in-memory body only

    bool mxFailed() const { return mFailure.mxFailed(); }
    QString mxText() const;         // the body as UTF-8 up to its first zero byte
};

Q_DECLARE_METATYPE(sxHttpReply)
