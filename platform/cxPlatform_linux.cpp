#include "platform/cxPlatform.h"

#include "kbBuildSettings.h"

#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

qint64 cxPlatform::mxProcessId()
{
    return qint64(getpid());
}

bool cxPlatform::mxRawIcmpv6IsIpv6Only()
{
    return true;
}

QString cxPlatform::mxOsName()
{
    return QStringLiteral("linux");
}

QString cxPlatform::mxDefaultInstallerProgram()
{
    return QString::fromUtf8(kbBuildSettings::InstallerProgram);
}

QStringList cxPlatform::mxInstallerArguments(const QString& pxPackagePath)
{
    return {pxPackagePath};
}

void cxPlatform::mxEnlargeReceiveBuffer(int pxSocket, int pxBytes)
{
    // SO_RCVBUFFORCE passes net.core.rmem_max for a privileged process; otherwise take the cap.
    if (setsockopt(pxSocket, SOL_SOCKET, SO_RCVBUFFORCE, &pxBytes, sizeof pxBytes) != 0)
        setsockopt(pxSocket, SOL_SOCKET, SO_RCVBUF, &pxBytes, sizeof pxBytes);
}

void cxPlatform::mxIgnoreEchoRequests(int pxSocket, bool pxIpv6)
{
    if (pxIpv6) {
        icmp6_filter tFilter;
        ICMP6_FILTER_SETPASSALL(&tFilter);
        ICMP6_FILTER_SETBLOCK(ICMP6_ECHO_REQUEST, &tFilter);
        setsockopt(pxSocket, IPPROTO_ICMPV6, ICMP6_FILTER, &tFilter, sizeof tFilter);
        return;
    }
    icmp_filter tFilter{1u << ICMP_ECHO}; // a set bit blocks that type
    setsockopt(pxSocket, SOL_RAW, ICMP_FILTER, &tFilter, sizeof tFilter);
}
