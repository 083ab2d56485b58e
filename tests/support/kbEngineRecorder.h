#pragma once
#include "icmp/cxIcmpResultReceiver.h"
#include "icmp/sxPingResult.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class cxChecks_PingSends;

// Stands where the tools controller stands for an ICMP engine and writes down every result call
// the engine makes, in arrival order and as the tabs show them (the transcript's pieces, a hop
// row's texts), so that a test can read what a run reported.
//
//   kbEngineRecorder recorder;
//   recorder.mxAttach(gApp.mThreadPingSendsTools->mxEngine());
//   recorder.mxPing("10.0.3.2", 4);
//   QTRY_VERIFY_WITH_TIMEOUT(recorder.mxPingFinal("10.0.3.2").size() == 5, 20000);
class kbEngineRecorder : public cxIcmpResultReceiver
{
    Q_OBJECT
public:
    struct sxCall
    {
        QString mMethod;
        QVariantList mArgs;
    };

    // The running program's tools engine, recorded: starts the program (kbTestApp) and attaches
    // a recorder; null when the program did not start. mxQuitApp() detaches and deletes the
    // recorder, then quits the program.
    static kbEngineRecorder* mxStartAppAndRecord();
    static bool mxQuitApp(kbEngineRecorder* pxRecorder);

    // Makes this the engine's report receiver (a blocking call on the engine's thread). With
    // pxForwardTo (the tools controller) every call is also passed on there, so that the tabs
    // work as they do without the recorder; mxDetach then makes pxForwardTo the receiver again.
    void mxAttach(cxChecks_PingSends* pxEngine, cxIcmpResultReceiver* pxForwardTo = nullptr);
    void mxDetach();

    // Queued calls into the engine, shaped as the Ping and Traceroute tabs make them.
    void mxPing(const QString& pxHost, int pxRounds, int pxBytes = 32, double pxTimeoutMs = 2000,
                double pxIntervalMs = 100, bool pxResolveIp = false);
    void mxCancelPing(quint16 pxPingId);
    void mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops, double pxTimeoutMs = 2000,
                 double pxIntervalMs = 100, bool pxResolveIp = false);
    void mxCancelTrace(quint16 pxTraceId);

    QList<sxCall> mxCalls(const QString& pxMethod) const;
    // Ping: every transcript fragment of the host's runs, and the final values once there.
    QStringList mxPingTexts(const QString& pxHost) const;
    QStringList mxPingFinal(const QString& pxHost) const;
    quint16 mxPingId(const QString& pxHost) const; // from the start call, 0 before it

    QList<sxCall> mCalls;

    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults) override; // piece by piece
    void mxTraceUpdateTraceId(ushort pxTraceId) override;
    void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult) override;
    void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost) override;
    void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType) override;
    void mxTraceComplete(ushort pxPingId, uchar pxFinalRow) override;

private:
    // Queues pxCall(engine) on the engine's thread, or calls it at once when that is this one.
    template <typename F> void mxCallEngine(F pxCall, bool pxBlocking = false);

    cxChecks_PingSends* mEngine = nullptr;
    cxIcmpResultReceiver* mForwardTo = nullptr;
};
