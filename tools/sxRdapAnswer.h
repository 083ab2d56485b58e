#pragma once
#include <QString>
#include <QStringList>

// What one RDAP answer (RFC 9083) says, read by cxRdapJson: the page text and the facts the
// row summary takes from it.
struct sxRdapAnswer
{
    bool mValid = false;   // the answer parsed and is an object of the class asked for
    QString mError;        // why not, when mValid is false; empty otherwise
    QString mText;         // readable plain text, one "key: value" line per field
    QString mExpiration;   // eventDate of the "expiration" event; empty when there is none
    QStringList mStatuses; // domain: the "status" values (RFC 8056 names: "client hold")
    QString mRegistrarUrl; // domain: href of the "related" RDAP link (the registrar's answer)
    QString mUser;         // address: the registrant entity's fn, else the network's name
    QString mCountry;      // address: the network's two-letter country code, as given
};
