#include "tools/cxQTcpSocketPlus.h"

#include "icmp/cxMicroTime.h"
#include "lookups/cxHostLookupPool.h"
#include "platform/cxPerformanceCounter.h"
#include "tools/cxSocketSlots.h"

#include <QSocketNotifier>

namespace {
const int kIdleLimitMs = 60000; // an established connection that stays silent this long is lost
}

cxQTcpSocketPlus::cxQTcpSocketPlus(QObject* pxParent, quint8 pxRetries, quint32 pxTimeoutMs,
                                   QIODevice::OpenMode pxOpenMode)
    : QTcpSocket(pxParent), mRetries(pxRetries), mTimeoutMs(pxTimeoutMs), mOpenMode(pxOpenMode),
      mCounterFrequency(cxPerformanceCounter::mxFrequency())
{
    qRegisterMetaType<QHostAddress>();
    qRegisterMetaType<QAbstractSocket::SocketError>();
    // Every start restarts it, so one shot is enough; it also keeps the idle report single.
    mTimer.setSingleShot(true);
}

cxQTcpSocketPlus::~cxQTcpSocketPlus()
{
    // The socket base still signals disconnected() while it is torn down, when this part of the
    // object is already gone: its own slots must not hear it.
    disconnect(this, nullptr, this, nullptr);
    mxDropAttempt();
    if (mHoldsSlot) {
        // Closed first, so that the slot's next holder finds its descriptor free.
        abort();
        cxSocketSlots::mxGiveBack();
    } else if (mWaiting) {
        cxSocketSlots::mxLeave(this);
    }
}

void cxQTcpSocketPlus::mxStartInTurn()
{
    const bool taken = cxSocketSlots::mxTake(this, [this] {
        mWaiting = false;
        mHoldsSlot = true;
        QMetaObject::invokeMethod(this, &cxQTcpSocketPlus::mxStart, Qt::QueuedConnection);
    });
    if (!taken) {
        mWaiting = true;
        return;
    }
    mHoldsSlot = true;
    mxStart();
}

bool cxQTcpSocketPlus::mxPrepare(quint16 pxPort)
{
    if (pxPort == 0) {
        mFinished = true;
        Q_EMIT mxSig_ConnectionResult(false, QAbstractSocket::UnknownSocketError,
                                      tr("Error: Port number cannot be 0"), -1, QHostAddress());
        return false;
    }
    mPort = pxPort;
    connect(this, &QAbstractSocket::errorOccurred, this, &cxQTcpSocketPlus::mxOnError);
    connect(&mTimer, &QTimer::timeout, this, &cxQTcpSocketPlus::mxTimeout);
    connect(this, &QAbstractSocket::disconnected, this, &cxQTcpSocketPlus::mxOnDisconnected);
    connect(this, &QAbstractSocket::connected, this, &cxQTcpSocketPlus::mxOnConnected);
    return true;
}

void cxQTcpSocketPlus::mxConnectToHost(const QString& pxHost, quint16 pxPort,
                                       cxHostLookupPool* pxPool, bool pxPutAtFront)
{
    QHostAddress address;
    if (address.setAddress(pxHost)) {
        mxConnectToAddresses({address}, pxPort);
        return;
    }
    if (mxPrepare(pxPort))
        pxPool->mxLookup(this, pxHost, pxPutAtFront);
}

void cxQTcpSocketPlus::mxConnectToAddresses(const QList<QHostAddress>& pxAddresses, quint16 pxPort)
{
    if (!mxPrepare(pxPort))
        return;
    mAddresses = pxAddresses;
    mxStartInTurn();
}

void cxQTcpSocketPlus::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (pxQHostInfo.error() == QHostInfo::NoError) {
        mAddresses = pxQHostInfo.addresses();
        mxStartInTurn();
        return;
    }
    mFinished = true;
    Q_EMIT mxSig_ConnectionResult(false, QAbstractSocket::HostNotFoundError,
                                  pxQHostInfo.errorString(), -1, mTarget);
}

void cxQTcpSocketPlus::mxStart()
{
    mxDropAttempt();
    mTimer.start(int(mTimeoutMs));
    mStartCounter = cxPerformanceCounter::mxCounter();
    if (mAddresses.size() == 1)
        mTarget = mAddresses.first();
    else if (mAddresses.size() > 1)
        mTarget = mAttemptsSoFar < mAddresses.size() ? mAddresses.at(mAttemptsSoFar)
                                                     : mAddresses.first();
    mOutcome = cxTcpConnect::eInProgress;
    mAnswerMs = -1;
    setPeerAddress(mTarget);
    setPeerPort(mPort);
    setPeerName(mTarget.toString());
    setSocketState(QAbstractSocket::ConnectingState);
    Q_EMIT stateChanged(QAbstractSocket::ConnectingState);
    const cxTcpConnect::sxStep step = cxTcpConnect::mxStart(mTarget, mPort);
    if (step.mOutcome == cxTcpConnect::eInProgress || step.mOutcome == cxTcpConnect::eConnected) {
        mxOnStep(step);
        return;
    }
    // Queued, so that a result never reaches the caller from within its own call.
    QMetaObject::invokeMethod(this, [this, step] { mxOnStep(step); }, Qt::QueuedConnection);
}

void cxQTcpSocketPlus::mxOnStep(const cxTcpConnect::sxStep& pxStep)
{
    mOutcome = pxStep.mOutcome;
    if (mOutcome == cxTcpConnect::eInProgress) {
        mAttemptDescriptor = pxStep.mDescriptor;
        mWritable = new QSocketNotifier(mAttemptDescriptor, QSocketNotifier::Write, this);
        connect(mWritable, &QSocketNotifier::activated, this, &cxQTcpSocketPlus::mxOnWritable);
        return;
    }
    mAnswerMs = mxMsSinceStart();
    if (mOutcome == cxTcpConnect::eConnected) {
        if (setSocketDescriptor(pxStep.mDescriptor, QAbstractSocket::ConnectedState, mOpenMode)) {
            Q_EMIT connected();
            return;
        }
        cxTcpConnect::mxClose(pxStep.mDescriptor);
        mOutcome = cxTcpConnect::eFailed;
        mxOnError(error());
        return;
    }
    setSocketState(QAbstractSocket::UnconnectedState);
    QAbstractSocket::SocketError code = QAbstractSocket::NetworkError;
    if (mOutcome == cxTcpConnect::eRefused)
        code = QAbstractSocket::ConnectionRefusedError;
    else if (mOutcome == cxTcpConnect::eNoDescriptor)
        code = QAbstractSocket::SocketResourceError;
    else if (mOutcome == cxTcpConnect::eDenied)
        code = QAbstractSocket::SocketAccessError;
    setSocketError(code);
    setErrorString(pxStep.mSystemText);
    Q_EMIT errorOccurred(code);
}

void cxQTcpSocketPlus::mxOnWritable()
{
    const qintptr descriptor = mAttemptDescriptor;
    delete mWritable;
    mWritable = nullptr;
    mAttemptDescriptor = -1;
    mxOnStep(cxTcpConnect::mxResult(descriptor));
}

void cxQTcpSocketPlus::mxDropAttempt()
{
    delete mWritable;
    mWritable = nullptr;
    cxTcpConnect::mxClose(mAttemptDescriptor);
    mAttemptDescriptor = -1;
}

double cxQTcpSocketPlus::mxMsSinceStart() const
{
    return (cxMicroTime::mxMicroseconds(cxPerformanceCounter::mxCounter(), mCounterFrequency) -
            cxMicroTime::mxMicroseconds(mStartCounter, mCounterFrequency)) *
           0.001;
}

void cxQTcpSocketPlus::mxOnConnected()
{
    mFinished = true;
    mTimer.stop();
    mEndCounter = cxPerformanceCounter::mxCounter();
    mStartTimeUs = cxMicroTime::mxMicroseconds(mStartCounter, mCounterFrequency);
    mEndTimeUs = cxMicroTime::mxMicroseconds(mEndCounter, mCounterFrequency);
    Q_EMIT mxSig_ConnectionResult(true, QAbstractSocket::UnknownSocketError, QString(),
                                  (mEndTimeUs - mStartTimeUs) * 0.001, mTarget);

    mTimer.disconnect();
    connect(&mTimer, &QTimer::timeout, this, &cxQTcpSocketPlus::mxOnIdleTimeout);
    mTimer.start(kIdleLimitMs);
}

void cxQTcpSocketPlus::mxOnError(QAbstractSocket::SocketError pxError)
{
    if (mFinished)
        return;
    // Without a descriptor a second attempt fails alike.
    if (mAttemptsSoFar == mRetries || pxError == QAbstractSocket::RemoteHostClosedError ||
        pxError == QAbstractSocket::SocketResourceError) {
        mxReportFailure(pxError, errorString());
        return;
    }
    ++mAttemptsSoFar;
    abort();
    // Queued, so the failed attempt has fully unwound before the next one begins.
    QMetaObject::invokeMethod(this, &cxQTcpSocketPlus::mxStart, Qt::QueuedConnection);
}

void cxQTcpSocketPlus::mxReportFailure(QAbstractSocket::SocketError pxError,
                                       const QString& pxErrorString)
{
    mFinished = true;
    mTimer.stop();
    Q_EMIT mxSig_ConnectionResult(false, pxError, pxErrorString, -1, mTarget);
}

void cxQTcpSocketPlus::mxTimeout()
{
    mxDropAttempt();
    setSocketState(QAbstractSocket::UnconnectedState);
    setErrorString(tr("Connection timeout."));
    mxOnError(QAbstractSocket::SocketTimeoutError);
}

void cxQTcpSocketPlus::mxOnDisconnected()
{
    if (!mFinished)
        return;
    Q_EMIT mxSig_ConnectionResult(false, QAbstractSocket::RemoteHostClosedError,
                                  tr("Connection lost."), -1, mTarget);
}

void cxQTcpSocketPlus::mxOnIdleTimeout()
{
    Q_EMIT disconnected();
    mFinished = true;
}
