/*
 * Lays out the echo header byte by byte, so the result does not depend on the host's byte order.
 */
#include "icmp/cxIcmpEchoRequest.h"

#include "icmp/cxIcmpChecksum.h"

QByteArray cxIcmpEchoRequest::mxBuild(quint8 pxType, quint16 pxIdentifier, quint16 pxSequence,
                                      quint16 pxPayloadBytes)
{
    QByteArray datagram(8 + int(pxPayloadBytes), ' ');
    auto* bytes = reinterpret_cast<quint8*>(datagram.data());
    bytes[0] = pxType;
    bytes[1] = 0;
    bytes[2] = 0;
    bytes[3] = 0;
    bytes[4] = quint8(pxIdentifier >> 8);
    bytes[5] = quint8(pxIdentifier);
    bytes[6] = quint8(pxSequence >> 8);
    bytes[7] = quint8(pxSequence);
    // Covers header and payload, so it comes after every other field is set, while bytes 2 and 3
    // are still zero.
    const quint16 checksum = cxIcmpChecksum::mxCompute(bytes, std::size_t(datagram.size()));
    bytes[2] = quint8(checksum >> 8);
    bytes[3] = quint8(checksum);
    return datagram;
}
