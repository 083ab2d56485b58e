#pragma once
#include <QString>
#include <QStringList>

// The records of one type at one name, as the mail checks ask for them (cxMailDns).
struct sxMailDnsReply
{
    enum eStatus {
        eStatus_Records,   // the name holds records of the type
        eStatus_NoRecords, // NOERROR without records of the type
        eStatus_NoName,    // NXDOMAIN
        eStatus_Failure    // no usable answer: time-out, SERVFAIL, REFUSED, malformed
    };
    eStatus mStatus = eStatus_Failure;
    QStringList mRecords; // each record's data in presentation form ("10 mx1.example.net.")
    QStringList mLines;   // the answer section as read, CNAME records too ("owner TTL class type data")
    QString mError;       // why there is no answer (eStatus_Failure); empty otherwise

    // A void lookup in the sense of RFC 7208 4.6.4: no records, or no such name.
    bool mxVoid() const { return mStatus == eStatus_NoRecords || mStatus == eStatus_NoName; }
};
