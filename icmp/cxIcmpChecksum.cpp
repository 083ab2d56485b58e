/*
 * Adds the message up in 32 bits and leaves the carries for the end.
 */
#include "icmp/cxIcmpChecksum.h"

quint16 cxIcmpChecksum::mxCompute(const quint8* pxData, std::size_t pxLength)
{
    quint32 sum = 0;
    std::size_t i = 0;
    for (; i + 1 < pxLength; i += 2)
        sum += (quint32(pxData[i]) << 8) | pxData[i + 1];
    if (i < pxLength)
        sum += quint32(pxData[i]) << 8;
    sum = (sum >> 16) + (sum & 0xffff);
    // The first fold can carry again: 0x1ffff gives 0x10000, then 0x10001.
    sum += sum >> 16;
    return quint16(~sum);
}
