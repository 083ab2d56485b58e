#include "tools/cxPortScanGuiTool.h"

#include "lookups/cxHostLookupPool.h"
#include "tools/cxConnectPacer.h"
#include "tools/cxQTcpSocketPlus.h"

#include <cmath>

namespace {
const double kLeastPortTimeoutMs = 100; // the adaptive time-out never drops below this
const int kReportGapMs = 50;         // a parallel scan reports at most this often
}

cxPortScanGuiTool::cxPortScanGuiTool(QObject* pxParent, const QString& pxHost,
                                     const QVector<quint16>& pxPorts, quint32 pxToolId,
                                     qint32 pxTimeoutMs, qint32 pxDelayMs, quint8 pxRetries,
                                     cxHostLookupPool* pxPool, int pxParallel)
    : QObject(pxParent), mPool(pxPool), mToolId(pxToolId), mRetries(pxRetries),
      mTimeoutMs(pxTimeoutMs), mDelayMs(qMax(0, pxDelayMs)),
      mParallel(qBound(1, pxParallel, 512)), mHost(pxHost), mPorts(pxPorts)
{
    mPause.setSingleShot(true);
    mPause.setTimerType(Qt::PreciseTimer);
    connect(&mPause, &QTimer::timeout, this, &cxPortScanGuiTool::mxRunOneInTheList);
    mClock.start();
    if (mxIsParallel()) {
        QHostAddress tLiteral;
        if (tLiteral.setAddress(mHost))
            mAddresses.append(tLiteral);
        mByIndex.resize(mPorts.size());
        mDone.resize(mPorts.size());
        mWindow = mParallel;
        mReport.setSingleShot(true);
        connect(&mReport, &QTimer::timeout, this, [this] {
            mxReportProgress(mDone.count(true));
            emit mxSig_Result(mToolId, mHost, mIpAddress, mResults, false);
        });
    }
    // Queued, so that a list without ports reports only after the controller has counted this
    // host and switched the tab to running.
    QMetaObject::invokeMethod(this, &cxPortScanGuiTool::mxRunOneInTheList, Qt::QueuedConnection);
}

void cxPortScanGuiTool::mxClearRemainingPorts()
{
    mNextPort = mPorts.size();
    mSecondTries.clear();
    // The connections outstanding say nothing more to a cancelled scan.
    for (auto tProbe = mInFlight.keyBegin(); tProbe != mInFlight.keyEnd(); ++tProbe)
        delete *tProbe;
    mInFlight.clear();
}

void cxPortScanGuiTool::mxRunOneInTheList()
{
    if (mxIsParallel()) {
        mxStartParallel();
        return;
    }
    if (mNextPort >= mPorts.size()) {
        mxFinish();
        return;
    }
    mCurrentPort = mPorts.at(mNextPort++);
    mCurrentProbe = new cxQTcpSocketPlus(this, mRetries, quint32(mTimeoutMs), QIODevice::ReadOnly);
    connect(mCurrentProbe, &cxQTcpSocketPlus::mxSig_ConnectionResult, this,
            &cxPortScanGuiTool::mxConnectionResult);
    mCurrentProbe->mxConnectToHost(mHost, mCurrentPort, mPool, true);
}

void cxPortScanGuiTool::mxFinish()
{
    // After a cancel neither the pause nor a probe still in flight may add to the finished
    // table.
    mFinished = true;
    mPause.stop();
    mReport.stop();
    delete mCurrentProbe;
    mCurrentProbe = nullptr;
    // A cancelled parallel scan also shows what it learnt beyond the first port still open.
    const int tFirstGap = mResults.size();
    for (int tIndex = tFirstGap; tIndex < mDone.size(); ++tIndex)
        if (mDone.testBit(tIndex))
            mResults.append(mByIndex.at(tIndex));
    emit mxSig_Result(mToolId, mHost, mIpAddress, mResults, true);
    deleteLater();
}

void cxPortScanGuiTool::mxConnectionResult(bool pxSuccessful, QAbstractSocket::SocketError pxSocketError,
                                           QString pxErrorString, double, QHostAddress pxQHostAddress)
{
    const cxTcpConnect::eOutcome tOutcome = mCurrentProbe->mxOutcome();
    mCurrentProbe->disconnect(this); // its later "Connection lost." belongs to no port
    mCurrentProbe->deleteLater();
    mCurrentProbe = nullptr;
    mIpAddress = pxQHostAddress.toString(); // empty when no address was chosen
    mResults.append(mxResultOf(mCurrentPort, pxSuccessful, pxSocketError, pxErrorString, tOutcome));
    // The pause counts from the result, so the time the window takes to show it (a growing
    // table laid out again) runs within the pause rather than after it.
    mPause.start(mDelayMs);
    mxReportProgress(mResults.size());
    emit mxSig_Result(mToolId, mHost, mIpAddress, mResults, false);
}

void cxPortScanGuiTool::mxReportProgress(int pxDone)
{
    // One port at a time, each port's share of the time holds the pause after its result.
    const qint64 tPauseMs = mxIsParallel() ? 0 : mDelayMs;
    emit mxSig_Progress(mToolId, sxPortScanProgress{pxDone, mPorts.size(), mClock.elapsed() + tPauseMs});
}

void cxPortScanGuiTool::mxStartParallel()
{
    if (mFinished)
        return; // a pass's call that was due before the scan ended
    if (mAddresses.isEmpty() && mNextPort < mPorts.size()) {
        if (!mLookupAsked)
            mPool->mxLookup(this, mHost, true);
        mLookupAsked = true;
        return;
    }
    while (mInFlight.size() < int(mWindow) &&
           (!mSecondTries.isEmpty() || mNextPort < mPorts.size())) {
        const qint64 tNow = mClock.elapsed();
        if (mDelayMs > 0 && mLastStartMs >= 0 && tNow - mLastStartMs < mDelayMs) {
            if (!mPause.isActive())
                mPause.start(int(mDelayMs - (tNow - mLastStartMs)));
            return;
        }
        if (!cxConnectPacer::mxTake()) {
            cxConnectPacer::mxAtNextPass(this, [this] { mxStartParallel(); });
            return;
        }
        sxInFlight tStart;
        if (!mSecondTries.isEmpty()) {
            tStart.mIndex = mSecondTries.takeFirst();
            tStart.mSecondTry = true;
        } else {
            tStart.mIndex = mNextPort++;
        }
        tStart.mStartMs = mLastStartMs = tNow;
        auto* tProbe = new cxQTcpSocketPlus(this, mRetries, quint32(mxPortTimeoutMs()),
                                            QIODevice::ReadOnly);
        mInFlight.insert(tProbe, tStart);
        mMostOutstanding = qMax(mMostOutstanding, mInFlight.size());
        // Queued, so that a result given at once (port 0) comes after this loop.
        connect(tProbe, &cxQTcpSocketPlus::mxSig_ConnectionResult, this,
                [this, tProbe](bool pxSuccessful, QAbstractSocket::SocketError pxSocketError,
                               QString pxErrorString, double, QHostAddress pxAddress) {
                    mxParallelResult(tProbe, pxSuccessful, pxSocketError, pxErrorString, pxAddress);
                },
                Qt::QueuedConnection);
        tProbe->mxConnectToAddresses(mAddresses, mPorts.at(tStart.mIndex));
    }
    if (mInFlight.isEmpty() && mSecondTries.isEmpty() && mNextPort >= mPorts.size())
        mxFinish();
}

void cxPortScanGuiTool::mxOnHostLookupResult(QHostInfo pxInfo)
{
    if (mFinished)
        return; // cancelled while the name was looked up
    if (pxInfo.error() == QHostInfo::NoError && !pxInfo.addresses().isEmpty()) {
        mAddresses = pxInfo.addresses();
        mxStartParallel();
        return;
    }
    // Every port reads as one port at a time reads it after its own failed look-up.
    while (mNextPort < mPorts.size()) {
        const int tIndex = mNextPort++;
        mxRecord(tIndex, mxResultOf(mPorts.at(tIndex), false, QAbstractSocket::HostNotFoundError,
                                    pxInfo.errorString(), cxTcpConnect::eInProgress));
    }
    mxStartParallel();
}

void cxPortScanGuiTool::mxParallelResult(cxQTcpSocketPlus* pxProbe, bool pxSuccessful,
                                         QAbstractSocket::SocketError pxSocketError,
                                         const QString& pxErrorString, const QHostAddress& pxAddress)
{
    const auto tFound = mInFlight.find(pxProbe);
    if (tFound == mInFlight.end())
        return; // a second report of a probe already counted ("Connection lost.")
    const sxInFlight tStart = *tFound;
    mInFlight.erase(tFound);
    const cxTcpConnect::eOutcome tOutcome = pxProbe->mxOutcome();
    const double tAnswerMs = pxProbe->mxAnswerMs();
    pxProbe->disconnect(this);
    pxProbe->deleteLater();
    mIpAddress = pxAddress.toString();

    const qint64 tNow = mClock.elapsed();
    if (tAnswerMs >= 0) {
        mxNoteRoundTrip(tAnswerMs);
        mLastAnswerMs = tNow;
        mWindow = qMin(double(mParallel), mWindow + 1);
    } else if (pxSocketError == QAbstractSocket::SocketTimeoutError) {
        // The host answers other ports, so the path lost this one: fewer at once.
        if (mLastAnswerMs > tStart.mStartMs && tStart.mStartMs > mLastHalvingMs) {
            mWindow = qMax(1.0, std::floor(mWindow / 2));
            mLastHalvingMs = tNow;
        }
        if (!tStart.mSecondTry) {
            mSecondTries.append(tStart.mIndex);
            mxStartParallel();
            return;
        }
    }
    mxRecord(tStart.mIndex, mxResultOf(mPorts.at(tStart.mIndex), pxSuccessful, pxSocketError,
                                       pxErrorString, tOutcome));
    mxStartParallel();
}

void cxPortScanGuiTool::mxNoteRoundTrip(double pxMs)
{
    if (mSmoothedRttMs < 0) {
        mSmoothedRttMs = pxMs;
        mRttVariationMs = pxMs / 2;
        return;
    }
    mRttVariationMs = 0.75 * mRttVariationMs + 0.25 * std::fabs(mSmoothedRttMs - pxMs);
    mSmoothedRttMs = 0.875 * mSmoothedRttMs + 0.125 * pxMs;
}

qint32 cxPortScanGuiTool::mxPortTimeoutMs() const
{
    if (mSmoothedRttMs < 0)
        return mTimeoutMs;
    const double tLeast = qMin(kLeastPortTimeoutMs, double(mTimeoutMs));
    return qint32(std::ceil(qBound(tLeast, mSmoothedRttMs + 4 * mRttVariationMs, double(mTimeoutMs))));
}

void cxPortScanGuiTool::mxRecord(int pxIndex, const sxPortResult& pxResult)
{
    mByIndex[pxIndex] = pxResult;
    mDone.setBit(pxIndex);
    const int tShown = mResults.size();
    while (mResults.size() < mPorts.size() && mDone.testBit(mResults.size()))
        mResults.append(mByIndex.at(mResults.size()));
    if (mResults.size() > tShown && !mReport.isActive())
        mReport.start(kReportGapMs);
}

sxPortResult cxPortScanGuiTool::mxResultOf(quint16 pxPort, bool pxSuccessful,
                                           QAbstractSocket::SocketError pxSocketError,
                                           const QString& pxErrorString,
                                           cxTcpConnect::eOutcome pxOutcome)
{
    sxPortResult tResult;
    tResult.mPort = pxPort;
    tResult.mState = mxStateOf(pxSuccessful, pxSocketError, pxOutcome);
    // A probe that could not open its socket says nothing of the port.
    if (!pxSuccessful && pxSocketError == QAbstractSocket::SocketResourceError)
        tResult.mNotTested = pxErrorString;
    return tResult;
}

sxPortResult::eState cxPortScanGuiTool::mxStateOf(bool pxSuccessful,
                                                  QAbstractSocket::SocketError pxSocketError,
                                                  cxTcpConnect::eOutcome pxOutcome)
{
    if (pxSuccessful)
        return sxPortResult::eOpen;
    // The system's own time-out, past the form's when that is longer, is no answer either.
    if (pxSocketError == QAbstractSocket::SocketTimeoutError || pxOutcome == cxTcpConnect::eTimedOut)
        return sxPortResult::eFiltered;
    if (pxOutcome == cxTcpConnect::eUnreachable)
        return sxPortResult::eUnreachable;
    return sxPortResult::eClosed;
}
