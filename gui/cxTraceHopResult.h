#pragma once
#include "icmp/sxTraceHop.h"

#include <QStringList>
#include <QVariantList>

// The ten texts of a hop row after the hop number: hop text, loss with "%", average, a blank
// column, sent, received, last, minimum, maximum, deviation; and what each sorts by. Rows that only tell something
// (the first probe going out, how the route ended) carry the hop text alone.
class cxTraceHopResult
{
public:
    static QStringList mxCells(const sxTraceHop& pxHop);
    // Beside each of those texts, what its column sorts by: the responder's address key and the
    // figures as numbers; invalid where the cell shows no figure, so that it sorts after the rest.
    static QVariantList mxSortKeys(const sxTraceHop& pxHop);
    static QString mxHopText(const sxTraceHop& pxHop);

private:
    static QStringList mxStatistics(const sxTraceHop& pxHop);
};
