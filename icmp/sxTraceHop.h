#pragma once
#include "icmp/sxPingResult.h"

#include <QMetaType>
#include <QString>

// What the Traceroute tab learns of one hop: its first probe going out, a probe result with the
// hop's counts so far, or how the route ended there.
struct sxTraceHop
{
    enum eKind : quint8 {
        ePinging,     // the hop's first probe goes out
        eUnresolved,  // the destination's name (mText) has no address; the trace is over
        eCounted,     // a probe result that counts: mResponder, mCounts, mLast
        eUnreachable, // the router mText reported the destination unreachable
        eNotValid,    // the request could not be sent
        eFault        // the engine failed: mText is its error
    };
    // The newest probe of a counted hop.
    enum eLast : quint8 {
        eLast_Reply,   // answered in mLastMs
        eLast_TimedOut,
        eLast_Other    // answered by a message that is neither an echo reply nor a time-out
    };

    eKind mKind = eCounted;
    QString mText;        // see the kinds
    QString mResponder;   // eCounted: the hop's first responder; empty while none has answered
    sxPingSummary mCounts; // eCounted: the hop's probes so far
    eLast mLast = eLast_TimedOut;
    double mLastMs = 0.0; // eLast_Reply: the newest round trip, ms
};
Q_DECLARE_METATYPE(sxTraceHop)
