/*
 * Builds a seccomp program in a fixed array and hands it to the kernel. The constructor writes the
 * checks common to all calls, each mxAllow appends one self-contained rule, and mxInstall closes
 * the program with a kill for whatever no rule admitted. Running out of room sets mOverflow, which
 * stays set and makes mxInstall fail, so a truncated filter is never installed.
 */
#include "icmphelper/cxHelperSystemCallFilter.h"

#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstdint>

#if defined(__x86_64__)
#define KB_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define KB_AUDIT_ARCH AUDIT_ARCH_AARCH64
#else
#error "the helper's system-call filter names no audit architecture for this target"
#endif

namespace {
// Where the low 32 bits of an argument lie in seccomp_data.
std::uint32_t argumentLow(unsigned pxArgument)
{
    // Arguments are 64-bit slots, but a BPF load takes 32 bits. A check thus compares the low
    // half, which suits int arguments such as descriptors and flags.
    std::uint32_t offset = std::uint32_t(offsetof(seccomp_data, args) + 8 * pxArgument);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    offset += 4;
#endif
    return offset;
}
} // namespace

cxHelperSystemCallFilter::cxHelperSystemCallFilter()
{
    mxAppend(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    // Jump offsets count from the next instruction: a match skips the kill below, anything else
    // runs into it.
    mxAppend(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, KB_AUDIT_ARCH, 1, 0));
    mxAppend(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    mxAppend(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    // x32 calls share the x86-64 architecture and differ by this bit alone.
    mxAppend(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
    mxAppend(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
}

void cxHelperSystemCallFilter::mxAppend(const sock_filter& pxInstruction)
{
    if (mLength == Capacity) {
        mOverflow = true;
        return;
    }
    mProgram[mLength++] = pxInstruction;
}

void cxHelperSystemCallFilter::mxAllow(long pxCall,
                                       std::initializer_list<sxHelperArgumentCheck> pxChecks)
{
    // Jumps that leave the rule, to be aimed at its end once that is known: where, and whether
    // the jump is taken on true (else on false).
    struct sxExit
    {
        std::size_t mAt;
        bool mOnTrue;
    };
    // A rule uses one exit for the call number and one for each check, so 32 entries allow 31
    // checks.
    sxExit exits[32];
    std::size_t exitCount = 0;
    // Records the instruction appended last, so it must directly follow the append of its jump.
    const auto leaveOn = [&](bool pxOnTrue) {
        if (exitCount == sizeof exits / sizeof exits[0] || mLength == 0)
            mOverflow = true;
        else
            exits[exitCount++] = {mLength - 1, pxOnTrue};
    };

    // Loaded anew for each rule, because the checks of the rule before may have left an argument
    // in the accumulator.
    mxAppend(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    mxAppend(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(pxCall), 0, 0));
    leaveOn(false);
    for (const sxHelperArgumentCheck& check : pxChecks) {
        mxAppend(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argumentLow(check.mArgument)));
        // Without values the check is a mask: the rule is left if one of mClearBits is set in the
        // argument.
        if (check.mOneOf.size() == 0) {
            mxAppend(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, check.mClearBits, 0, 0));
            leaveOn(true);
            continue;
        }
        // A match skips the values after it; no match by the last one leaves the rule.
        std::size_t after = check.mOneOf.size();
        for (const std::uint32_t value : check.mOneOf) {
            --after;
            // With two values, a match on the first jumps 1, over the second test; a match on the
            // second falls through to the next check.
            mxAppend(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, std::uint8_t(after), 0));
            if (after == 0)
                leaveOn(false);
        }
    }
    // Reached only when all checks held. A failed check goes on to the next rule, so several rules
    // for one call act as alternatives.
    mxAppend(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    if (mOverflow)
        return;
    for (std::size_t i = 0; i < exitCount; ++i) {
        // Take a rule of 8 instructions with exits at its positions 1, 4 and 6: the distances are
        // 6, 3 and 1, and each lands on the first instruction after the rule.
        const std::size_t distance = mLength - exits[i].mAt - 1;
        // Jump offsets in BPF are 8 bits wide.
        if (distance > 255) {
            mOverflow = true;
            return;
        }
        sock_filter& jump = mProgram[exits[i].mAt];
        (exits[i].mOnTrue ? jump.jt : jump.jf) = std::uint8_t(distance);
    }
}

bool cxHelperSystemCallFilter::mxInstall()
{
    mxAppend(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    if (mOverflow) {
        errno = E2BIG;
        return false;
    }
    const sock_fprog program{static_cast<unsigned short>(mLength), mProgram};
    // The kernel accepts this only with no new privileges set or with CAP_SYS_ADMIN, so
    // cxHelperPrivileges::mxDropAll has to run first. It copies the program, so later mxAllow
    // calls change nothing.
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}
