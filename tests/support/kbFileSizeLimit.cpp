/*
 * Lowers just the soft file size limit, which the destructor can raise again, and ignores SIGXFSZ
 * meanwhile.
 */
#include "kbFileSizeLimit.h"

kbFileSizeLimit::kbFileSizeLimit(rlim_t pxBytes)
{
    getrlimit(RLIMIT_FSIZE, &mSaved);
    mOldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mSaved;
    limit.rlim_cur = pxBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

kbFileSizeLimit::~kbFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &mSaved);
    signal(SIGXFSZ, mOldHandler);
}
