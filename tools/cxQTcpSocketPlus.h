#pragma once
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QTcpSocket>
#include <QTimer>

#include "platform/cxTcpConnect.h"

class cxHostLookupPool;
class QSocketNotifier;

// A TCP socket that makes one timed connection attempt per try, moves through the target's
// addresses on retries and reports the outcome once through mxSig_ConnectionResult. After a
// successful connection it reports "Connection lost." when the peer goes away or the
// connection stays idle for a minute. Its first attempt waits for one of the program's
// connection slots (cxSocketSlots), which it holds until it goes; the attempt's time counts
// from its start. Each attempt connects a socket of the system's own and hands it to this one
// once connected, so that a failure is told by the system's error code (mxOutcome). Lives on
// the GUI thread; only the name lookup runs on the pool's threads.
class cxQTcpSocketPlus : public QTcpSocket
{
    Q_OBJECT
public:
    cxQTcpSocketPlus(QObject* pxParent, quint8 pxRetries, quint32 pxTimeoutMs,
                     QIODevice::OpenMode pxOpenMode);
    ~cxQTcpSocketPlus() override;

    // An address literal is tried directly; a name goes to the pool first.
    void mxConnectToHost(const QString& pxHost, quint16 pxPort, cxHostLookupPool* pxPool,
                         bool pxPutAtFront);
    // Tries pxAddresses as a name's, for a caller that looked the name up once for many ports.
    void mxConnectToAddresses(const QList<QHostAddress>& pxAddresses, quint16 pxPort);

    // How the latest attempt ended by the system's word; eInProgress while it runs and after
    // it timed out.
    cxTcpConnect::eOutcome mxOutcome() const { return mOutcome; }
    // Milliseconds from the latest attempt's start to its answer (connected, refused or
    // unreachable); -1 while none came.
    double mxAnswerMs() const { return mAnswerMs; }

public Q_SLOTS:
    void mxStart();
    void mxTimeout();
    void mxOnConnected();
    void mxOnError(QAbstractSocket::SocketError pxError);
    void mxOnDisconnected();
    void mxOnIdleTimeout();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);

Q_SIGNALS:
    void mxSig_ConnectionResult(bool pxSuccessful,
                                QAbstractSocket::SocketError pxSocketError = QAbstractSocket::UnknownSocketError,
                                QString pxErrorString = QString(), double pxElapsedTimeInMs = -1,
                                QHostAddress pxQHostAddress = QHostAddress());

private:
    bool mxPrepare(quint16 pxPort);    // false: port 0, reported at once
    void mxReportFailure(QAbstractSocket::SocketError pxError, const QString& pxErrorString);
    void mxStartInTurn();               // the first attempt, once a connection slot is free
    void mxOnStep(const cxTcpConnect::sxStep& pxStep);
    void mxOnWritable();                // the attempt in progress ended
    void mxDropAttempt();               // closes the socket of an attempt in progress
    double mxMsSinceStart() const;

    quint8 mAttemptsSoFar = 0;          // attempts already repeated
    quint8 mRetries;                    // further attempts allowed after the first
    quint32 mTimeoutMs;                 // limit of one attempt, ms
    QIODevice::OpenMode mOpenMode;      // passed to every attempt
    quint16 mPort = 0;                  // target port
    QList<QHostAddress> mAddresses;     // candidate addresses of the target
    bool mFinished = false;             // connected, or the final failure was reported
    bool mWaiting = false;              // waits for a connection slot
    bool mHoldsSlot = false;            // holds one of the program's connection slots
    QTimer mTimer;                      // attempt limit; the idle timer once connected
    double mStartTimeUs = 0.0;          // start of the current attempt, µs
    double mEndTimeUs = 0.0;            // moment of connection, µs
    qint64 mCounterFrequency;           // performance counter ticks per second
    qint64 mStartCounter = 0;           // counter at the start of the current attempt, ticks
    qint64 mEndCounter = 0;             // counter at connection, ticks
    QHostAddress mTarget;               // address of the current attempt; null until chosen
    qintptr mAttemptDescriptor = -1;    // socket of the attempt in progress, not yet this one's
    QSocketNotifier* mWritable = nullptr; // tells when that attempt ends
    cxTcpConnect::eOutcome mOutcome = cxTcpConnect::eInProgress; // of the latest attempt
    double mAnswerMs = -1;              // answer time of the latest attempt, ms
};

// The result signal carries an address; receivers may queue it or inspect it by type.
Q_DECLARE_METATYPE(QHostAddress)
