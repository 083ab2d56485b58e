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
#include "tools/sxBlacklistResolver.h"
#include "tools/sxBlacklistZoneResult.h"

class cxDnsBlacklistQuery;
class cxHostLookupPool;

// Checks one host against DNS-based blacklists, one zone after the other: the A record of each
// of the host's reversed addresses (or of the name) under the zone decides listed (a listing by
// the zone's return codes, with the zone's TXT records fetched after it), not listed (no A
// record) or offline (anything else, after one retry, with its cause). A name is checked by
// every address it resolves to, IPv4 first, the addresses of one zone side by side; each
// address gets a result of its own. With the run's test points at hand, a zone that lists
// every entry counts offline. Reports progress after every zone, then its final report (or
// its failure), and deletes itself. Lives on the GUI thread.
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

    // Progress reports, TXT records and sorted final results; the creators switch it on.
    bool mDetailedReporting = false;
    // The run's test points of the zones; without them every answer is taken as it comes.
    QPointer<cxDnsBlacklistHealth> mHealth;
    // The run's return codes; without them only the rules that hold for every zone apply.
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes;
    // The run's resolver.
    sxBlacklistResolver mResolver;

    static const int kAddressesChecked = 8; // of a name's addresses, IPv4 ones first

public Q_SLOTS:
    void mxStart();
    void mxLookupNext();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);

Q_SIGNALS:
    // After every zone: the results so far.
    void mxSig_Progress(sxBlacklistCheckReport pxReport);
    // The last report: every zone decided (or all decided before a cancel).
    void mxSig_Finished(sxBlacklistCheckReport pxReport);
    // The check could not start (no zone, a name without address): nothing follows.
    void mxSig_Failed(sxBlacklistCheckReport pxReport, QString pxError);

private:
    void mxFail(const QString& pxError);
    // Decides the current zone once all its queries and the test points they need are in.
    void mxDecideZoneWhenReady();
    static cxDnsBlacklistHealth::eEntry mxEntryOf(const QHostAddress& pxAddress);

    cxHostLookupPool* mPool;        // name resolution
    QStringList mZones;             // zones still to query, in the creator's order
    QString mCurrentZone;           // zone being queried
    sxBlacklistCheckReport mReport; // host, addresses checked and the results so far
    QStringList mPrefixes;          // query prefix of every entry checked
    QStringList mEntries;           // per prefix: the address in text form, or the name
    QList<cxDnsBlacklistHealth::eEntry> mEntryKinds; // per prefix: what it asks for
    bool mPutAtFront;               // passed to the pool's lookup request
    QList<cxDnsBlacklistQuery*> mQueries; // of the current zone, one per prefix
    int mTimeoutMs;                 // limit of one query, ms
    quint8 mRetriesAllowed;         // set by the creator
    quint8 mMode;                   // 0 = IP (query the address), 1 = Hostname (query the name)
    qint32 mLookupId = 0;           // the pool request this check waits for
    bool mDone = false;             // final or error report sent; later answers are ignored
};
