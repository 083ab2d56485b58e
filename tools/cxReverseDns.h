#pragma once
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QTimer>

class cxHostLookupPool;

// Translates one address (or the address of one name) into its host name and checks that the
// name leads back to the same address. Each step goes through the host lookup pool and has its
// own time limit, counted from when the pool starts the step's request (not while it waits in
// the pool's queue); the page is built up step by step and reported once, by mxSig_Result.
// Deletes itself after that report.
class cxReverseDns : public QObject
{
    Q_OBJECT
public:
    cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool,
                 qint32 pxStartDelayMs);

Q_SIGNALS:
    // pxHostIp: the address looked up in reverse; pxHostName: the name it gave;
    // pxHostNameIp: that name's address; pxFinalResult: the HTML page body.
    void mxSig_Result(QString pxHost, QString pxHostIp, QString pxHostName, QString pxHostNameIp,
                      QString pxFinalResult);

public Q_SLOTS:
    void mxStart();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxTimeout();
    void mxProcessResult(bool pxSuccessful = true);
    void mxOnLookupStarted(qint32 pxLookupId);

private:
    // Only the answer to the latest request counts; anything after the report is dropped.
    bool mxIsAwaited(const QHostInfo& pxQHostInfo) const;
    void mxRequest(qint32 pxRequestId); // waits for that request; its limit starts with it

    QString mHost;                 // entry as typed, address or name
    QString mHostIp;               // address looked up in reverse
    QString mHostName;             // name the reverse lookup returned
    QString mHostNameIp;           // that name's address shown: the looked-up one, if among them
    bool mPending = false;         // a pool request is outstanding
    QString mFinalResult;          // HTML page body, built step by step
    QTimer mStartTimer;            // delays mxStart
    QTimer mTimeoutTimer;          // limits each step
    qint32 mRequestId = 0;         // pool id of the latest request
    qint32 mStartDelayMs;          // from the controller, ms
    qint32 mTimeoutMs = 10000;     // limit of one step, ms
    cxHostLookupPool* mPool;
};
