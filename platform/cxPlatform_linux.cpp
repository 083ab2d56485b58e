#include "platform/cxPlatform.h"

#include "kbBuildSettings.h"
#include "platform/cxPerformanceCounter.h"

#include <QUrl>

#include <arpa/nameser.h>
#include <cstring>
#include <linux/filter.h>
#include <linux/icmp.h>
#include <linux/sockios.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netdb.h>
#include <pthread.h>
#include <resolv.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {
qint64 nanoseconds(const timespec& pxTime)
{
    return qint64(pxTime.tv_sec) * 1000000000 + pxTime.tv_nsec;
}
} // namespace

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

QString cxPlatform::mxDefaultFileOpener()
{
    return QStringLiteral("xdg-open");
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

void cxPlatform::mxIgnoreOthersEchoReplies(int pxSocket, bool pxIpv6, quint16 pxIdentifier)
{
    // A socket filter sees an IPv4 datagram from its IP header on, an ICMPv6 one from the
    // ICMPv6 header; X holds where the ICMP header starts.
    const quint32 tReply = pxIpv6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
    sock_filter tCode[] = {
        BPF_STMT(BPF_LDX | (pxIpv6 ? BPF_IMM : BPF_B | BPF_MSH), 0),
        BPF_STMT(BPF_LD | BPF_B | BPF_IND, 0),            // the type
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, tReply, 0, 2), // not an echo reply: kept
        BPF_STMT(BPF_LD | BPF_H | BPF_IND, 4),            // the identifier
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, pxIdentifier, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu), // kept whole
        BPF_STMT(BPF_RET | BPF_K, 0),           // dropped
    };
    const sock_fprog tProgram{sizeof tCode / sizeof tCode[0], tCode};
    setsockopt(pxSocket, SOL_SOCKET, SO_ATTACH_FILTER, &tProgram, sizeof tProgram);
}

void cxPlatform::mxKeepArrivalTimes(int pxSocket)
{
    // The first question for a socket's last arrival switches the kernel's receive stamps on.
    timespec stamp{};
    ioctl(pxSocket, SIOCGSTAMPNS, &stamp);
}

bool cxPlatform::mxKeepHopLimits(int pxSocket)
{
    const int tOn = 1;
    return setsockopt(pxSocket, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &tOn, sizeof tOn) == 0;
}

void cxPlatform::mxBackdateToArrival(int pxSocket, qint64& pxCounter)
{
    timespec stamp{};
    if (ioctl(pxSocket, SIOCGSTAMPNS, &stamp) != 0)
        return;
    // The kernel stamps on the wall clock; the counter runs on the monotonic one, in nanoseconds.
    // The age of the datagram carries over from one to the other.
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const qint64 now = cxPerformanceCounter::mxCounter();
    const qint64 age = nanoseconds(wall) - nanoseconds(stamp);
    // A wall clock set back meanwhile gives a negative age; the later stamp then stays.
    if (age >= 0 && now - age < pxCounter)
        pxCounter = now - age;
}

void cxPlatform::mxNameCurrentThread(const char* pxName)
{
    pthread_setname_np(pthread_self(), pxName);
}

cxPlatform::eDnsOutcome cxPlatform::mxDnsOutcome(const QString& pxName, int pxType)
{
    struct __res_state state;
    std::memset(&state, 0, sizeof(state));
    if (res_ninit(&state) != 0)
        return eDnsOutcome_NoAnswer;
    unsigned char answer[NS_PACKETSZ];
    const int length = res_nquery(&state, QUrl::toAce(pxName).constData(), ns_c_in, pxType,
                                  answer, sizeof(answer));
    // The resolver's verdict of this thread's query, read before anything else can change it.
    const int verdict = state.res_h_errno;
    res_nclose(&state);
    if (length >= 0)
        return eDnsOutcome_Records;
    switch (verdict) {
    case NO_DATA:
        return eDnsOutcome_NoRecord;
    case HOST_NOT_FOUND:
        return eDnsOutcome_NoName;
    default:
        return eDnsOutcome_NoAnswer;
    }
}
