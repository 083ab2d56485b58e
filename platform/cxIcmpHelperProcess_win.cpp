#include "platform/cxIcmpHelperProcess.h"

// The helper is a Linux program; Windows grants ICMP through its own echo service.
int cxIcmpHelperProcess::mxStart(const QString&, int& txPid)
{
    txPid = -1;
    return -1;
}

QByteArray cxIcmpHelperProcess::mxReadLine(int, int)
{
    return {};
}

void cxIcmpHelperProcess::mxStop(int, int)
{
}
