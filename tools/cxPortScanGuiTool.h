#pragma once
#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class cxQTcpSocketPlus;
class cxToolsGui;

// Scans the ports of one host, one connection probe at a time with a pause after each result,
// and reports every step to the tools controller. Deletes itself after its final report.
class cxPortScanGuiTool : public QObject
{
    Q_OBJECT
public:
    cxPortScanGuiTool(cxToolsGui* pxParent, const QString& pxHost, const QString& pxPortList,
                      quint32 pxToolId, qint32 pxTimeoutMs, qint32 pxDelayMs, quint8 pxRetries);

    // Ports in test order: "a-b" adds a..b when a < b <= 65535, any other part adds its value
    // (an empty part or a non-number adds 0) unless it is above 65535.
    static QList<quint16> mxParsePortList(const QString& pxPortList);

    // Drops the ports not yet tested; the next step then sends the final report.
    void mxClearRemainingPorts() { mRemainingPorts.clear(); }

public Q_SLOTS:
    void mxRunOneInTheList();
    void mxConnectionResult(bool pxSuccessful,
                            QAbstractSocket::SocketError pxSocketError = QAbstractSocket::UnknownSocketError,
                            QString pxErrorString = QString(), double pxElapsedTimeInMs = -1,
                            QHostAddress pxQHostAddress = QHostAddress());

private:
    cxToolsGui* mToolsGui;
    quint32 mToolId;                    // id of the host's row
    quint8 mRetries;                    // passed to every probe
    qint32 mTimeoutMs;                  // passed to every probe, ms
    qint32 mDelayMs;                    // pause after each port's result, ms
    cxQTcpSocketPlus* mCurrentProbe = nullptr; // probe of the port in progress
    QString mHost;                      // host text as entered
    quint16 mCurrentPort = 0;           // port in progress
    QList<quint16> mRemainingPorts;     // not yet tested, in test order
    QStringList mResultPorts;           // tested ports, decimal, in test order
    QStringList mResultStatuses;        // "OPEN" or "CLOSED", parallel to mResultPorts
    QString mIpAddress;                 // address used by the latest probe
    QTimer mPause;                      // the pause after a result, then the next port
};
