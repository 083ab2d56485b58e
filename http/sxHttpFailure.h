#pragma once
#include <QNetworkReply>
#include <QString>

// Why a request ends before its reply does: the code and text it reports, and the cause, by
// which a caller words the failure in its own terms.
struct sxHttpFailure
{
    enum eCause
    {
        eNone,     // nothing went wrong
        eReply,    // the toolkit's error of the reply: connection, TLS, HTTP status
        eTimedOut, // no data within the inactivity limit, or not done within the time limit
        eTooLarge, // the body is (or says it is) larger than its cap
        eRefused,  // an address or a redirect that the request's rules do not allow
        eFile,     // the download file cannot be created or written
        eDigest,   // the download does not match its digest
    };

    QNetworkReply::NetworkError mError = QNetworkReply::NoError; // NoError: nothing went wrong
    QString mText;                                                // the reason, for the user
    eCause mCause = eNone;

    bool mxFailed() const { return mError != QNetworkReply::NoError; }
};
