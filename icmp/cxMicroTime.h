#pragma once
#include <QMetaType>
#include <QtGlobal>

// A time stamp on the performance counter; differences are read in milliseconds.
// Passed by value in queued calls.
class cxMicroTime
{
public:
    void mxStart();                    // frequency and counter read now; times and flags cleared
    void mxRestart();                  // counter read now, stopped cleared; nothing else touched
    double mxElapsedMs();              // 0 when inactive; freezes nothing unless stopped
    double mxRoundTripMs(const cxMicroTime& pxRequest); // this is the reply stamp; never < 0
    static double mxMicroseconds(qint64 pxCounter, qint64 pxFrequency);

    double mStartTimeUs = 0.0;  // start time, µs
    double mStopTimeUs = 0.0;   // stop time, µs
    bool mStopped = false;      // the stop counter is frozen
    bool mInactive = false;     // idle mark: elapsed time reads 0
    qint64 mFrequency = 1;      // counter ticks per second
    qint64 mStartCounter = 0;   // counter value at start, ticks
    qint64 mStopCounter = 0;    // counter value at stop, ticks
};

Q_DECLARE_METATYPE(cxMicroTime)
