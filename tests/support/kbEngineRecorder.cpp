/*
 * Puts itself between an ICMP engine and its report receiver and keeps what the engine reports as
 * a list of method names with arguments. Requests go to the engine through mxCallEngine(), which
 * moves them to the engine's thread. Results come back through the overridden receiver methods,
 * which first append to mCalls and then pass the call on if there is a receiver to forward to. The
 * query methods search mCalls afresh each time, so they can be polled while a run goes on. Attach
 * before the first request and detach before the recorder is deleted.
 */
#include "kbEngineRecorder.h"

#include "app/cxMonitoringRecords.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "gui/cxPingTranscript.h"
#include "gui/cxTraceHopResult.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxIcmpProtocol.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

kbEngineRecorder* kbEngineRecorder::mxStartAppAndRecord()
{
    if (!kbTestApp::mxStart())
        return nullptr;
    auto* recorder = new kbEngineRecorder;
    recorder->mxAttach(gApp.mThreadPingSendsTools->mxEngine());
    return recorder;
}

// Accepts null, so the result of a failed start can be handed in as it is. Detaching comes before
// the delete because the engine holds a plain pointer to the recorder.
bool kbEngineRecorder::mxQuitApp(kbEngineRecorder* pxRecorder)
{
    if (pxRecorder)
        pxRecorder->mxDetach();
    delete pxRecorder;
    return kbTestApp::mxQuit();
}

template <typename F> void kbEngineRecorder::mxCallEngine(F pxCall, bool pxBlocking)
{
    // A local copy, so that a queued call keeps the engine it was made for even if mxDetach()
    // clears mEngine before it runs. The direct branch below also matters for blocking calls: a
    // blocking queued call to one's own thread would deadlock.
    cxChecks_PingSends* engine = mEngine;
    // An engine of the test's own thread (on a stand-in transport) is called directly.
    if (engine->thread() == thread())
        pxCall(*engine);
    else
        QMetaObject::invokeMethod(engine, [engine, pxCall] { pxCall(*engine); },
                                  pxBlocking ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void kbEngineRecorder::mxAttach(cxChecks_PingSends* pxEngine, cxIcmpResultReceiver* pxForwardTo)
{
    // Both fields are set before the engine learns of this receiver, so that its first result is
    // already forwarded.
    mEngine = pxEngine;
    mForwardTo = pxForwardTo;
    mxCallEngine([this](cxChecks_PingSends& pxEngine) { pxEngine.mxSetReportReceiver(this); }, true);
}

void kbEngineRecorder::mxDetach()
{
    // Blocks until the engine has switched receivers; only then may the fields be cleared or the
    // recorder go. Does nothing when not attached, so a second call does no harm.
    if (mEngine)
        mxCallEngine([to = mForwardTo](cxChecks_PingSends& pxEngine) { pxEngine.mxSetReportReceiver(to); },
                     true);
    mEngine = nullptr;
    mForwardTo = nullptr;
}

void kbEngineRecorder::mxPing(const QString& pxHost, int pxRounds, int pxBytes,
                              double pxTimeoutMs, double pxIntervalMs, bool pxResolveIp)
{
    // The timeout goes in at index 1 and the interval at index 4, both in milliseconds; mxTrace()
    // builds the same list.
    const QList<double> triggers{900, pxTimeoutMs, 50, 95, pxIntervalMs};
    // Captures by value, since the queued call may run after this method has returned. The cast to
    // ushort wraps: 65536 bytes would become 0.
    mxCallEngine([=](cxChecks_PingSends& pxEngine) {
        pxEngine.mxSendPingInit(pxHost, nullptr, pxRounds, cxIcmpProtocol::ToolPing, 0,
                                ushort(pxBytes), triggers, nullptr, pxResolveIp);
    });
}

void kbEngineRecorder::mxCancelPing(quint16 pxPingId)
{
    mxCallEngine([pxPingId](cxChecks_PingSends& pxEngine) { pxEngine.mxCancelPing(pxPingId); });
}

void kbEngineRecorder::mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops,
                               double pxTimeoutMs, double pxIntervalMs, bool pxResolveIp)
{
    const QList<double> triggers{900, pxTimeoutMs, 50, 95, pxIntervalMs};
    mxCallEngine([=](cxChecks_PingSends& pxEngine) {
        pxEngine.mxTraceSendPing(pxHost, nullptr, pxRounds, cxIcmpProtocol::ToolTrace, 0,
                                 ushort(pxMaxHops), triggers, nullptr, pxResolveIp);
    });
}

void kbEngineRecorder::mxCancelTrace(quint16 pxTraceId)
{
    mxCallEngine([pxTraceId](cxChecks_PingSends& pxEngine) { pxEngine.mxCancelToolTrace(pxTraceId); });
}

QList<kbEngineRecorder::sxCall> kbEngineRecorder::mxCalls(const QString& pxMethod) const
{
    QList<sxCall> calls;
    for (const sxCall& call : mCalls)
        if (call.mMethod == pxMethod)
            calls << call;
    return calls;
}

// Recorded ping arguments by index: 0 host, 1 ping id, 2 transcript piece, 3 final values, 4
// whether it is the start.
QStringList kbEngineRecorder::mxPingTexts(const QString& pxHost) const
{
    QStringList texts;
    for (const sxCall& call : mxCalls("mxPingResults_ToGui"))
        if (call.mArgs[0].toString() == pxHost)
            texts << call.mArgs[2].toString();
    return texts;
}

QStringList kbEngineRecorder::mxPingFinal(const QString& pxHost) const
{
    // The first non-empty final list wins, so a host pinged twice gives the values of the run that
    // ended first. Empty until a run has ended.
    for (const sxCall& call : mxCalls("mxPingResults_ToGui"))
        if (call.mArgs[0].toString() == pxHost && !call.mArgs[3].toStringList().isEmpty())
            return call.mArgs[3].toStringList();
    return {};
}

quint16 kbEngineRecorder::mxPingId(const QString& pxHost) const
{
    for (const sxCall& call : mxCalls("mxPingResults_ToGui"))
        if (call.mArgs[0].toString() == pxHost && call.mArgs[4].toBool())
            return quint16(call.mArgs[1].toUInt());
    return 0;
}

void kbEngineRecorder::mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults)
{
    // Each result of a batch becomes an entry of its own under the singular name that the ping
    // queries look for: a batch of three adds three entries.
    for (const sxPingResult& result : qAsConst(pxResults))
        mCalls << sxCall{"mxPingResults_ToGui",
                         {result.mHost, result.mPingId, cxPingTranscript::mxPiece(result),
                          cxPingTranscript::mxFinalValues(result), result.mxIsStart()}};
    if (mForwardTo)
        mForwardTo->mxPingResultsBatch_ToGui(pxResults);
}

void kbEngineRecorder::mxTraceUpdateTraceId(ushort pxTraceId)
{
    // QVariant has no ushort constructor, so the id is stored as an int.
    mCalls << sxCall{"mxTraceUpdateTraceId", {pxTraceId}};
    if (mForwardTo)
        mForwardTo->mxTraceUpdateTraceId(pxTraceId);
}

void kbEngineRecorder::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult)
{
    // The first probe going out and a name without an address came as info rows of their own.
    if (pxResult.mKind == sxTraceHop::ePinging || pxResult.mKind == sxTraceHop::eUnresolved)
        mCalls << sxCall{"mxTraceAppendInfoRow",
                         {pxPingId, pxHop, cxTraceHopResult::mxHopText(pxResult)}};
    else
        mCalls << sxCall{"mxTraceResults_ToGui",
                         {pxPingId, pxHop, cxTraceHopResult::mxCells(pxResult)}};
    // Only the record tells the two kinds apart; the receiver gets the unchanged result through
    // the one method.
    if (mForwardTo)
        mForwardTo->mxTraceResults_ToGui(pxPingId, pxHop, pxResult);
}

void kbEngineRecorder::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    mCalls << sxCall{"mxTraceResults_ReverseDns", {pxOriginalIp, pxReverseDnsHost}};
    if (mForwardTo)
        mForwardTo->mxTraceResults_ReverseDns(pxOriginalIp, pxReverseDnsHost);
}

void kbEngineRecorder::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    mCalls << sxCall{"mxTraceMarkFinalHop", {pxHop, pxTraceFinalHopType}};
    if (mForwardTo)
        mForwardTo->mxTraceMarkFinalHop(pxHop, pxTraceFinalHopType);
}

void kbEngineRecorder::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    mCalls << sxCall{"mxTraceComplete", {pxPingId, pxFinalRow}};
    if (mForwardTo)
        mForwardTo->mxTraceComplete(pxPingId, pxFinalRow);
}
