#pragma once
#include <QByteArray>
#include <QString>

// What the fetch of a domain's MTA-STS policy file brought (cxMtaStsFetch).
struct sxMtaStsFetch
{
    QString mUrl;         // https://mta-sts.<domain>/.well-known/mta-sts.txt
    QString mError;       // why there is no policy file (plain text); empty when there is one
    int mStatus = 0;      // HTTP status of the answer, 0 when there was none
    QString mContentType; // its media type, lower case, without parameters
    QByteArray mBody;     // the policy file, when mError is empty
    qint64 mMs = 0;       // from the request to the end, ms
};
