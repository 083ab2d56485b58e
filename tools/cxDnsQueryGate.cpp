#include "tools/cxDnsQueryGate.h"

#include <QCoreApplication>
#include <QDnsLookup>

cxDnsQueryGate& cxDnsQueryGate::mxShared()
{
    static cxDnsQueryGate gate;
    return gate;
}

cxDnsQueryGate::cxDnsQueryGate()
{
    // The library hands each answer over with a blocking call into the GUI thread, and waits for
    // its resolver threads when the application goes: a lookup kept past the event loop would
    // hold both up for good.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &cxDnsQueryGate::mxDropGivenUp);
}

void cxDnsQueryGate::mxDropGivenUp()
{
    qDeleteAll(findChildren<QDnsLookup*>(QString(), Qt::FindDirectChildrenOnly));
}

void cxDnsQueryGate::mxStart(QDnsLookup* pxLookup, std::function<void()> pxStarted)
{
    mWaiting.append({pxLookup, std::move(pxStarted)});
    mxStartNext();
}

void cxDnsQueryGate::mxStartNext()
{
    while (mRunning.size() < kSlots && !mWaiting.isEmpty()) {
        const sxWaiting next = mWaiting.takeFirst();
        QDnsLookup* lookup = next.mLookup;
        if (!lookup)
            continue;
        mRunning.insert(lookup);
        // A lookup destroyed while running frees its slot too.
        connect(lookup, &QDnsLookup::finished, this, [this, lookup] { mxRelease(lookup); });
        connect(lookup, &QObject::destroyed, this, &cxDnsQueryGate::mxRelease);
        lookup->lookup();
        next.mStarted();
    }
}

void cxDnsQueryGate::mxGiveUp(QDnsLookup* pxLookup)
{
    pxLookup->disconnect(pxLookup->parent());
    if (!mRunning.contains(pxLookup)) {
        delete pxLookup;
        return;
    }
    pxLookup->setParent(this);
    connect(pxLookup, &QDnsLookup::finished, pxLookup, &QObject::deleteLater);
}

void cxDnsQueryGate::mxRelease(QObject* pxLookup)
{
    if (!mRunning.remove(pxLookup))
        return;
    disconnect(pxLookup, nullptr, this, nullptr);
    mxStartNext();
}
