#include "kbEngineRecorder.h"

#include "app/cxMonitoringRecords.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/kbGlobals.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxIcmpProtocol.h"
#include "kbTestApp.h"

kbEngineRecorder* kbEngineRecorder::mxStartAppAndRecord()
{
    if (!kbTestApp::mxStart())
        return nullptr;
    auto* recorder = new kbEngineRecorder;
    recorder->mxAttach(gThreadPingSendsTools->mxEngine());
    return recorder;
}

bool kbEngineRecorder::mxQuitApp(kbEngineRecorder* pxRecorder)
{
    if (pxRecorder)
        pxRecorder->mxDetach();
    delete pxRecorder;
    return kbTestApp::mxQuit();
}

void kbEngineRecorder::mxAttach(cxChecks_PingSends* pxEngine, QObject* pxForwardTo)
{
    mEngine = pxEngine;
    mForwardTo = pxForwardTo;
    // An engine of the test's own thread (on a stand-in transport) is called directly.
    QMetaObject::invokeMethod(mEngine, "mxSetReportReceiver",
                              mEngine->thread() == thread() ? Qt::DirectConnection
                                                            : Qt::BlockingQueuedConnection,
                              Q_ARG(QObject*, this));
}

void kbEngineRecorder::mxDetach()
{
    if (mEngine)
        QMetaObject::invokeMethod(mEngine, "mxSetReportReceiver", Qt::BlockingQueuedConnection,
                                  Q_ARG(QObject*, mForwardTo));
    mEngine = nullptr;
    mForwardTo = nullptr;
}

void kbEngineRecorder::mxPing(const QString& pxHost, int pxRounds, int pxBytes,
                              double pxTimeoutMs, double pxIntervalMs, bool pxResolveIp)
{
    QMetaObject::invokeMethod(
        mEngine, "mxSendPingInit", Qt::QueuedConnection, Q_ARG(QString, pxHost),
        Q_ARG(sxPingStruct*, nullptr), Q_ARG(int, pxRounds), Q_ARG(uchar, cxIcmpProtocol::ToolPing), Q_ARG(ushort, 0),
        Q_ARG(ushort, ushort(pxBytes)),
        Q_ARG(QList<double>, (QList<double>{900, pxTimeoutMs, 50, 95, pxIntervalMs})),
        Q_ARG(cxCheckItemStruct*, nullptr), Q_ARG(bool, pxResolveIp));
}

void kbEngineRecorder::mxCancelPing(quint16 pxPingId)
{
    QMetaObject::invokeMethod(mEngine, "mxCancelPing", Qt::QueuedConnection,
                              Q_ARG(quint16, pxPingId));
}

void kbEngineRecorder::mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops,
                               double pxTimeoutMs, double pxIntervalMs, bool pxResolveIp)
{
    QMetaObject::invokeMethod(
        mEngine, "mxTraceSendPing", Qt::QueuedConnection, Q_ARG(QString, pxHost),
        Q_ARG(sxPingStruct*, nullptr), Q_ARG(int, pxRounds), Q_ARG(uchar, cxIcmpProtocol::ToolTrace), Q_ARG(ushort, 0),
        Q_ARG(ushort, ushort(pxMaxHops)),
        Q_ARG(QList<double>, (QList<double>{900, pxTimeoutMs, 50, 95, pxIntervalMs})),
        Q_ARG(cxCheckItemStruct*, nullptr), Q_ARG(bool, pxResolveIp));
}

void kbEngineRecorder::mxCancelTrace(quint16 pxTraceId)
{
    QMetaObject::invokeMethod(mEngine, "mxCancelToolTrace", Qt::QueuedConnection,
                              Q_ARG(quint16, pxTraceId));
}

QList<kbEngineRecorder::sxCall> kbEngineRecorder::mxCalls(const QString& pxMethod) const
{
    QList<sxCall> calls;
    for (const sxCall& call : mCalls)
        if (call.mMethod == pxMethod)
            calls << call;
    return calls;
}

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
    for (const sxPingResult& result : qAsConst(pxResults))
        mxPingResults_ToGui(result.mHost, result.mPingId, result.mText, result.mFinalValues,
                            result.mAtStart);
}

void kbEngineRecorder::mxPingResults_ToGui(QString pxHost, ushort pxPingId,
                                           QString pxFormattedInstantResult,
                                           QStringList pxFinalResultValues, bool pxAtStart)
{
    mCalls << sxCall{"mxPingResults_ToGui",
                     {pxHost, pxPingId, pxFormattedInstantResult, pxFinalResultValues, pxAtStart}};
    mxForward("mxPingResults_ToGui", Q_ARG(QString, pxHost), Q_ARG(ushort, pxPingId),
              Q_ARG(QString, pxFormattedInstantResult), Q_ARG(QStringList, pxFinalResultValues),
              Q_ARG(bool, pxAtStart));
}

void kbEngineRecorder::mxTraceUpdateTraceId(ushort pxTraceId)
{
    mCalls << sxCall{"mxTraceUpdateTraceId", {pxTraceId}};
    mxForward("mxTraceUpdateTraceId", Q_ARG(ushort, pxTraceId));
}

void kbEngineRecorder::mxTraceAppendInfoRow(ushort pxPingId, uchar pxHop, QString pxInfoText)
{
    mCalls << sxCall{"mxTraceAppendInfoRow", {pxPingId, pxHop, pxInfoText}};
    mxForward("mxTraceAppendInfoRow", Q_ARG(ushort, pxPingId), Q_ARG(uchar, pxHop),
              Q_ARG(QString, pxInfoText));
}

void kbEngineRecorder::mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, QStringList pxResultList)
{
    mCalls << sxCall{"mxTraceResults_ToGui", {pxPingId, pxHop, pxResultList}};
    mxForward("mxTraceResults_ToGui", Q_ARG(ushort, pxPingId), Q_ARG(uchar, pxHop),
              Q_ARG(QStringList, pxResultList));
}

void kbEngineRecorder::mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost)
{
    mCalls << sxCall{"mxTraceResults_ReverseDns", {pxOriginalIp, pxReverseDnsHost}};
    mxForward("mxTraceResults_ReverseDns", Q_ARG(QString, pxOriginalIp),
              Q_ARG(QString, pxReverseDnsHost));
}

void kbEngineRecorder::mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType)
{
    mCalls << sxCall{"mxTraceMarkFinalHop", {pxHop, pxTraceFinalHopType}};
    mxForward("mxTraceMarkFinalHop", Q_ARG(uchar, pxHop), Q_ARG(uchar, pxTraceFinalHopType));
}

void kbEngineRecorder::mxTraceComplete(ushort pxPingId, uchar pxFinalRow)
{
    mCalls << sxCall{"mxTraceComplete", {pxPingId, pxFinalRow}};
    mxForward("mxTraceComplete", Q_ARG(ushort, pxPingId), Q_ARG(uchar, pxFinalRow));
}
