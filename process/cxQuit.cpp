/*
 * Runs the quit steps once until rearmed; the flag goes up first, so a nested request returns at
 * once.
 */
#include "process/cxQuit.h"

#include <cstdio>
#include <cstdlib>

void cxQuit::mxSetSteps(std::function<void()> pxSteps)
{
    mSteps = std::move(pxSteps);
}

void cxQuit::mxEndProcess(int pxExitCode)
{
    // _Exit need not flush stdio buffers.
    std::fflush(nullptr);
    std::_Exit(pxExitCode);
}

void cxQuit::mxRearm()
{
    mQuitting = false;
}

void cxQuit::mxDoQuit()
{
    if (mQuitting)
        return;
    mQuitting = true;
    if (mSteps)
        mSteps();
}
