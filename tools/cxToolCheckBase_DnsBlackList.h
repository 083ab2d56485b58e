#pragma once
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "tools/cxDnsBlacklistCodes.h"
#include "tools/cxDnsBlacklistHealth.h"

class cxDnsBlacklistQuery;
class cxHostLookupPool;

// Checks one host against DNS-based blacklists, one zone after the other: the A record of each
// of the host's reversed addresses (or of the name) under the zone decides listed (a listing by
// the zone's return codes, with the zone's TXT reason fetched after it), not listed (the name
// does not exist) or offline (anything else, after one retry, with its reason). A name is checked by every address it resolves to,
// IPv4 first, the addresses of one zone side by side; the zone lists the host when it lists any
// of them. With the run's test points at hand, a zone that lists every entry counts offline.
// Reports progress after every zone, then "@F" with the three lists, and deletes itself. Lives
// on the GUI thread.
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
    // The run's test points of the zones; without them every answer is taken as it comes.
    QPointer<cxDnsBlacklistHealth> mHealth;
    // The run's return codes; without them only the rules that hold for every zone apply.
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes;

    static const int kAddressesChecked = 8; // of a name's addresses, IPv4 ones first

public Q_SLOTS:
    void mxStart();
    void mxLookupNext();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);

Q_SIGNALS:
    void mxSig_Result(QString txErrorString, QStringList pxServers_WhereIsListed,
                      QStringList pxServers_WhereIsNotListed, QStringList pxServers_NotConnected,
                      QStringList pxHostAndResolvedIp);

private:
    void mxFail(const QString& pxErrorString);
    // Decides the current zone once all its queries and the test points they need are in.
    void mxDecideZoneWhenReady();
    void mxReportProgress();
    static cxDnsBlacklistHealth::eEntry mxEntryOf(const QHostAddress& pxAddress);

    cxHostLookupPool* mPool;        // name resolution
    QStringList mZones;             // zones still to query, in the creator's order
    QString mCurrentZone;           // zone being queried
    QStringList mNotListed;         // "zone[,,note]" of the zones where no name exists
    QStringList mListed;            // "zone,ttl[,reason]" of the zones that list the host
    QStringList mOffline;           // "zone[,,reason]" of the zones without a usable answer
    QString mHost;                  // the host as passed
    QStringList mPrefixes;          // query prefix of every address checked (or of the name)
    QStringList mAddresses;         // per prefix: the address in text form (none for a name)
    QList<cxDnsBlacklistHealth::eEntry> mEntries; // per prefix: what it asks for
    bool mPutAtFront;               // passed to the pool's lookup request
    QList<cxDnsBlacklistQuery*> mQueries; // of the current zone, one per prefix
    int mTimeoutMs;                 // limit of one query, ms
    quint8 mRetriesAllowed;         // set by the creator
    quint8 mMode;                   // 0 = IP (query the address), 1 = Hostname (query the name)
    QStringList mHostAndResolvedIp; // [host as passed, addresses checked or empty]
    qint32 mLookupId = 0;           // the pool request this check waits for
    bool mDone = false;             // final or error report sent; later answers are ignored
};
