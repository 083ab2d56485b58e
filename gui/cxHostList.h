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
};
