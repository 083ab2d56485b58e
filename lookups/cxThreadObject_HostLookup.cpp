/*
 * Resolves one host name or address on a detached worker thread and reports the outcome as a
 * QHostInfo signal. mxStart turns the text into a query and hands it to the worker; the answer
 * comes back as a queued call to mxOnAnswer, which builds the result for mxReport to emit. Worker
 * and request meet through a mailbox whose mutex guards the pointer back to the request. A name
 * that cannot be converted, or a thread that cannot be started, is reported from mxStart itself.
 * Each outcome ends in mxReport, which schedules the deletion, so an object serves a single
 * lookup.
 */
#include "lookups/cxThreadObject_HostLookup.h"

#include "platform/cxPlatform.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUrl>
#include <QtEndian>

#include <cstring>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

const char* const cxThreadObject_HostLookup::kWorkerName = "kb host lookup";

// The one place where the worker and the request meet: the worker posts its answer only while
// the request is there, and the request's destructor waits for a post in progress.
struct sxLookupMailbox
{
    std::mutex mMutex;
    cxThreadObject_HostLookup* mRequest; // null once the request is gone
};

cxThreadObject_HostLookup::cxThreadObject_HostLookup(QObject* pxParent, const QString& pxHost,
                                                     qint32 pxLookupId, bool pxAllFamilies,
                                                     tResolver pxResolver)
    : QObject(pxParent), mHost(pxHost), mLookupId(pxLookupId), mAllFamilies(pxAllFamilies),
      mResolver(std::move(pxResolver))
{
}

cxThreadObject_HostLookup::~cxThreadObject_HostLookup()
{
    // No mailbox exists when the request was never started or its name was rejected before a
    // worker was needed.
    if (!mMailbox)
        return;
    // From here on the worker finds null and drops its answer. One already posted is discarded by
    // Qt with the request, the context object of that call.
    const std::lock_guard<std::mutex> lock(mMailbox->mMutex);
    mMailbox->mRequest = nullptr;
}

void cxThreadObject_HostLookup::mxStart()
{
    // The query is made here, with the toolkit's own rules: an address text asks for its name,
    // anything else is a name, looked up in its ASCII form (IDN).
    sxResolverQuery query;
    const QHostAddress address(mHost);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        mReverse = query.mReverse = true;
        query.mFamily = AF_INET;
        const quint32 ip = qToBigEndian(address.toIPv4Address());
        std::memcpy(query.mAddress, &ip, 4);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        mReverse = query.mReverse = true;
        query.mFamily = AF_INET6;
        std::memcpy(query.mAddress, address.toIPv6Address().c, 16);
    } else {
        const QByteArray ace = QUrl::toAce(mHost);
        if (ace.isEmpty()) {
            QHostInfo result;
            result.setHostName(mHost);
            result.setError(QHostInfo::HostNotFound);
            result.setErrorString(mHost.isEmpty()
                                      ? QCoreApplication::translate("QHostInfoAgent", "No host name given")
                                      : QCoreApplication::translate("QHostInfoAgent", "Invalid hostname"));
            mxReport(result);
            return;
        }
        query.mName = ace.toStdString();
        query.mAllFamilies = mAllFamilies;
    }

    mMailbox = std::make_shared<sxLookupMailbox>();
    mMailbox->mRequest = this;
    try {
        // Captures copies and a share of the mailbox, never this, since the worker may outlive the
        // request. The lock is taken only after the resolver returns, so a blocked resolution
        // never holds up the destructor.
        std::thread([query, resolver = mResolver, mailbox = mMailbox] {
            cxPlatform::mxNameCurrentThread(kWorkerName);
            const sxResolverAnswer answer = resolver(query);
            const std::lock_guard<std::mutex> lock(mailbox->mMutex);
            if (cxThreadObject_HostLookup* request = mailbox->mRequest)
                QMetaObject::invokeMethod(request, [request, answer] { request->mxOnAnswer(answer); },
                                          Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to be had: reported like a failed resolution.
        QHostInfo result;
        result.setHostName(mHost);
        result.setError(QHostInfo::UnknownError);
        result.setErrorString(QString::fromLocal8Bit(error.what()));
        mxReport(result);
    }
}

void cxThreadObject_HostLookup::mxOnAnswer(const sxResolverAnswer& pxAnswer)
{
    // The same result record as the toolkit's blocking call gives.
    QHostInfo result;
    if (mReverse) {
        const QString name = QString::fromLatin1(pxAnswer.mName.c_str());
        result.setHostName(name.isEmpty() ? QHostAddress(mHost).toString() : name);
        result.setAddresses({QHostAddress(mHost)});
        mxReport(result);
        return;
    }
    result.setHostName(mHost);
    if (pxAnswer.mGaiError != 0) {
        const int error = pxAnswer.mGaiError;
        // These codes mean the name has no answer; others, such as EAI_AGAIN, become UnknownError
        // with the resolver's text.
        const bool notFound = error == EAI_NONAME || error == EAI_FAIL
#ifdef EAI_NODATA
                              || error == EAI_NODATA
#endif
            ;
        result.setError(notFound ? QHostInfo::HostNotFound : QHostInfo::UnknownError);
        result.setErrorString(notFound ? QCoreApplication::translate("QHostInfoAgent", "Host not found")
                                       : QString::fromLocal8Bit(pxAnswer.mGaiErrorText.c_str()));
        mxReport(result);
        return;
    }
    QList<QHostAddress> addresses;
    for (const sxResolverAnswer::sxAddress& entry : pxAnswer.mAddresses) {
        QHostAddress address;
        if (entry.mFamily == AF_INET) {
            quint32 ip = 0;
            std::memcpy(&ip, entry.mBytes, 4);
            address.setAddress(qFromBigEndian(ip));
        } else {
            address.setAddress(entry.mBytes);
            if (entry.mScopeId != 0)
                address.setScopeId(QString::number(entry.mScopeId));
        }
        // Keeps the resolver's order and drops repeats: A, B, A becomes A, B.
        if (!addresses.contains(address))
            addresses.append(address);
    }
    if (addresses.isEmpty()) {
        result.setError(QHostInfo::UnknownError);
        result.setErrorString(QCoreApplication::translate("QHostInfoAgent", "Unknown address type"));
    }
    result.setAddresses(addresses);
    mxReport(result);
}

void cxThreadObject_HostLookup::mxReport(QHostInfo pxResult)
{
    pxResult.setLookupId(mLookupId);
    emit mxSig_HostLookupResult(pxResult);
    // Deferred because this runs inside the request's own methods; the destruction then frees its
    // slot in the queue.
    deleteLater();
}
