#pragma once
#include <QByteArray>
#include <QString>

// Text that a server sent as bytes (whois answers, DNS TXT strings), decoded for the page.
class cxRemoteText
{
public:
    // UTF-8 over the whole byte count: a NUL byte does not end the text but shows as U+FFFD,
    // like any byte that is not valid UTF-8.
    static QString mxDecode(const QByteArray& pxBytes);
    // A value from the server on one line of its own: control characters become blanks.
    static QString mxOneLine(QString pxValue);
};
