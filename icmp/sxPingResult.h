#pragma once
#include <QMetaType>
#include <QString>
#include <QVector>

// One request of a Ping tab run: answered, with its round trip, or lost.
struct sxPingSample
{
    bool mAnswered = false;
    double mRoundTripUs = 0.0; // µs, at the counter's precision; answered only
    quint32 mTtl = 0;          // the reply's TTL (IPv4) or hop limit (IPv6)
    quint16 mBytes = 0;        // the reply's payload size
    QString mSource;           // the replying address
    QString mSourceName;       // the run's reverse name; " " when the address has none
    quint8 mIcmpType = 0;      // lost: why, a cxIcmpProtocol type (EchoReply: timed out)
    int mSendError = 0;        // lost as SendFailed: the system's error number, 0 unknown
};

// What a run counted when it ended.
struct sxPingSummary
{
    qint64 mSent = 0;
    qint64 mReceived = 0;
    double mMinMs = -1.0;       // ms; -1 without replies
    double mMaxMs = -1.0;       // ms; -1 without replies
    double mAverageMs = 0.0;    // ms; 0 without replies
    double mDeviationMs = -1.0; // population standard deviation, ms; -1 without replies
};

// One step of a Ping tab run, as the tools engine hands it to the window.
struct sxPingResult
{
    enum eKind : quint8 {
        eStarted,        // the first request goes out to mAddress with mBytes of data
        eSample,         // a request was answered or lost: mSample
        eFault,          // the engine failed during the run: mError; eFinished follows
        eFinished,       // the run is over: mSummary
        eUnresolved,     // the host has no address (mError, the resolver's); the run is over
        eFailedAtStart   // the engine failed before the first request: mError; the run is over
    };

    QString mHost;            // the host as the run was asked for
    quint16 mPingId = 0;      // the engine's id of the run
    eKind mKind = eSample;
    QString mAddress;         // eStarted
    quint16 mBytes = 0;       // eStarted
    sxPingSample mSample;     // eSample
    QString mError;           // eFault, eUnresolved, eFailedAtStart
    sxPingSummary mSummary;   // eFinished; eSample: the counts so far, this sample's included

    // The run's first step: the row takes the run's id.
    bool mxIsStart() const { return mKind == eStarted || mxIsEndWithoutRun(); }
    // The run's last step: the row takes its final values.
    bool mxIsLast() const { return mKind == eFinished || mxIsEndWithoutRun(); }
    bool mxIsEndWithoutRun() const { return mKind == eUnresolved || mKind == eFailedAtStart; }
};
Q_DECLARE_METATYPE(sxPingResult)
Q_DECLARE_METATYPE(QVector<sxPingResult>)
