// Feeds arbitrary bytes to the readers of DANE: a certificate's SubjectPublicKeyInfo and a TLSA
// record's presentation form; the first byte picks the reader. Aborts when a result breaks the
// reader's own promises.
#include "tools/cxDaneMatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (data[0] % 2 == 0) {
        // What is found is one SEQUENCE that stands in the certificate as it is.
        const QByteArray spki = cxDaneMatch::mxSubjectPublicKeyInfo(bytes);
        if (!spki.isEmpty() && (spki.at(0) != 0x30 || !bytes.contains(spki)))
            std::abort();
        return 0;
    }
    // A valid record has its numbers in range and its data as the hex it was given.
    const cxDaneMatch::sxTlsa record = cxDaneMatch::mxRead(QString::fromUtf8(bytes));
    if (record.mValid && (record.mUsage < 0 || record.mUsage > 255 || record.mSelector < 0 || record.mSelector > 255
                          || record.mMatching < 0 || record.mMatching > 255 || record.mData.isEmpty()))
        std::abort();
    return 0;
}
