#pragma once
#include "tools/sxAsHop.h"

#include <QString>

// How an address's owner reads in the "AS" and "AS Name" columns of Traceroute+ and Ping, and in
// the AS cell's tooltip (prefix, registry, country). Plain text: the views and reports escape it.
class cxAsCells
{
public:
    // "AS64500", "AS64501, AS64502"; without an origin the special-purpose label, else why
    // (mxWhyNone). Empty while the question is under way.
    static QString mxAs(const sxAsHop& pxHop);
    // "AS lookup timed out", "no origin AS announced", "AS lookup failed: REASON"; empty while
    // the question is under way or once an origin is found.
    static QString mxWhyNone(const sxAsHop& pxHop);
    // The names of the origin ASes in the same order, ", " between them; empty without any.
    static QString mxName(const sxAsHop& pxHop);
    // One line per origin record: "AS64500: 192.0.2.0/24, ZZ, lab, allocated 2026-01-01";
    // without an origin, why (mxWhyNone).
    static QString mxDetails(const sxAsHop& pxHop);
};
