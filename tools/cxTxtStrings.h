#pragma once
#include <QByteArray>
#include <QString>

// The character-strings of one TXT record in its presentation form ("v=spf1 " "-all", with
// \" \\ and \DDD escapes), joined without blanks as one text (RFC 7208 3.3, RFC 6376 3.6.2.2).
class cxTxtStrings
{
public:
    static QByteArray mxJoined(const QString& pxRdata);
    // The joined bytes decoded as cxRemoteText does.
    static QString mxText(const QString& pxRdata);
};
