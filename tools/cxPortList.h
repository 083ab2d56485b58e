#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// A port scan's port list: ports and ranges "first-last" separated by commas, read as a set of
// distinct ports in the order first given. Empty parts are dropped as in host lists; any other
// part that is not a port (1 to 65535) or a range of two of them (either way round) is not
// taken and is named back to the user, so that a slip never turns into a scan of nothing.
class cxPortList
{
public:
    struct sxParsed
    {
        QVector<quint16> mPorts; // distinct, in the order first given; at most 65536
        QStringList mTaken;      // the parts that added ports, trimmed, in typed order
        QStringList mSkipped;    // the parts that were not taken, trimmed, in typed order
    };

    static sxParsed mxParse(const QString& pxText);

    // What the tooltip tells when parts were not taken; empty when every part was.
    static QString mxNotice(const sxParsed& pxParsed);
};
