#include "tools/cxRdapQuery.h"

#include "tools/cxRdapBootstrap.h"
#include "tools/cxRdapBootstrapFiles.h"
#include "tools/cxRdapFetch.h"
#include "tools/cxRdapJson.h"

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

QString serviceFor(const cxRdapBootstrap& pxBootstrap, const QString& pxQuery, bool pxDomain)
{
    return pxDomain ? pxBootstrap.mxServiceForDomain(pxQuery)
                    : pxBootstrap.mxServiceForAddress(QHostAddress(pxQuery));
}
} // namespace

cxRdapQuery::cxRdapQuery(QObject* pxParent, QNetworkAccessManager* pxManager, const QString& pxDataDir,
                         const QString& pxBootstrapBase, const QString& pxQuery)
    : QObject(pxParent), mManager(pxManager), mDataDir(pxDataDir), mBootstrapBase(pxBootstrapBase),
      mQuery(pxQuery)
{
    const QHostAddress address(pxQuery);
    mDomain = address.isNull();
    mFileName = mDomain ? QStringLiteral("dns.json")
                        : address.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("ipv4.json")
                                                                              : QStringLiteral("ipv6.json");
}

cxRdapFetch* cxRdapQuery::mxNewFetch()
{
    auto* fetch = new cxRdapFetch(this, mManager);
    fetch->mxSetRunBudget(mRunBudget);
    return fetch;
}

cxRdapFetch* cxRdapQuery::mxFetch(const QString& pxUrl)
{
    cxRdapFetch* fetch = mxNewFetch();
    fetch->mxGet(QUrl(pxUrl));
    return fetch;
}

void cxRdapQuery::mxStart()
{
    if (!mManager) {
        QMetaObject::invokeMethod(this, &cxRdapQuery::mxFinish, Qt::QueuedConnection);
        return;
    }
    // The own copy is read on a pool thread: a slow disk or whatever else lies in the data
    // folder never holds the window. The answer comes back through the application object,
    // which outlives this query; the query is looked for only on its own thread.
    const QPointer<cxRdapQuery> self(this);
    const QString dataDir = mDataDir;
    const QString fileName = mFileName;
    const QString query = mQuery;
    const bool domain = mDomain;
    QThreadPool::globalInstance()->start([self, dataDir, fileName, query, domain] {
        const QString service = serviceFor(cxRdapBootstrapFiles::mxNewest(dataDir, fileName), query, domain);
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

void cxRdapQuery::mxOnBootstrap(int pxStatus, const QByteArray& pxBody)
{
    cxRdapBootstrap current;
    if (pxStatus == 200 && current.mxRead(pxBody))
        cxRdapBootstrapFiles::mxStore(mDataDir, mFileName, pxBody);
    const QString service = serviceFor(current, mQuery, mDomain);
    if (service.isEmpty()) {
        mxFinish();
        return;
    }
    mxAskRegistry(service);
}

void cxRdapQuery::mxAskRegistry(const QString& pxService)
{
    const QString path = mDomain ? QStringLiteral("domain/") + QString::fromLatin1(QUrl::toAce(mQuery))
                                 : QStringLiteral("ip/") + QHostAddress(mQuery).toString();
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
        mResult.mOutcome = mDomain ? sxRdapResult::eNotFound : sxRdapResult::eFailed;
        mResult.mError = notFoundText();
        mxFinish();
        return;
    }
    mRegistry = cxRdapJson::mxRead(pxBody, mDomain);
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
    if (mRegistry.mRegistrarUrl.isEmpty()) {
        mxFinish();
        return;
    }
    // The registry's answer chose this address: it is asked only where such a link may lead.
    cxRdapFetch* fetch = mxNewFetch();
    connect(fetch, &cxRdapFetch::mxSig_Done, this, &cxRdapQuery::mxOnRegistrar);
    fetch->mxGetLink(QUrl(mRegistry.mRegistrarUrl), QUrl(mResult.mServiceUrl));
}

void cxRdapQuery::mxOnRegistrar(int pxStatus, const QByteArray& pxBody, const QString& pxError)
{
    QString error = pxError;
    if (error.isEmpty() && pxStatus == 404)
        error = notFoundText();
    const sxRdapAnswer registrar = error.isEmpty() ? cxRdapJson::mxRead(pxBody, true) : sxRdapAnswer();
    if (error.isEmpty())
        error = registrar.mError;
    mResult.mRegistrarText = registrar.mValid
        ? registrar.mText
        : tr("(the registrar's RDAP at %1 gave no answer: %2)").arg(mRegistry.mRegistrarUrl, error);
    if (!registrar.mExpiration.isEmpty())
        mResult.mExpiration = registrar.mExpiration;
    mxFinish();
}

void cxRdapQuery::mxFinish()
{
    emit mxSig_Result(mResult);
    deleteLater();
}
