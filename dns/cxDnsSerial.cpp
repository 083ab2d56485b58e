#include "dns/cxDnsSerial.h"

cxDnsSerial::eOrder cxDnsSerial::mxCompare(quint32 pxFirst, quint32 pxSecond)
{
    if (pxFirst == pxSecond)
        return Same;
    const quint32 ahead = pxFirst - pxSecond; // modulo 2^32
    if (ahead == 0x80000000u)
        return Undefined; // exactly half the circle apart: RFC 1982 leaves it open
    return ahead < 0x80000000u ? Newer : Older;
}
