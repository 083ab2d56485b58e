/*
 * Stubs that offer no such socket: opening fails and reading finds nothing waiting.
 */
#include "platform/cxIcmpDatagramSocket.h"

int cxIcmpDatagramSocket::mxOpen(bool)
{
    return -1;
}

cxIcmpDatagramSocket::eReceive cxIcmpDatagramSocket::mxReceive(int, bool, sxReceived&)
{
    return eNone;
}

void cxIcmpDatagramSocket::mxClose(int)
{
}
