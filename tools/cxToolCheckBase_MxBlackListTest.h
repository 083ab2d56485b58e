#pragma once
#include <QDnsMailExchangeRecord>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class cxDnsBlacklistCodes;
class cxDnsBlacklistHealth;
class cxHostLookupPool;
class cxToolCheckBase_DnsBlackList;
class QDnsLookup;

// Tests every mail server of a domain against the blacklists: looks up the MX records, then
// runs one DNS blacklist check per mail server, one after the other, passing each report on
// ("@C" when a server is done, "@E..." when its check failed) and ends with "@F" and the merged
// lists. Lives on the GUI thread and deletes itself after its last report.
class cxToolCheckBase_MxBlackListTest : public QObject
{
    Q_OBJECT
public:
    // pxPool resolves the servers and the zones' names.
    cxToolCheckBase_MxBlackListTest(QObject* pxParent, cxHostLookupPool* pxPool,
                                    const QString& pxHost, const QStringList& pxZones,
                                    quint8 pxMode);

    // The run's test points of the zones, handed to every server's check.
    QPointer<cxDnsBlacklistHealth> mHealth;
    // The run's return codes, handed to every server's check.
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes;

    // Tests no further server; the current one ends with what it has decided so far.
    void mxCancel();

    // "<TABLE ...>" of preference, exchange (escaped) and TTL of each record.
    static QString mxMxTable(const QList<QDnsMailExchangeRecord>& pxRecords);

public Q_SLOTS:
    void mxStart();
    void mxRunNext();
    void mxOnDnsRecordResult();
    void mxOnBlacklistResult(QString pxErrorString, QStringList pxServers_WhereIsListed,
                             QStringList pxServers_WhereIsNotListed,
                             QStringList pxServers_NotConnected,
                             QStringList pxHost_ResolvedIp_MxRec);

Q_SIGNALS:
    void mxSig_Result(QString txErrorString, QStringList pxServers_WhereIsListed,
                      QStringList pxServers_WhereIsNotListed, QStringList pxServers_NotConnected,
                      QStringList pxHostAndResolvedIp);

private:
    void mxEnd(const QString& pxErrorString);

    cxHostLookupPool* mPool;                           // handed to every server's check
    QDnsLookup* mMxLookup;                             // type MX of the host as typed
    QPointer<cxToolCheckBase_DnsBlackList> mCurrentCheck; // check of the server being tested
    QStringList mInfo;              // [host, "" (never resolved here), MX table]
    QList<QDnsMailExchangeRecord> mMxRecords; // servers not yet tested, in order
    QStringList mZones;             // the blacklist zones
    quint8 mMode;                   // 0 = IP, 1 = Hostname, handed to every check
    QStringList mMergedListed;      // results of all servers
    QStringList mMergedNotListed;
    QStringList mMergedOffline;
    bool mDone = false;             // last report sent
};
