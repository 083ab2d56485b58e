#pragma once
#include "dns/sxDnsQuestion.h"

#include <QString>
#include <QStringList>

// What one server answered to one question (cxDnsClient, read by cxDnsAnswerReader): the
// header as dig prints it and every record in its presentation form.
struct sxDnsServerAnswer
{
    QString mServerName;       // the server as named in the question
    QString mServerAddress;    // the address asked, "ADDRESS" or "ADDRESS#PORT" off port 53;
                               // Https: the address the server's host name led to
    QString mError;            // why there is no answer (time-out, malformed); empty otherwise
    QString mRcode;            // response code's name as dig prints it ("NOERROR", "NXDOMAIN")
    QStringList mFlags;        // set header flags, lower case, in dig's order ("qr", "aa", "rd")
    int mEdnsVersion = -1;     // EDNS version of the answer's OPT record; -1 without one
    int mEdnsUdpSize = 0;      // UDP payload size the server announced, bytes; 0 without OPT
    QStringList mExtendedErrors; // RFC 8914 errors, "CODE (Name)" and ": text" when given
    QStringList mAnswer;       // answer section, one record a line in presentation form
    QStringList mAuthority;    // authority section, the same way
    qint64 mTimeMs = 0;        // from sending the question to reading the answer, ms
    bool mOverTcp = false;     // answered over TCP (the UDP answer was truncated)
    sxDnsQuestion::eTransport mTransport = sxDnsQuestion::Plain; // as asked
    int mSize = 0;             // answer's size on the wire, bytes
};
