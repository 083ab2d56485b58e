#pragma once
#include <QString>
#include <QStringList>

// Turns free text (pasted or imported into the list editor) into list entries. Both functions
// are pure: the output keeps the order of appearance and keeps duplicates and empty entries,
// which the list editor removes when it takes the entries over.
class cxSmartPaste
{
public:
    // Host names and IP addresses found in the text. An address is taken only in its
    // canonical text form; a name needs a dot, must neither start nor end with a digit, "-"
    // or ".", and holds none of "_@:;" (so e-mail addresses and host:port pairs are dropped).
    static QStringList mxHostTokens(const QString& pxText);

    // Word split for non-host lists (ports): runs of word characters and runs of other
    // characters that do not touch white space; parts with white space become empty.
    static QStringList mxWords(const QString& pxText);

private:
    static bool mxIsCanonicalAddress(const QString& pxPart);
    static bool mxIsHostName(const QString& pxCandidate);
};
