#pragma once
#include <QHostInfo>
#include <QObject>
#include <QString>

// One host lookup request of a cxHostLookupPool. Started on a pool thread, it resolves with the
// blocking resolver, reports once and deletes itself; its destruction frees the pool's slot.
class cxThreadObject_HostLookup : public QObject
{
    Q_OBJECT
public:
    cxThreadObject_HostLookup(const QString& pxHost, qint32 pxLookupId);

    const QString& mxHost() const { return mHost; }

public Q_SLOTS:
    void mxStart();

Q_SIGNALS:
    void mxSig_HostLookupResult(QHostInfo txResolvedQHostInfo);

private:
    QString mHost;     // name or address text to resolve
    qint32 mLookupId;  // negative, assigned by the pool
};
