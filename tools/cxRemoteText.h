#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Text that a server sent as bytes (whois answers, DNS TXT strings), decoded for the page.
class cxRemoteText
{
public:
    // UTF-8 over the whole byte count: a NUL byte does not end the text but shows as U+FFFD,
    // like any byte that is not valid UTF-8.
    static QString mxDecode(const QByteArray& pxBytes);
    // A DNS TXT record as one text: its character-strings joined without blanks, as SPF and
    // DKIM read a long record (RFC 7208 3.3, RFC 6376 3.6.2.2), then decoded as a whole (a
    // character may be split between two strings).
    static QString mxTxtRecord(const QList<QByteArray>& pxStrings);
    // A value from the server on one line of its own: control characters become blanks.
    static QString mxOneLine(QString pxValue);
};
