#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Final report of one cxRdapQuery.
struct sxRdapResult
{
    enum eOutcome {
        eNoService, // no bootstrap copy names a service for it: RDAP has nothing to say
        eAnswered,  // the registry answered (the registrar's answer, if any, is in the text)
        eNotFound,  // the registry answered 404: no such object
        eFailed     // a service was asked and the request or its answer failed: mError
    };
    eOutcome mOutcome = eNoService;
    QString mServiceUrl; // address asked at the registry
    QString mText;       // answered: the registry's answer as plain text
    QString mRegistrarText; // answered: the registrar's answer or why there is none; empty when
                            // the registry links to no registrar
    QString mError;      // failed: what went wrong, for the row
    QString mExpiration; // domain: the registrar's expiration date, else the registry's
    QStringList mStatuses; // domain: the registry's status values
    QString mUser;       // address, AS: registrant's fn or the object's name
    QString mCountry;    // address, AS: the country code as given
    QString mName;       // address, AS: the object's name
    QStringList mPrefixes; // address: the network's prefixes
    QList<quint32> mOriginAsns; // address: the ASes the registry says originate it
};
