#pragma once
#include "tools/sxMailFinding.h"

#include <QString>
#include <QStringList>

// What SPF made of a domain: check_host()'s result for one sender (RFC 7208 2.6), or, for the
// record's own checks, the walk of every term.
struct sxSpfVerdict
{
    enum eResult {
        eResult_None,
        eResult_Neutral,
        eResult_Pass,
        eResult_Fail,
        eResult_SoftFail,
        eResult_TempError,
        eResult_PermError
    };
    eResult mResult = eResult_None;
    QString mReason;      // why, with the RFC section it rests on
    QString mExplanation; // a fail's exp= text, expanded; empty without one
    QString mRecord;      // the domain's SPF record as read, joined
    int mLookups = 0;     // DNS-querying terms evaluated (4.6.4)
    int mVoidLookups = 0; // of them, those that found nothing
    QStringList mTree;    // every term walked, indented by include depth, with its lookups
    sxMailFindings mFindings; // the record's checks (walk of every term only)

    static QString mxResultName(eResult pxResult)
    {
        static const char* const names[] = {"none",     "neutral",   "pass",     "fail",
                                            "softfail", "temperror", "permerror"};
        return QString::fromLatin1(names[pxResult]);
    }
};
