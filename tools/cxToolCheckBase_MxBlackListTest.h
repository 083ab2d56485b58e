#pragma once
#include <QDnsMailExchangeRecord>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "tools/sxBlacklistResolver.h"
#include "tools/sxBlacklistZoneResult.h"

class cxDnsBlacklistCodes;
class cxDnsBlacklistHealth;
class cxHostLookupPool;
class cxToolCheckBase_DnsBlackList;
class QDnsLookup;

// Tests every mail server of a domain against the blacklists: looks up the MX records, then
// runs one DNS blacklist check per mail server, one after the other, passing each report on,
// and ends with the results of all servers together. Lives on the GUI thread and deletes
// itself after its last report.
class cxToolCheckBase_MxBlackListTest : public QObject
{
    Q_OBJECT
public:
    // pxPool resolves the servers and the zones' names.
    cxToolCheckBase_MxBlackListTest(QObject* pxParent, cxHostLookupPool* pxPool,
                                    const QString& pxHost, const QStringList& pxZones,
                                    quint8 pxMode);

    // The run's test points of the zones, return codes and resolver, handed to every
    // server's check.
    QPointer<cxDnsBlacklistHealth> mHealth;
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes;
    sxBlacklistResolver mResolver;

    // Tests no further server; the current one ends with what it has decided so far.
    void mxCancel();

public Q_SLOTS:
    void mxStart();

Q_SIGNALS:
    // The domain's mail servers, in the order they will be tested.
    void mxSig_MailServers(QString pxHost, QList<QDnsMailExchangeRecord> pxRecords);
    // Progress and end of one mail server's check (the report's host is the server).
    void mxSig_ServerProgress(QString pxHost, sxBlacklistCheckReport pxServer);
    void mxSig_ServerFinished(QString pxHost, sxBlacklistCheckReport pxServer);
    void mxSig_ServerFailed(QString pxHost, sxBlacklistCheckReport pxServer, QString pxError);
    // The last report: the results of every server, in testing order.
    void mxSig_Finished(QString pxHost, QList<sxBlacklistZoneResult> pxResults);
    // The test could not start or no server gave a result: nothing follows.
    void mxSig_Failed(QString pxHost, QString pxError);

private:
    void mxOnDnsRecordResult();
    void mxRunNext();
    void mxEnd(const QString& pxError);

    cxHostLookupPool* mPool;                           // handed to every server's check
    QDnsLookup* mMxLookup;                             // type MX of the host as typed
    QPointer<cxToolCheckBase_DnsBlackList> mCurrentCheck; // check of the server being tested
    QString mHost;                                     // as typed: identifies the row
    QList<QDnsMailExchangeRecord> mMxRecords;          // servers not yet tested, in order
    QStringList mZones;                                // the blacklist zones
    quint8 mMode;                   // 0 = IP, 1 = Hostname, handed to every check
    QList<sxBlacklistZoneResult> mMerged;              // results of all servers tested
    bool mDone = false;             // last report sent
};
