#include "tools/cxPortScanGuiTool.h"

#include "lookups/cxHostLookupPool.h"
#include "tools/cxQTcpSocketPlus.h"

#include <QCoreApplication>
#include <QTimer>

cxPortScanGuiTool::cxPortScanGuiTool(QObject* pxParent, const QString& pxHost,
                                     const QVector<quint16>& pxPorts, quint32 pxToolId,
                                     qint32 pxTimeoutMs, qint32 pxDelayMs, quint8 pxRetries,
                                     cxHostLookupPool* pxPool)
    : QObject(pxParent), mPool(pxPool), mToolId(pxToolId), mRetries(pxRetries),
      mTimeoutMs(pxTimeoutMs), mDelayMs(pxDelayMs), mHost(pxHost),
      mPorts(pxPorts)
{
    mPause.setSingleShot(true);
    mPause.setTimerType(Qt::PreciseTimer);
    connect(&mPause, &QTimer::timeout, this, &cxPortScanGuiTool::mxRunOneInTheList);
    // Queued, so that a list without ports reports only after the controller has counted this
    // host and switched the tab to running.
    QMetaObject::invokeMethod(this, &cxPortScanGuiTool::mxRunOneInTheList, Qt::QueuedConnection);
}

void cxPortScanGuiTool::mxRunOneInTheList()
{
    if (mNextPort >= mPorts.size()) {
        // After a cancel neither the pause nor a probe still in flight may add to the finished
        // table.
        mPause.stop();
        delete mCurrentProbe;
        mCurrentProbe = nullptr;
        emit mxSig_Result(mToolId, mHost, mIpAddress, mResults, true);
        deleteLater();
        return;
    }
    mCurrentPort = mPorts.at(mNextPort++);
    mCurrentProbe = new cxQTcpSocketPlus(this, mRetries, quint32(mTimeoutMs), QIODevice::ReadOnly);
    connect(mCurrentProbe, &cxQTcpSocketPlus::mxSig_ConnectionResult, this,
            &cxPortScanGuiTool::mxConnectionResult);
    mCurrentProbe->mxConnectToHost(mHost, mCurrentPort, mPool, true);
}

void cxPortScanGuiTool::mxConnectionResult(bool pxSuccessful, QAbstractSocket::SocketError pxSocketError,
                                           QString pxErrorString, double, QHostAddress pxQHostAddress)
{
    mCurrentProbe->disconnect(this); // its later "Connection lost." belongs to no port
    mCurrentProbe->deleteLater();
    mCurrentProbe = nullptr;
    mIpAddress = pxQHostAddress.toString(); // empty when no address was chosen
    sxPortResult result;
    result.mPort = mCurrentPort;
    result.mState = mxStateOf(pxSuccessful, pxSocketError, pxErrorString);
    // A probe that could not open its socket says nothing of the port.
    if (!pxSuccessful && pxSocketError == QAbstractSocket::SocketResourceError)
        result.mNotTested = pxErrorString;
    mResults.append(result);
    // The pause counts from the result, so the time the window takes to show it (a growing
    // table laid out again) runs within the pause rather than after it.
    mPause.start(mDelayMs);
    emit mxSig_Result(mToolId, mHost, mIpAddress, mResults, false);
}

sxPortResult::eState cxPortScanGuiTool::mxStateOf(bool pxSuccessful,
                                                  QAbstractSocket::SocketError pxSocketError,
                                                  const QString& pxErrorString)
{
    if (pxSuccessful)
        return sxPortResult::eOpen;
    if (pxSocketError == QAbstractSocket::SocketTimeoutError)
        return sxPortResult::eFiltered;
    if (cxQTcpSocketPlus::mxIsUnreachable(pxSocketError, pxErrorString))
        return sxPortResult::eUnreachable;
    // The system's own time-out, past the form's when that is longer, is no answer either.
    if (pxSocketError == QAbstractSocket::NetworkError &&
        pxErrorString == QCoreApplication::translate("QNativeSocketEngine", "Connection timed out"))
        return sxPortResult::eFiltered;
    return sxPortResult::eClosed;
}
