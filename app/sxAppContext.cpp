/*
 * Defines gApp with eight pointers still null and three set to this file's static objects,
 * constructed before main().
 */
#include "app/sxAppContext.h"

#include "app/cxBlockingModalDialogsContainer.h"
#include "app/cxQuit.h"
#include "app/cxThreadsContainer.h"

namespace {
cxThreadsContainer sThreads;
cxQuit sQuit;
cxBlockingModalDialogsContainer sDialogs;
} // namespace

sxAppContext gApp{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  &sThreads, &sQuit, &sDialogs};
