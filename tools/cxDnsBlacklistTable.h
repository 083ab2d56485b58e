#pragma once
#include <QMultiMap>
#include <QStringList>

// The well-known DNS blacklists offered by the Blacklist tab: query zone ->
// [default flag ("1" = part of the default selection), display name, website(, specific page)].
class cxDnsBlacklistTable
{
public:
    static QMultiMap<QString, QStringList> mxWellKnown();

    // Zones whose default flag is exactly "1", in the map's zone order, joined with ",".
    static QString mxDefaultZones(const QMultiMap<QString, QStringList>& pxTable);
};
