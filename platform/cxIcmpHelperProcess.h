#pragma once
#include <QString>

// The ICMP helper program (icmphelper/), started with one end of a socket pair, the other end
// ours. The helper ends when we close our end, or when this process ends.
class cxIcmpHelperProcess
{
public:
    // Starts pxProgram with an empty environment; our end of the socket (close-on-exec), or -1
    // when the program cannot be started. txPid: the helper's process id.
    static int mxStart(const QString& pxProgram, int& txPid);
    // One line of the helper, without its end, within pxTimeoutMs; empty when none came.
    static QByteArray mxReadLine(int pxSocket, int pxTimeoutMs);
    // Closes our end and reaps the helper, which ends on that.
    static void mxStop(int pxSocket, int pxPid);
};
