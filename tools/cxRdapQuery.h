#pragma once
#include "tools/cxRdapJson.h"
#include "tools/sxRdapAnswer.h"
#include "tools/sxRdapResult.h"

#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class cxRdapFetch;

// One RDAP look-up of a domain name, an address or an AS number: finds the service in the bootstrap copies
// (fetching the current bootstrap file when none lists it, and refreshing the program's own
// copy in the background once a day), asks the registry and, for a domain, the registrar its
// answer links to. Reports once through mxSig_Result, then deletes itself. GUI thread.
class cxRdapQuery : public QObject
{
    Q_OBJECT
public:
    // pxDataDir holds the program's own bootstrap copy; pxBootstrapBase is the address of the
    // current bootstrap files (ending with "/").
    cxRdapQuery(QObject* pxParent, QNetworkAccessManager* pxManager, const QString& pxDataDir,
                const QString& pxBootstrapBase, const QString& pxQuery);
    // The AS pxAsn (an autnum query).
    cxRdapQuery(QObject* pxParent, QNetworkAccessManager* pxManager, const QString& pxDataDir,
                const QString& pxBootstrapBase, quint32 pxAsn);

    // Bytes the answers of the whole run may still have; this query's answers count too.
    void mxSetRunBudget(const std::shared_ptr<qint64>& pxBudget) { mRunBudget = pxBudget; }
    void mxStart();

Q_SIGNALS:
    void mxSig_Result(const sxRdapResult& pxResult);

private:
    void mxOnOwnCopy(const QString& pxService); // the service the copies list, or empty
    void mxOnBootstrap(int pxStatus, const QByteArray& pxBody);
    void mxAskRegistry(const QString& pxService);
    void mxOnRegistry(int pxStatus, const QByteArray& pxBody, const QString& pxError);
    void mxOnRegistrar(int pxStatus, const QByteArray& pxBody, const QString& pxError);
    void mxRefreshInBackground();
    void mxFinish();
    cxRdapFetch* mxNewFetch();
    cxRdapFetch* mxFetch(const QString& pxUrl);

    QNetworkAccessManager* mManager; // shared, not owned
    QString mDataDir;                // the program's data folder
    QString mBootstrapBase;          // where the current bootstrap files are
    QString mQuery;                  // domain name, address text or AS number
    cxRdapJson::eClass mClass;       // what the query is about
    QString mFileName;               // bootstrap file for the query: dns.json, ipv4.json, ipv6.json, asn.json
    sxRdapAnswer mRegistry;          // the registry's answer, once read
    sxRdapResult mResult;            // what is reported
    std::shared_ptr<qint64> mRunBudget; // the run's bytes left, or null
};
