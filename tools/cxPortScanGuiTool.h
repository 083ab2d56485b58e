#pragma once
#include <QAbstractSocket>
#include <QBitArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>

#include "platform/cxTcpConnect.h"
#include "tools/sxPortResult.h"
#include "tools/sxPortScanProgress.h"

class cxHostLookupPool;
class cxQTcpSocketPlus;

// Scans the ports of one host and reports every step by mxSig_Result; deletes itself after its
// final report. With one connection at once it tests one port after another with a pause after
// each result. With more it keeps a window of connections open: each
// answer widens the window by one up to the chosen count; a time-out while the host answers
// other ports halves it (once for the connections started before the halving); each port's
// time-out is the smoothed round trip plus four times its variation (100 ms to the form's
// time-out); a port that timed out is tried once more; the pause is the least gap between
// two starts; a name is looked up once, not once per port; the connections of all scans together start a few dozen per pass of the event
// loop (cxConnectPacer). Results are reported in test order either way.
class cxPortScanGuiTool : public QObject
{
    Q_OBJECT
public:
    // pxPorts in test order (cxPortList); the engines of one scan share the one list. pxPool
    // resolves the host. pxParallel: connections at once, 1 to 512.
    cxPortScanGuiTool(QObject* pxParent, const QString& pxHost, const QVector<quint16>& pxPorts,
                      quint32 pxToolId, qint32 pxTimeoutMs, qint32 pxDelayMs, quint8 pxRetries,
                      cxHostLookupPool* pxPool, int pxParallel = 1);

    // Drops the ports not yet tested; the next step then sends the final report.
    void mxClearRemainingPorts();

    // What a probe's result says of its port.
    static sxPortResult::eState mxStateOf(bool pxSuccessful,
                                          QAbstractSocket::SocketError pxSocketError,
                                          cxTcpConnect::eOutcome pxOutcome);

    // The scan's own figures: connections outstanding now and at most so far, the window.
    int mxOutstanding() const { return mInFlight.size(); }
    int mxMostOutstanding() const { return mMostOutstanding; }
    int mxWindow() const { return int(mWindow); }

Q_SIGNALS:
    // After ports were tested and once at the end (pxIsFinal): the ports tested so far, in
    // test order.
    void mxSig_Result(uint pxToolId, QString pxHost, QString pxIpAddress,
                      QVector<sxPortResult> pxResults, bool pxIsFinal);
    // Just before each report that is not the final one: how far the scan has come.
    void mxSig_Progress(uint pxToolId, sxPortScanProgress pxProgress);

public Q_SLOTS:
    void mxRunOneInTheList();
    // The parallel scan's one look-up of the host's name.
    void mxOnHostLookupResult(QHostInfo pxInfo);
    void mxConnectionResult(bool pxSuccessful,
                            QAbstractSocket::SocketError pxSocketError = QAbstractSocket::UnknownSocketError,
                            QString pxErrorString = QString(), double pxElapsedTimeInMs = -1,
                            QHostAddress pxQHostAddress = QHostAddress());

private:
    struct sxInFlight
    {
        int mIndex = 0;        // in mPorts
        bool mSecondTry = false;
        qint64 mStartMs = 0;   // on mClock
    };

    bool mxIsParallel() const { return mParallel > 1; }
    void mxFinish();
    void mxReportProgress(int pxDone);
    void mxStartParallel();        // opens connections while the window has room
    void mxParallelResult(cxQTcpSocketPlus* pxProbe, bool pxSuccessful,
                          QAbstractSocket::SocketError pxSocketError, const QString& pxErrorString,
                          const QHostAddress& pxAddress);
    void mxNoteRoundTrip(double pxMs);
    qint32 mxPortTimeoutMs() const;
    void mxRecord(int pxIndex, const sxPortResult& pxResult);
    static sxPortResult mxResultOf(quint16 pxPort, bool pxSuccessful,
                                   QAbstractSocket::SocketError pxSocketError,
                                   const QString& pxErrorString, cxTcpConnect::eOutcome pxOutcome);

    cxHostLookupPool* mPool;            // resolves mHost
    quint32 mToolId;                    // id of the host's row
    quint8 mRetries;                    // passed to every probe
    qint32 mTimeoutMs;                  // limit of one attempt, ms
    qint32 mDelayMs;                    // pause after each result, or least gap between starts, ms
    int mParallel;                      // connections at once
    cxQTcpSocketPlus* mCurrentProbe = nullptr; // probe of the port in progress, one at a time
    QString mHost;                      // host text as entered
    quint16 mCurrentPort = 0;           // port in progress, one at a time
    QVector<quint16> mPorts;            // all ports of the scan, in test order, shared
    int mNextPort = 0;                  // index in mPorts of the next port to test
    QVector<sxPortResult> mResults;     // tested ports, in test order
    QString mIpAddress;                 // address used by the latest probe
    QTimer mPause;                      // the pause, then the next port (or start)

    // The parallel scan.
    QList<QHostAddress> mAddresses;     // the host's, looked up once for all its ports
    bool mLookupAsked = false;          // the name went to the pool
    QHash<cxQTcpSocketPlus*, sxInFlight> mInFlight; // connections outstanding
    QVector<int> mSecondTries;          // indexes of timed-out ports to try once more
    QVector<sxPortResult> mByIndex;     // results by index in mPorts
    QBitArray mDone;                    // which of mByIndex hold a result
    double mWindow = 1;                 // connections allowed at once now
    int mMostOutstanding = 0;           // the most connections outstanding at once so far
    double mSmoothedRttMs = -1;         // smoothed round trip of the answers; -1 before one
    double mRttVariationMs = 0;         // its mean variation
    QElapsedTimer mClock;               // since the engine's start, either scan
    qint64 mLastStartMs = -1;           // latest connection start
    qint64 mLastAnswerMs = -1;          // latest answer (connected, refused or unreachable)
    qint64 mLastHalvingMs = -1;         // latest halving of the window
    QTimer mReport;                     // gathers the results of one moment into one report
    bool mFinished = false;             // the final report went
};
