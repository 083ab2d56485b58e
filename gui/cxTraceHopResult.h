#pragma once
#include "icmp/sxTraceHop.h"

#include <QStringList>

// The ten texts of a hop row after the hop number: hop text, loss with "%", average, a blank
// column, sent, received, last, minimum, maximum, deviation. Rows that only tell something
// (the first probe going out, how the route ended) carry the hop text alone.
class cxTraceHopResult
{
public:
    static QStringList mxCells(const sxTraceHop& pxHop);
    static QString mxHopText(const sxTraceHop& pxHop);

private:
    static QStringList mxStatistics(const sxTraceHop& pxHop);
};
