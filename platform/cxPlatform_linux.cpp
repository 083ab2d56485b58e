#include "platform/cxPlatform.h"

#include "kbBuildSettings.h"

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
