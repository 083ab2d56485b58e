#pragma once
#include <QString>
#include <QStringList>

// The text of a tool's host field read as a list: host names or addresses separated by commas.
class cxHostList
{
public:
    // All white space removed, split at commas, empty parts and repeats dropped; the first
    // occurrence of a repeated host keeps its place. Hosts compare exactly (case-sensitive).
    static QStringList mxParse(const QString& pxText);

    // Characters a list field holds: a list of 10 000 hosts needs about 109 000.
    static constexpr int kMaxFieldChars = 250000;

    // pxText when it has at most pxMaxChars characters, otherwise its longest start that ends
    // before a comma, so that no entry is left half (empty when the first entry is too long).
    static QString mxCutAtWholeEntry(const QString& pxText, int pxMaxChars);
};
