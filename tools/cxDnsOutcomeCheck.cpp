#include "tools/cxDnsOutcomeCheck.h"

#include "platform/cxPlatform.h"

#include <QFutureInterface>

#include <thread>

cxDnsOutcomeCheck::cxDnsOutcomeCheck(QObject* pxParent, const QString& pxName, int pxType)
    : QObject(pxParent), mName(pxName), mType(pxType)
{
    connect(&mWatcher, &QFutureWatcher<int>::finished, this,
            [this] { emit mxSig_Outcome(mWatcher.result()); });
}

void cxDnsOutcomeCheck::mxStart()
{
    // A thread of its own, left behind if the resolver never answers, so that nothing waits for
    // it at quit; it touches only its own copies and the shared, thread-safe future.
    QFutureInterface<int> outcome;
    outcome.reportStarted();
    mWatcher.setFuture(outcome.future());
    const QString name = mName;
    const int type = mType;
    std::thread([outcome, name, type]() mutable {
        const int result = cxPlatform::mxDnsOutcome(name, type);
        outcome.reportResult(result);
        outcome.reportFinished();
    }).detach();
}
