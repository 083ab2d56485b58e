#pragma once
#include <QtGlobal>

// How far one host's Port Scan has come, for the window's estimate of the time left.
struct sxPortScanProgress
{
    int mDone = 0;         // ports with a result
    int mTotal = 0;        // ports of the scan
    qint64 mElapsedMs = 0; // since the scan of this host began, with the pause now due, ms
};
