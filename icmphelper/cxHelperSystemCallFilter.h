#pragma once
#include "icmphelper/sxHelperArgumentCheck.h"

#include <linux/filter.h>

#include <cstddef>

// A seccomp program built rule by rule: each rule allows one system call when all its argument
// checks hold; a call that no rule allows, or a call of another architecture or ABI, kills the
// process. Built in place, without allocating, so that a forked child can build one too.
class cxHelperSystemCallFilter
{
public:
    cxHelperSystemCallFilter();

    // Allows pxCall when every check holds; otherwise the rules after it decide.
    void mxAllow(long pxCall, std::initializer_list<sxHelperArgumentCheck> pxChecks);
    // Installs the program for this thread and the process it is (no new privileges must be set
    // already); false with errno set when it cannot.
    bool mxInstall();

private:
    void mxAppend(const sock_filter& pxInstruction);

    static constexpr std::size_t Capacity = 192; // instructions; the helper's rules need fewer
    sock_filter mProgram[Capacity];
    std::size_t mLength = 0;  // instructions so far
    bool mOverflow = false;   // a rule did not fit: the program is not installed
};
