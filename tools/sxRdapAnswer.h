#pragma once
#include <QList>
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
    QString mUser;         // address, AS: the registrant entity's fn, else the object's name
    QString mCountry;      // address, AS: the object's two-letter country code, as given
    QString mName;         // address, AS: the object's "name" ("KB-LAB-NET"); may be empty
    QStringList mPrefixes; // address: the network's prefixes ("198.51.100.0/24"), in their order
    QList<quint32> mOriginAsns; // address: the ASes the registry says originate the network
};
