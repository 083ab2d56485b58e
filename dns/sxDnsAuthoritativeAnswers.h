#pragma once
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnssecVerdict.h"

#include <QList>
#include <QString>
#include <QStringList>

// What every authoritative server of a name's zone answered (cxDnsAuthoritative): the zone
// and its NS set as the system's resolver gives them, then each server's own answers.
struct sxDnsAuthoritativeAnswers
{
    struct sxServer
    {
        QString mName;                     // the NS record's name, without the final dot
        QString mAddress;                  // one of its addresses
        sxDnsServerAnswer mSoa;            // the zone's SOA, asked of this server
        sxDnsServerAnswer mNs;             // the zone's NS set, asked of this server
        QList<sxDnsServerAnswer> mAnswers; // one per type asked, in the order asked
        QList<sxDnssecVerdict> mVerdicts;  // beside mAnswers when validation was asked for
    };
    QString mZone;           // the zone's name with its final dot; empty when not found
    QString mError;          // why no server could be asked; empty otherwise
    QStringList mTypes;      // the record types asked
    QList<sxServer> mServers; // in the order of their names, then addresses
};
