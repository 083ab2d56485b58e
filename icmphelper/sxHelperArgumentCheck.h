#pragma once
#include <cstdint>
#include <initializer_list>

// One condition on an argument of a system call, as the helper's filter checks it: the low 32
// bits of argument mArgument (0 to 5) are one of mOneOf, or have none of mClearBits set.
struct sxHelperArgumentCheck
{
    unsigned mArgument = 0;                     // which argument, from 0
    std::initializer_list<std::uint32_t> mOneOf; // the values allowed; empty: see mClearBits
    std::uint32_t mClearBits = 0;               // bits that must be clear when mOneOf is empty
};
