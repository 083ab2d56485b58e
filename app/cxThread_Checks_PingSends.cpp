#include "app/cxThread_Checks_PingSends.h"

#include "app/cxThreadObjReadyNotifier.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxEngineEventDispatcher.h"
#include "icmp/cxIcmpHelperTransport.h"
#include "icmp/cxIcmpSocketTransport.h"
#include "lookups/cxHostLookupPool.h"
#include "process/sxAppContext.h"

#include <QCoreApplication>

cxThread_Checks_PingSends::cxThread_Checks_PingSends() : cxThread_Checks_PingSends(true)
{
}

cxThread_Checks_PingSends::cxThread_Checks_PingSends(bool pxMonitoring)
    : QThread(nullptr), mMonitoring(pxMonitoring)
{
    // The engine loop is the thread's only wait; the thread owns the dispatcher from here on.
    setEventDispatcher(new cxEngineEventDispatcher);
}

sxEngineLinks cxThread_Checks_PingSends::mxEngineLinks(bool pxMonitoring)
{
    sxEngineLinks links;
    // The helper beside the program only where this process may open no ICMP socket of either
    // kind: the kernel's datagram sockets need no helper, and neither do raw ones.
    links.mMakeTransport = [helper = QCoreApplication::applicationDirPath() + "/kitebox-icmp-helper"](
                               asio::io_context& pxIoService) -> std::unique_ptr<cxIcmpTransport> {
        auto sockets = std::make_unique<cxIcmpSocketTransport>(pxIoService);
        if (sockets->mxIsAvailable(false) || sockets->mxIsAvailable(true))
            return sockets;
        auto throughHelper = std::make_unique<cxIcmpHelperTransport>(pxIoService, helper);
        if (!throughHelper->mxIsAvailable(false) && !throughHelper->mxIsAvailable(true))
            return sockets;
        sockets->mxClose();
        return throughHelper;
    };
    links.mReportReceiver = gApp.mToolsGui ? gApp.mToolsGui->mxResultReceiver() : nullptr;
    links.mBaseIdentifier = cxChecks_PingSends::mxBaseIdentifier(gApp.mProcessId);
    links.mPeerOf = [base = links.mBaseIdentifier](quint16 pxIdentifier) -> cxChecks_PingSends* {
        cxThread_Checks_PingSends* thread = nullptr;
        if (pxIdentifier == base)
            thread = gApp.mThreadPingSends;
        else if (pxIdentifier == quint16(base + 1))
            thread = gApp.mThreadPingSendsTools;
        return thread ? thread->mxEngine() : nullptr;
    };
    // Made here, on the engine's thread, so that the pool and its results live there.
    links.mLookups = new cxHostLookupPool(nullptr, pxMonitoring ? 0 : 3);
    return links;
}

void cxThread_Checks_PingSends::run()
{
    cxChecks_PingSends engine(mMonitoring, mxEngineLinks(mMonitoring));
    mChecks_PingSends.store(&engine);
    {
        cxThreadObjReadyNotifier notifier;
        connect(&notifier, &cxThreadObjReadyNotifier::mxSig_StartUpSeria_ThreadReady,
                gApp.mThreads, &cxThreadsContainer::mxStartUpSeria_ThreadReady,
                Qt::QueuedConnection);
        emit notifier.mxSig_StartUpSeria_ThreadReady(QThread::currentThread());
        engine.mxEngineLoop();
        exec();
    }
    mChecks_PingSends.store(nullptr);
}
