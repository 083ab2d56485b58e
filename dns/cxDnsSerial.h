#pragma once
#include <QtGlobal>

// Zone serial numbers compared by serial number arithmetic (RFC 1982 section 3.2): a serial is
// newer than another when it lies less than 2^31 ahead of it, modulo 2^32.
class cxDnsSerial
{
public:
    enum eOrder { Same, Older, Newer, Undefined }; // pxFirst against pxSecond
    static eOrder mxCompare(quint32 pxFirst, quint32 pxSecond);
};
