#include "gui/cxIcmpPermissionNotice.h"

#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/kbGlobals.h"
#include "dialogs/cxStatusPopup.h"
#include "icmp/cxChecks_PingSends.h"

#include <QCoreApplication>

void cxIcmpPermissionNotice::mxShowOnceIfNeeded(QWidget* pxMainWindow)
{
    static bool tShown = false;
    // The flags are set while the engine is built, before its thread reports ready.
    const cxChecks_PingSends* tEngine =
        gThreadPingSendsTools ? gThreadPingSendsTools->mxEngine() : nullptr;
    if (tShown || !tEngine || (tEngine->mxIsIpv4Available() && tEngine->mxIsIpv6Available()))
        return;
    tShown = true;
    new cxStatusPopup(
        pxMainWindow,
        QCoreApplication::translate(
            "cxToolsGui",
            "ICMP is not permitted for this user, so Ping and Traceroute requests will time out. "
            "Allow it with the capability (setcap cap_net_raw+ep on the program) or by opening "
            "the ping group range (sysctl net.ipv4.ping_group_range)."),
        cxStatusPopup::Warning, 0, nullptr, nullptr, false, true);
}
