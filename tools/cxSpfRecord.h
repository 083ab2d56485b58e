#pragma once
#include "tools/sxSpfRecord.h"

#include <QString>

// Reads the text of an SPF record by the grammar of RFC 7208 4.6.1, 5 and 6.
class cxSpfRecord
{
public:
    // Whether a TXT text is an SPF record at all: "v=spf1" alone or followed by a blank (4.5).
    static bool mxIsSpf(const QString& pxText);
    static sxSpfRecord mxRead(const QString& pxText);
};
