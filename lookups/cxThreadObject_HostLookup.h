#pragma once
#include "platform/cxBlockingResolver.h"

#include <QHostInfo>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct sxLookupMailbox;

// One host lookup request of a cxHostLookupPool, living on the pool's thread. Started, it hands
// a copy of its query to a detached worker thread that makes the blocking resolver call and
// posts the answer back through the mailbox; the request then reports once and deletes itself,
// and its destruction frees the pool's slot. A request destroyed first closes the mailbox: the
// worker, whenever its call returns, finds it closed and ends without touching anything else.
class cxThreadObject_HostLookup : public QObject
{
    Q_OBJECT
public:
    using tResolver = std::function<sxResolverAnswer(const sxResolverQuery&)>;

    // pxAllFamilies: a name's addresses of every family, also those this host has none of.
    cxThreadObject_HostLookup(QObject* pxParent, const QString& pxHost, qint32 pxLookupId,
                              bool pxAllFamilies, tResolver pxResolver);
    ~cxThreadObject_HostLookup() override; // abandons a worker still in the resolver

    static const char* const kWorkerName; // name of the worker threads, as the system lists them

    const QString& mxHost() const { return mHost; }
    qint32 mxLookupId() const { return mLookupId; }

public Q_SLOTS:
    void mxStart();

Q_SIGNALS:
    void mxSig_HostLookupResult(QHostInfo txResolvedQHostInfo);

private:
    void mxReport(QHostInfo pxResult);
    void mxOnAnswer(const sxResolverAnswer& pxAnswer);

    QString mHost;                             // name or address text to resolve
    qint32 mLookupId;                          // negative, assigned by the pool
    bool mAllFamilies;                         // a name: every family, not only this host's
    tResolver mResolver;                       // the blocking call, copied to the worker
    bool mReverse = false;                     // the host is an address: its name is wanted
    std::shared_ptr<sxLookupMailbox> mMailbox; // shared with the worker while it runs
};
