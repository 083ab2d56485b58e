#pragma once
#include <sys/resource.h>
#include <signal.h>

// While it lives, files this process writes end at pxBytes, as on a full disk: a write beyond
// fails with EFBIG ("File too large") instead of raising SIGXFSZ.
//
//   { kbFileSizeLimit full(1000000); ...download 3 MB... }   // limit and handler restored
class kbFileSizeLimit
{
public:
    explicit kbFileSizeLimit(rlim_t pxBytes);
    ~kbFileSizeLimit();
    kbFileSizeLimit(const kbFileSizeLimit&) = delete;
    kbFileSizeLimit& operator=(const kbFileSizeLimit&) = delete;

private:
    rlimit mSaved{};
    sighandler_t mOldHandler;
};
