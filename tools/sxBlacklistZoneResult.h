#pragma once
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// What one blacklist zone answered for one entry checked: an address of the host, or a name.
struct sxBlacklistZoneResult
{
    enum eOutcome { eOutcome_Listed, eOutcome_NotListed, eOutcome_Offline };
    // Why a zone is offline, or what a result notes beside its outcome.
    enum eCause {
        eCause_None,
        eCause_NoAnswer,        // no usable answer after the retry: time-out, server failure
        eCause_Refused,         // a return code: the zone refuses the resolver
        eCause_RateLimited,     // a return code: the resolver sent too many queries
        eCause_Malformed,       // a return code: the zone could not read the query
        eCause_TestPointCode,   // 127.0.0.1, never a listing
        eCause_Rewritten,       // an answer outside 127.0.0.0/8: the resolver rewrites answers
        eCause_ListsEverything, // the zone lists the RFC 5782 test point it must not list
        eCause_MissesTestPoint  // the zone lacks the RFC 5782 test point it must list
    };

    QString zone;
    QString entry;          // the address in text form, or the name, that was asked for
    eOutcome outcome = eOutcome_Offline;
    eCause cause = eCause_None;
    QString reason;         // plain text (remote text on one line each): meanings, TXT, or why
    quint32 ttl = 0;        // of the first A record of an answer, s
    QStringList answerA;    // every address of the A answer, as received; empty without one
    QStringList answerTxt;  // every TXT record, its strings joined, as received (one line each)
};

// One host's check: its results so far, or all of them.
struct sxBlacklistCheckReport
{
    QString host;          // as the creator passed it: identifies the row
    QStringList addresses; // of a name resolved for the check, IPv4 first; else empty
    QList<sxBlacklistZoneResult> results; // as decided; in the final report by zone, then entry
};

Q_DECLARE_METATYPE(sxBlacklistZoneResult)
Q_DECLARE_METATYPE(sxBlacklistCheckReport)
