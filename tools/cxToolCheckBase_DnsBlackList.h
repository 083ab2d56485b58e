#pragma once
#include <QDnsLookup>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QStringList>

class cxHostLookupPool;
class QTimer;

// Checks one host against DNS-based blacklists, one zone after the other: the A record of the
// host's reversed address (or of the name) under each zone decides listed (a 127.x answer, with
// the zone's TXT reason fetched after it), not listed (the name does not exist) or offline
// (anything else, after one retry). Reports progress after every zone, then "@F" with the three
// lists, and deletes itself. Lives on the GUI thread.
class cxToolCheckBase_DnsBlackList : public QObject
{
    Q_OBJECT
public:
    cxToolCheckBase_DnsBlackList(QObject* pxParent, cxHostLookupPool* pxPool, const QString& pxHost,
                                 const QStringList& pxZones, quint32 pxTimeoutMs, quint8 pxRetries,
                                 quint8 pxMode, bool pxPutAtFront);

    // Reversed octets (IPv4) or nibbles (IPv6) of the address, each followed by ".".
    static QString mxQueryPrefix(const QHostAddress& pxAddress);

    // Ends the check with what it has decided so far: the final report follows at once.
    void mxCancel();

    // Progress reports, TXT reasons and sorted final lists; the creators switch it on.
    bool mDetailedReporting = false;

public Q_SLOTS:
    void mxStart();
    void mxLookupNext();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnDnsRecordResult(bool pxComesFromTimeOut = false);
    void mxOnTimeout();

Q_SIGNALS:
    void mxSig_Result(QString txErrorString, QStringList pxServers_WhereIsListed,
                      QStringList pxServers_WhereIsNotListed, QStringList pxServers_NotConnected,
                      QStringList pxHostAndResolvedIp);

private:
    void mxFail(const QString& pxErrorString);
    void mxStartLookup(QDnsLookup::Type pxType); // a new query for the current zone
    void mxQueueLookupNext();
    void mxReportProgress();

    cxHostLookupPool* mPool;        // name resolution
    QStringList mZones;             // zones still to query, in the creator's order
    QString mCurrentZone;           // zone being queried
    QStringList mNotListed;         // zones where the name does not exist
    QStringList mListed;            // "zone,ttl[,reason]" of the zones that list the host
    QStringList mOffline;           // zones without a usable answer
    QString mHost;                  // the host; the query prefix once resolved
    bool mPutAtFront;               // passed to the pool's lookup request
    QDnsLookup* mLookup = nullptr;  // current query, replaced for every zone
    QTimer* mTimer;                 // limit of one query
    quint8 mRetriesSoFar = 0;       // of the current zone
    quint8 mRetriesAllowed;         // set by the creator
    quint8 mMode;                   // 0 = IP (query the address), 1 = Hostname (query the name)
    QStringList mHostAndResolvedIp; // [host as passed, resolved address or empty]
    qint32 mLookupId = 0;           // the pool request this check waits for
    bool mDone = false;             // final or error report sent; later answers are ignored
};
