#pragma once
#include <QString>
#include <QStringList>

// Turns free text (pasted or imported into the list editor, or pasted as several lines into a
// host field) into list entries. Both functions are pure: the output keeps the order of
// appearance and keeps duplicates, which the list editor removes when it takes the entries over.
class cxSmartPaste
{
public:
    // Host names, IP addresses and address blocks and ranges (kept whole: "192.0.2.0/24",
    // "10.0.0.1-254") found in the text. Each other word is reduced to its host first:
    // a web address gives its host (never a part of its path), "user@host" the host,
    // "host:port" and "[v6]:port" the host, "[v6]" the address. An address is taken only in its
    // canonical text form; a name needs a dot, must neither start nor end with a digit, "-"
    // or ".", and holds none of "_@:;".
    static QStringList mxHostTokens(const QString& pxText);

    // Ports and port ranges ("80", "8000-8080", "90-80") found in the text, as written; words,
    // numbers outside 1 to 65535 and ranges with such an end are dropped.
    static QStringList mxPortTokens(const QString& pxText);

private:
    static QString mxHostOfWord(const QString& pxWord);
    static bool mxIsCanonicalAddress(const QString& pxPart);
    static bool mxIsHostName(const QString& pxCandidate);
    static bool mxIsPort(const QString& pxNumber);
};
