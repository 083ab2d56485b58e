#include "platform/cxPlatform.h"

#include "kbBuildSettings.h"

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
