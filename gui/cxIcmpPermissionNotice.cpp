/*
 * Opens a warning popup when the engine reports that ICMP is not permitted, at most once per
 * process.
 */
#include "gui/cxIcmpPermissionNotice.h"

#include "dialogs/cxStatusPopup.h"
#include "icmp/cxIcmpToolEngine.h"

#include <QCoreApplication>

void cxIcmpPermissionNotice::mxShowOnceIfNeeded(QWidget* pxMainWindow,
                                                const cxIcmpToolEngine* pxEngine)
{
    static bool tShown = false;
    // Fixed while the engine is built, before its thread reports ready.
    if (tShown || !pxEngine || pxEngine->mxIsIcmpPermitted())
        return;
    // Set only when the popup is about to show: a call with no engine yet, or with a permitted
    // one, leaves the notice open for a later call.
    tShown = true;
    new cxStatusPopup(
        pxMainWindow,
        QCoreApplication::translate(
            "cxToolsGui",
            "ICMP is not permitted for this user, so Ping and Traceroute requests will time out. "
            "Neither way is open: the kernel's ICMP sockets (the ping group range, sysctl "
            "net.ipv4.ping_group_range) nor the ICMP helper (the capability, setcap "
            "cap_net_raw+ep on lib/kitebox/kitebox-icmp-helper)."),
        cxStatusPopup::Warning, 0, nullptr, nullptr, false, true);
}
