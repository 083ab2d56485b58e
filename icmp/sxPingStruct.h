#pragma once
#include "icmp/cxMicroTime.h"

#include <asio/ip/icmp.hpp>

#include <QMetaType>
#include <QString>

struct cxCheckItemStruct;

// One ping run, or one traced hop. Owned by the engine's run tables through shared references;
// the sequence map and the lookup table only point at it.
struct sxPingStruct
{
    cxMicroTime mSendStamp;              // inactive while no request is outstanding
    QString mHost;                       // the caller's host text, unchanged
    quint32 mRequestIndex = 0;           // index of the current request (wide enough for any run)
    qint32 mLastRequestIndex = 0;        // total number of requests minus one
    qint32 mReceived = 0;                // successful replies
    double mMinRtt = -1.0;               // ms; -1 until the first reply
    double mMaxRtt = -1.0;               // ms; -1 until the first reply
    // The round trips of the successful replies, kept as running figures (Welford's method), so
    // that the figures after each reply cost the same however long the run has gone on.
    qint64 mRoundTrips = 0;
    double mRttMean = 0.0;               // ms
    double mRttSquares = 0.0;            // sum of squared distances from the mean, ms²
    bool mNextRequestDue = false;        // send the next request once the interval has passed
    int mSendError = 0;                  // system error number of the last send that failed
    QString mResolvedName;               // reverse-lookup name; " " when that lookup gave none
    cxCheckItemStruct* mCheckItem = nullptr; // always null here
    double mTrigger0 = 0.0;              // 900 from the Ping tab; unused by tool runs
    double mReplyTimeoutMs = 0.0;        // trigger 1
    quint8 mTrigger2 = 0;                // 50 from the Ping tab; unused by tool runs
    quint8 mTrigger3 = 0;                // 95 from the Ping tab; unused by tool runs
    double mIntervalMs = 0.0;            // trigger 4: send to next send
    quint16 mMaxHops = 0;                // traces
    quint16 mCurrentHop = 0;             // 0 for pings
    quint8 mPingType = 0;                // 1 ping of the tools window, > 1 trace
    quint16 mPingId = 0;
    asio::ip::icmp::endpoint mDestination{asio::ip::address_v4::any(), 0}; // valid once resolved
    bool mResolved = false;              // mDestination holds the host's address (0.0.0.0 is one)
    quint16 mBytes = 0;                  // payload size of each request
    bool mResolveIp = false;             // look up the destination's name for display
    bool mAnnounced = false;             // the start line has gone to the window
    bool mFirstReplyDue = false;         // a Ping tab run's first request waits for its answer
    quint8 mDisplayChannel = 0;          // carried, not consulted by tool runs
};

Q_DECLARE_METATYPE(sxPingStruct*)
