#pragma once
#include "tools/cxWhoisExpiry.h"

#include <QString>

// Final report of one cxWhois query: what was asked, the answers as text and the facts of the
// row summary. The window makes the page and the cells from it.
struct sxWhoisResult
{
    enum eNotice {       // our own message above the answers
        eNoNotice,
        eUnresolvable,   // IP Whois: the name has no address
        eNoPtrName,      // Domain Whois of an address without a PTR name: asked as an address
        eNotADomain,     // Domain Whois of an address whose PTR name no registry knows
        eInvalidRequest  // the root server named no registry
    };
    enum eFailure {          // why the answers end early, shown below them
        eNoFailure,
        eServerNotFound,     // the name of mFailedServer does not resolve
        eConnectionRefused,  // mFailedServer refused the connection
        eNoConnection,       // no connection to mFailedServer within mWaitedMs
        eAnswerUnfinished,   // mFailedServer did not end its answer within mWaitedMs
        eSocketError,        // any other failure to reach mFailedServer: mSocketError
        eRunLimit            // the run's answers reached their byte limit
    };
    enum eState {        // Domain Whois: the Status column
        eNoAnswer,       // "?"
        eTaken,
        eAvailable,
        eRdapFailed      // the RDAP look-up failed: mRdapError
    };

    bool mDomainMode = true;       // Domain Whois (true) or IP Whois
    QString mQuery;                // what the servers were asked: the entry, its name or address
    QString mEntry;                // the entry as typed when the query replaced it, else empty
    eNotice mNotice = eNoNotice;
    QString mText;                 // the answers shown on the page, plain text
    QString mRdapUrl;              // the RDAP address asked when whois gave no answer, else empty
    eFailure mFailure = eNoFailure;
    QString mFailedServer;         // the server a network failure happened at (host name or address)
    quint16 mFailedPort = 0;       // its port
    qint32 mWaitedMs = 0;          // eNoConnection, eAnswerUnfinished: how long the query waited, ms
    QString mSocketError;          // eSocketError: the system's words
    QString mRdapError;            // what went wrong with RDAP, for the row
    eState mState = eNoAnswer;     // Domain Whois
    sxWhoisExpiry mExpiry;         // Domain Whois: the expiration date
    QString mEppStatus;            // Domain Whois: the EPP status that matters (cxEppStatus), or empty
    QString mUser;                 // IP Whois: the holder
    QString mRegistryStatus;       // IP Whois: "status:" of the root server, for a row without holder
    QString mCountryCode;          // IP Whois: two-letter code as given; null when none is given
};
