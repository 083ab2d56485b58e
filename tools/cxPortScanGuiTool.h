#pragma once
#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include "tools/sxPortResult.h"

class cxHostLookupPool;
class cxQTcpSocketPlus;

// Scans the ports of one host, one connection probe at a time with a pause after each result,
// and reports every step by mxSig_Result. Deletes itself after its final report.
class cxPortScanGuiTool : public QObject
{
    Q_OBJECT
public:
    // pxPorts in test order (cxPortList); the engines of one scan share the one list. pxPool
    // resolves the host.
    cxPortScanGuiTool(QObject* pxParent, const QString& pxHost, const QVector<quint16>& pxPorts,
                      quint32 pxToolId, qint32 pxTimeoutMs, qint32 pxDelayMs, quint8 pxRetries,
                      cxHostLookupPool* pxPool);

    // Drops the ports not yet tested; the next step then sends the final report.
    void mxClearRemainingPorts() { mNextPort = mPorts.size(); }

    // What a probe's result says of its port.
    static sxPortResult::eState mxStateOf(bool pxSuccessful,
                                          QAbstractSocket::SocketError pxSocketError,
                                          const QString& pxErrorString);

Q_SIGNALS:
    // After every port and once at the end (pxIsFinal): the ports tested so far, in test order.
    void mxSig_Result(uint pxToolId, QString pxHost, QString pxIpAddress,
                      QVector<sxPortResult> pxResults, bool pxIsFinal);

public Q_SLOTS:
    void mxRunOneInTheList();
    void mxConnectionResult(bool pxSuccessful,
                            QAbstractSocket::SocketError pxSocketError = QAbstractSocket::UnknownSocketError,
                            QString pxErrorString = QString(), double pxElapsedTimeInMs = -1,
                            QHostAddress pxQHostAddress = QHostAddress());

private:
    cxHostLookupPool* mPool;            // resolves mHost
    quint32 mToolId;                    // id of the host's row
    quint8 mRetries;                    // passed to every probe
    qint32 mTimeoutMs;                  // passed to every probe, ms
    qint32 mDelayMs;                    // pause after each port's result, ms
    cxQTcpSocketPlus* mCurrentProbe = nullptr; // probe of the port in progress
    QString mHost;                      // host text as entered
    quint16 mCurrentPort = 0;           // port in progress
    QVector<quint16> mPorts;            // all ports of the scan, in test order, shared
    int mNextPort = 0;                  // index in mPorts of the next port to test
    QVector<sxPortResult> mResults;     // tested ports, in test order
    QString mIpAddress;                 // address used by the latest probe
    QTimer mPause;                      // the pause after a result, then the next port
};
