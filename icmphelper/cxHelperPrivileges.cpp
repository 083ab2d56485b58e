#include "icmphelper/cxHelperPrivileges.h"

#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

#if defined(__x86_64__)
#define KB_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define KB_AUDIT_ARCH AUDIT_ARCH_AARCH64
#else
#error "the helper's system-call filter names no audit architecture for this target"
#endif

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

bool cxHelperPrivileges::mxConfineSystemCalls()
{
#define KB_ALLOW(name) BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_##name, 0, 1), \
                       BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, KB_AUDIT_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // x32 calls share the x86-64 architecture and differ by this bit alone.
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        KB_ALLOW(read), KB_ALLOW(write), KB_ALLOW(ppoll),
#ifdef SYS_poll
        KB_ALLOW(poll),
#endif
        KB_ALLOW(sendto), KB_ALLOW(recvmsg), KB_ALLOW(setsockopt), KB_ALLOW(clock_gettime),
        // The allocator's calls, for the line buffers.
        KB_ALLOW(brk), KB_ALLOW(mmap), KB_ALLOW(munmap), KB_ALLOW(mremap),
        KB_ALLOW(exit), KB_ALLOW(exit_group), KB_ALLOW(rt_sigreturn),
        // The address sanitizer looks at the signal stack before a call that does not return.
        KB_ALLOW(sigaltstack),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
#undef KB_ALLOW
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}
