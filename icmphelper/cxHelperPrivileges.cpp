#include "icmphelper/cxHelperPrivileges.h"

#include "icmphelper/cxHelperSystemCallFilter.h"

#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

bool cxHelperPrivileges::mxFollowParent()
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    // A parent that ended before the call above left the helper to init.
    return getppid() != 1;
}

bool cxHelperPrivileges::mxDropAll()
{
    if (prctl(PR_SET_DUMPABLE, 0) != 0)
        return false;
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
        return false;
    for (int cap = 0; cap < 64; ++cap) {
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0)
            continue;
        if (errno == EINVAL) // past the kernel's last capability
            break;
        if (errno == EPERM)  // no CAP_SETPCAP: see the header
            break;
        return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, data) != 0)
        return false;
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
}

bool cxHelperPrivileges::mxConfineSystemCalls(int pxParent, int pxRaw4, int pxRaw6)
{
    cxHelperSystemCallFilter filter;
    const std::uint32_t parent = std::uint32_t(pxParent);
    const std::uint32_t raw4 = std::uint32_t(pxRaw4);
    const std::uint32_t raw6 = std::uint32_t(pxRaw6);
    // The serving loop: lines from and to the parent, echo requests out, answers in.
    filter.mxAllow(SYS_read, {{0, {parent}}});
    filter.mxAllow(SYS_write, {{0, {parent}}});
#ifdef SYS_poll
    filter.mxAllow(SYS_poll, {});
#endif
    filter.mxAllow(SYS_ppoll, {});
    filter.mxAllow(SYS_sendto, {{0, {raw4, raw6}}, {3, {0}}});
    filter.mxAllow(SYS_recvmsg, {{0, {raw4, raw6}}, {2, {MSG_DONTWAIT}}});
    // The hop limit of each request; the sockets' other options were set before the filter.
    filter.mxAllow(SYS_setsockopt, {{0, {raw4}}, {1, {IPPROTO_IP}}, {2, {IP_TTL}}});
    filter.mxAllow(SYS_setsockopt, {{0, {raw6}}, {1, {IPPROTO_IPV6}}, {2, {IPV6_UNICAST_HOPS}}});
    // The vDSO falls back to the system call on a clock source it cannot read.
    filter.mxAllow(SYS_clock_gettime, {});
    filter.mxAllow(SYS_exit_group, {});
#ifdef KB_HELPER_SANITIZED
    // A sanitizer's allocator and its report on the standard error; never executable memory.
    filter.mxAllow(SYS_write, {{0, {2}}});
    filter.mxAllow(SYS_brk, {});
    filter.mxAllow(SYS_mmap, {{2, {}, PROT_EXEC}});
    filter.mxAllow(SYS_munmap, {});
    filter.mxAllow(SYS_mremap, {});
    filter.mxAllow(SYS_exit, {});
    filter.mxAllow(SYS_rt_sigreturn, {});
    // The address sanitizer looks at the signal stack before a call that does not return.
    filter.mxAllow(SYS_sigaltstack, {});
#endif
    return filter.mxInstall();
}
