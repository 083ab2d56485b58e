/*
 * Chains asynchronous fetches into one answer: the service comes from the stored bootstrap copy or
 * else a newly fetched one, then the registry is asked, then the registrar. Each stage either
 * starts the next or calls mxFinish, so the chain has one stage in flight; the background refresh
 * runs beside it. mResult fills up on the way, and a failure at the registrar leaves the
 * registry's part in it. A fetch gets the run budget when it is made, so mxSetRunBudget has to
 * come before mxStart.
 */
#include "tools/cxRdapQuery.h"

#include "tools/cxRdapBootstrap.h"
#include "tools/cxRdapBootstrapFiles.h"
#include "tools/cxRdapFetch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {
QString notFoundText()
{
    return cxRdapQuery::tr("The RDAP server has no record of it (HTTP 404).");
}

// Takes all it needs as arguments because it also runs on a pool thread, where the query's members
// must not be touched. Callers read an empty string as "no service listed".
QString serviceFor(const cxRdapBootstrap& pxBootstrap, const QString& pxQuery, cxRdapJson::eClass pxClass)
{
    switch (pxClass) {
    case cxRdapJson::eClass_Domain: return pxBootstrap.mxServiceForDomain(pxQuery);
    case cxRdapJson::eClass_Network: return pxBootstrap.mxServiceForAddress(QHostAddress(pxQuery));
    case cxRdapJson::eClass_Autnum: return pxBootstrap.mxServiceForAsn(pxQuery.toUInt());
    }
    return QString();
}
} // namespace

// The text alone decides the class: what QHostAddress can parse is a network, all else a domain.
// "2001:db8::1" gives eClass_Network and ipv6.json, "example.org" gives eClass_Domain and
// dns.json. An AS number needs the other constructor, since this one yields only these two
// classes.
cxRdapQuery::cxRdapQuery(QObject* pxParent, QNetworkAccessManager* pxManager, const QString& pxDataDir,
                         const QString& pxBootstrapBase, const QString& pxQuery)
    : QObject(pxParent), mManager(pxManager), mDataDir(pxDataDir), mBootstrapBase(pxBootstrapBase),
      mQuery(pxQuery)
{
    const QHostAddress address(pxQuery);
    mClass = address.isNull() ? cxRdapJson::eClass_Domain : cxRdapJson::eClass_Network;
    mFileName = address.isNull() ? QStringLiteral("dns.json")
                : address.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("ipv4.json")
                                                                      : QStringLiteral("ipv6.json");
}

// The number is kept as decimal text, 64500 as "64500": serviceFor turns it back with toUInt and
// mxAskRegistry puts it into the path as it is.
cxRdapQuery::cxRdapQuery(QObject* pxParent, QNetworkAccessManager* pxManager, const QString& pxDataDir,
                         const QString& pxBootstrapBase, quint32 pxAsn)
    : QObject(pxParent), mManager(pxManager), mDataDir(pxDataDir), mBootstrapBase(pxBootstrapBase),
      mQuery(QString::number(pxAsn)), mClass(cxRdapJson::eClass_Autnum), mFileName(QStringLiteral("asn.json"))
{
}

// The fetch is a child of the query, so an unfinished one goes when the query is deleted. It is
// not started yet, which lets the caller connect first.
cxRdapFetch* cxRdapQuery::mxNewFetch()
{
    auto* fetch = new cxRdapFetch(this, mManager);
    fetch->mxSetRunBudget(mRunBudget);
    return fetch;
}

// The request starts before the caller can connect to the returned fetch, so mxSig_Done must not
// come from inside mxGet.
cxRdapFetch* cxRdapQuery::mxFetch(const QString& pxUrl)
{
    cxRdapFetch* fetch = mxNewFetch();
    fetch->mxGet(QUrl(pxUrl));
    return fetch;
}

void cxRdapQuery::mxStart()
{
    // Nothing can be asked without a manager. The report is queued, so that a caller who connects
    // to mxSig_Result only after mxStart still gets it.
    if (!mManager) {
        QMetaObject::invokeMethod(this, &cxRdapQuery::mxFinish, Qt::QueuedConnection);
        return;
    }
    // The own copy is read on a pool thread: a slow disk or whatever else lies in the data
    // folder never holds the window. The answer comes back through the application object,
    // which outlives this query; the query is looked for only on its own thread.
    const QPointer<cxRdapQuery> self(this);
    // Copies for the worker: reading the members through self on the pool thread could meet the
    // query's deletion on its own thread.
    const QString dataDir = mDataDir;
    const QString fileName = mFileName;
    const QString query = mQuery;
    const cxRdapJson::eClass objectClass = mClass;
    QThreadPool::globalInstance()->start([self, dataDir, fileName, query, objectClass] {
        const QString service = serviceFor(cxRdapBootstrapFiles::mxNewest(dataDir, fileName), query, objectClass);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) // the program ends while its pool finishes
            return;
        QMetaObject::invokeMethod(application, [self, service] {
            if (self)
                self->mxOnOwnCopy(service);
        }, Qt::QueuedConnection);
    });
}

void cxRdapQuery::mxOnOwnCopy(const QString& pxService)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool refreshDue = cxRdapBootstrapFiles::mxRefreshDue(mDataDir, mFileName, now);
    if (!pxService.isEmpty()) {
        // Refreshed beside the look-up only when the old copy has an answer. Otherwise the fetch
        // further down brings and stores the same file, and a second download would be wasted.
        if (refreshDue)
            mxRefreshInBackground();
        mxAskRegistry(pxService);
        return;
    }
    // A run of many names under a TLD without RDAP asks for the bootstrap once, not per name.
    if (cxRdapBootstrapFiles::mxIsFresh(mDataDir, mFileName, now)) {
        mxFinish();
        return;
    }
    // No copy lists it: a new TLD or a newly delegated block is what a stale copy misses.
    connect(mxFetch(mBootstrapBase + mFileName), &cxRdapFetch::mxSig_Done, this,
            [this](int pxStatus, const QByteArray& pxBody, const QString&) { mxOnBootstrap(pxStatus, pxBody); });
}

// The new file serves later queries; this one goes on with the service it has. The handler holds
// copies and has the fetch as its context, because the query may be gone by then. No run budget is
// set, so these bytes do not count against the run.
void cxRdapQuery::mxRefreshInBackground()
{
    // Owned by the manager, so that it outlives this query and goes with the manager at quit.
    auto* fetch = new cxRdapFetch(mManager, mManager);
    const QString dataDir = mDataDir;
    const QString fileName = mFileName;
    connect(fetch, &cxRdapFetch::mxSig_Done, fetch, [dataDir, fileName](int pxStatus, const QByteArray& pxBody) {
        if (pxStatus == 200)
            cxRdapBootstrapFiles::mxStore(dataDir, fileName, pxBody);
    });
    fetch->mxGet(QUrl(mBootstrapBase + mFileName));
}

// Only a body that mxRead accepts replaces the stored copy, so an error page never overwrites it.
// The service is taken from the body just read, not from disk; if there is none, the query ends
// here.
void cxRdapQuery::mxOnBootstrap(int pxStatus, const QByteArray& pxBody)
{
    cxRdapBootstrap current;
    if (pxStatus == 200 && current.mxRead(pxBody))
        cxRdapBootstrapFiles::mxStore(mDataDir, mFileName, pxBody);
    const QString service = serviceFor(current, mQuery, mClass);
    if (service.isEmpty()) {
        mxFinish();
        return;
    }
    mxAskRegistry(service);
}

void cxRdapQuery::mxAskRegistry(const QString& pxService)
{
    // RFC 9082, section 3.1.
    const QString path = mClass == cxRdapJson::eClass_Domain ? QStringLiteral("domain/") + QString::fromLatin1(QUrl::toAce(mQuery))
                         : mClass == cxRdapJson::eClass_Network ? QStringLiteral("ip/") + QHostAddress(mQuery).toString()
                                                                : QStringLiteral("autnum/") + mQuery;
    mResult.mServiceUrl = pxService + path;
    connect(mxFetch(mResult.mServiceUrl), &cxRdapFetch::mxSig_Done, this, &cxRdapQuery::mxOnRegistry);
}

void cxRdapQuery::mxOnRegistry(int pxStatus, const QByteArray& pxBody, const QString& pxError)
{
    if (!pxError.isEmpty()) {
        mResult.mOutcome = sxRdapResult::eFailed;
        mResult.mError = pxError;
        mxFinish();
        return;
    }
    if (pxStatus == 404) {
        // A 404 for an address counts as a failure, while for a domain or an AS number it is an
        // outcome of its own. The text is the same for both.
        mResult.mOutcome = mClass == cxRdapJson::eClass_Network ? sxRdapResult::eFailed : sxRdapResult::eNotFound;
        mResult.mError = notFoundText();
        mxFinish();
        return;
    }
    mRegistry = cxRdapJson::mxRead(pxBody, mClass);
    if (!mRegistry.mValid) {
        mResult.mOutcome = sxRdapResult::eFailed;
        mResult.mError = mRegistry.mError;
        mxFinish();
        return;
    }
    mResult.mOutcome = sxRdapResult::eAnswered;
    mResult.mText = mRegistry.mText;
    mResult.mExpiration = mRegistry.mExpiration;
    mResult.mStatuses = mRegistry.mStatuses;
    mResult.mUser = mRegistry.mUser;
    mResult.mCountry = mRegistry.mCountry;
    mResult.mName = mRegistry.mName;
    mResult.mPrefixes = mRegistry.mPrefixes;
    mResult.mOriginAsns = mRegistry.mOriginAsns;
    if (mRegistry.mRegistrarUrl.isEmpty()) {
        mxFinish();
        return;
    }
    // The registry's answer chose this address: it is asked only where such a link may lead.
    cxRdapFetch* fetch = mxNewFetch();
    // Connected before the request starts, so even a signal raised inside mxGetLink would be
    // heard.
    connect(fetch, &cxRdapFetch::mxSig_Done, this, &cxRdapQuery::mxOnRegistrar);
    fetch->mxGetLink(QUrl(mRegistry.mRegistrarUrl), QUrl(mResult.mServiceUrl));
}

// Never touches mOutcome: the registry has answered by now, so trouble at the registrar shows only
// as a text in mRegistrarText.
void cxRdapQuery::mxOnRegistrar(int pxStatus, const QByteArray& pxBody, const QString& pxError)
{
    QString error = pxError;
    if (error.isEmpty() && pxStatus == 404)
        error = notFoundText();
    const sxRdapAnswer registrar = error.isEmpty() ? cxRdapJson::mxRead(pxBody, cxRdapJson::eClass_Domain) : sxRdapAnswer();
    if (error.isEmpty())
        error = registrar.mError;
    mResult.mRegistrarText = registrar.mValid
        ? registrar.mText
        : tr("(the registrar's RDAP at %1 gave no answer: %2)").arg(mRegistry.mRegistrarUrl, error);
    // The registrar's expiration replaces the registry's; an empty one leaves the registry's in
    // place.
    if (!registrar.mExpiration.isEmpty())
        mResult.mExpiration = registrar.mExpiration;
    mxFinish();
}

// Mostly reached from the signal of a fetch that is a child of this query, so a plain delete would
// destroy the sender while it is still emitting.
void cxRdapQuery::mxFinish()
{
    emit mxSig_Result(mResult);
    deleteLater();
}
