#pragma once
#include <QList>
#include <QMetaType>
#include <QString>

#include "tools/sxAsName.h"
#include "tools/sxAsOrigin.h"

// Who owns one address, as far as the origin service has told so far.
struct sxAsHop
{
    enum eState : quint8 {
        eState_Asking,        // the question is under way
        eState_Found,         // mOrigins holds at least one record
        eState_NotAnnounced,  // the service knows no origin for the address (no such name, no TXT)
        eState_TimedOut,      // the service did not answer within the time limit
        eState_Failed         // the service answered with an error: mError
    };

    eState mState = eState_Asking;
    QString mAddress;         // the address asked, in its plain text form
    QString mSpecialLabel;    // its special-purpose block's label ("private (RFC 1918)"); may be empty
    QList<sxAsOrigin> mOrigins; // eState_Found: the origin records in the answer's order
    QList<sxAsName> mNames;   // eState_Found: one per distinct origin AS, in first-seen order;
                              // a name the service did not give has mFound false
    QString mError;           // eState_Failed: why, in the resolver's words

    // The distinct origin AS numbers of every record, in first-seen order.
    QList<quint32> mxAsns() const
    {
        QList<quint32> tAsns;
        for (const sxAsOrigin& tOrigin : mOrigins)
            for (quint32 tAsn : tOrigin.mAsns)
                if (!tAsns.contains(tAsn))
                    tAsns << tAsn;
        return tAsns;
    }
};
Q_DECLARE_METATYPE(sxAsHop)
