/*
 * Counts a run's finished queries and signals its start, progress and end.
 */
#include "gui/cxToolJob.h"

void cxToolJob::mxStart(int pxQueries)
{
    mTotal = pxQueries;
    mFinished = 0;
    mRunning = true;
    emit mxSig_Started(mTotal);
    if (mTotal <= 0)
        mxEnd(false);
}

void cxToolJob::mxCancel()
{
    if (mRunning)
        mxEnd(true);
}

void cxToolJob::mxQueryFinished()
{
    if (!mRunning)
        return;
    ++mFinished;
    emit mxSig_Progress(mFinished, mTotal);
    if (mFinished >= mTotal)
        mxEnd(false);
}

void cxToolJob::mxEnd(bool pxCancelled)
{
    // Cleared before the signal, so a slot that checks the job or starts a new run finds it idle.
    mRunning = false;
    emit mxSig_Finished(pxCancelled);
}
