#include "app/cxThread_Checks_PingSends.h"

#include "app/cxThreadObjReadyNotifier.h"
#include "app/cxThreadsContainer.h"
#include "app/kbGlobals.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxEngineEventDispatcher.h"

cxThread_Checks_PingSends::cxThread_Checks_PingSends() : cxThread_Checks_PingSends(true)
{
}

cxThread_Checks_PingSends::cxThread_Checks_PingSends(bool pxMonitoring)
    : QThread(nullptr), mMonitoring(pxMonitoring)
{
    // The engine loop is the thread's only wait; the thread owns the dispatcher from here on.
    setEventDispatcher(new cxEngineEventDispatcher);
}

void cxThread_Checks_PingSends::run()
{
    cxChecks_PingSends engine(mMonitoring);
    mChecks_PingSends.store(&engine);
    {
        cxThreadObjReadyNotifier notifier;
        connect(&notifier, &cxThreadObjReadyNotifier::mxSig_StartUpSeria_ThreadReady,
                &gThreadsContainer, &cxThreadsContainer::mxStartUpSeria_ThreadReady,
                Qt::QueuedConnection);
        emit notifier.mxSig_StartUpSeria_ThreadReady(QThread::currentThread());
        engine.mxEngineLoop();
        exec();
    }
    mChecks_PingSends.store(nullptr);
}
