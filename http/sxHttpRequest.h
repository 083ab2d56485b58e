#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

// What one HTTP request asks and the rules it runs under. Only http and https addresses are
// fetched, and a redirect never leaves https for http, whatever the policy.
struct sxHttpRequest
{
    enum eMethod
    {
        eGet,
        eHead,
        ePost,
    };
    enum eRedirects
    {
        eNoRedirect, // a 3xx answer is the reply, with its target in sxHttpReply::mLocation
        eSameOrigin, // followed while scheme, host and port stay those of the first address
        eLimited,    // followed anywhere, up to mMaxRedirects
    };

    eMethod mMethod = eGet;
    QUrl mUrl;
    QByteArray mBody;                           // POST only
    QByteArray mContentType;                    // of the body
    QList<QPair<QByteArray, QByteArray>> mHeaders; // further request headers, sent as they stand
    eRedirects mRedirects = eLimited;
    int mMaxRedirects = 10;                     // the next one fails the request
    qint64 mSizeLimitBytes = -1;                // of the body (a download's, when it announces no
                                                // size); -1: the client's own for the mode
    // False: a body is read up to its cap whatever its reply announces, so that a caller counting
    // what is read (a run's budget) sees it counted.
    bool mRefuseAnnouncedOverLimit = true;
    int mTimeLimitMs = -1;                      // whole request, retries and redirects included;
                                                // -1: the client's own for the mode
    int mIdleLimitMs = 0;                       // an attempt that receives nothing this long
                                                // fails ("Connection timeout"); 0: none
    int mRetries = 0;                           // immediate further attempts after a failure
    // Trust and TLS settings; none: the system's. Optional, as any configuration made sets up
    // the TLS library, which a plain http request never needs.
    std::optional<QSslConfiguration> mTls;
    // Connected to instead of a look-up of the address's host, which the certificate and the
    // Host header still name; a redirect to another host is looked up as usual.
    QString mConnectAddress;
    bool mHttp2 = false;                        // HTTP/2 where the server offers it
    QString mDownloadPath;                      // non-empty: the body goes into this file
    QByteArray mExpectedSha256;                 // a download's digest, hex; empty: not checked
    QString mUser;                              // offered on an authentication challenge
    QString mPassword;
    bool mCollectHeaders = false;               // sxHttpReply::mHeaderValues
    bool mCheckCertificate = false;             // sxHttpReply::mCertificateDays
    bool mHighPriority = false;
};
