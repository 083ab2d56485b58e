#pragma once
#include <QtTest>

// For a test that this machine cannot run (no root, no raw sockets): skips the test function
// with the reason; under CI=true, where the test must run, the same reason fails it.
//
//   if (geteuid() != 0)
//       KB_SKIP_OR_FAIL("needs raw ICMP sockets (root)");
class kbSkipOrFail
{
public:
    static bool mxMustRun() { return qgetenv("CI") == "true"; }
};

#define KB_SKIP_OR_FAIL(pxWhy)                                                                     \
    do {                                                                                           \
        if (kbSkipOrFail::mxMustRun())                                                             \
            QFAIL(pxWhy);                                                                          \
        QSKIP(pxWhy);                                                                              \
    } while (false)
