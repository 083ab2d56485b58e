#include "platform/cxPlatform.h"

#include <winsock2.h>
#include <windows.h>

qint64 cxPlatform::mxProcessId()
{
    return qint64(GetCurrentProcessId());
}

bool cxPlatform::mxRawIcmpv6IsIpv6Only()
{
    return false;
}

QString cxPlatform::mxOsName()
{
    return QStringLiteral("win");
}

QString cxPlatform::mxDefaultInstallerProgram()
{
    return QStringLiteral("msiexec.exe");
}

QStringList cxPlatform::mxInstallerArguments(const QString& pxPackagePath)
{
    return {QStringLiteral("/i"), pxPackagePath};
}

QString cxPlatform::mxDefaultFileOpener()
{
    return QString();
}

void cxPlatform::mxEnlargeReceiveBuffer(int pxSocket, int pxBytes)
{
    setsockopt(SOCKET(pxSocket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&pxBytes),
               sizeof pxBytes);
}

void cxPlatform::mxIgnoreEchoRequests(int pxSocket, bool pxIpv6)
{
    // Winsock has no filter by ICMP type; the engine drops the requests it receives.
    Q_UNUSED(pxSocket)
    Q_UNUSED(pxIpv6)
}

void cxPlatform::mxIgnoreOthersEchoReplies(int pxSocket, bool pxIpv6, quint16 pxIdentifier)
{
    // Winsock has no socket filters; the engines pass each other's replies on.
    Q_UNUSED(pxSocket)
    Q_UNUSED(pxIpv6)
    Q_UNUSED(pxIdentifier)
}

void cxPlatform::mxKeepArrivalTimes(int)
{
}

// Raw sockets here are read without their control messages; the hop limit stays unknown.
bool cxPlatform::mxKeepHopLimits(int)
{
    return false;
}

// Windows notes no arrival time for a received datagram; the stamp of the read stays.
void cxPlatform::mxBackdateToArrival(int, qint64&)
{
}

// Thread names are for the tools that list a process's threads; none are set on Windows.
void cxPlatform::mxNameCurrentThread(const char*)
{
}

// Not asked on Windows: the toolkit's own report of the lookup stands.
cxPlatform::eDnsOutcome cxPlatform::mxDnsOutcome(const QString&, int)
{
    return eDnsOutcome_NoAnswer;
}
