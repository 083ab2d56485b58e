/*
 * Defines gApp with eight null pointers and three that point to file-local objects, which are
 * constructed before main() runs.
 */
#include "process/sxAppContext.h"

#include "app/cxThreadsContainer.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/cxQuit.h"

namespace {
cxThreadsContainer sThreads;
cxQuit sQuit;
cxBlockingModalDialogsContainer sDialogs;
} // namespace

sxAppContext gApp{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  &sThreads, &sQuit, &sDialogs};
