// Feeds arbitrary bytes to the DNS answer reader. Aborts when a result breaks its promises.
#include "dns/cxDnsAnswerReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray wire(reinterpret_cast<const char*>(data), int(size));
    const sxDnsServerAnswer answer = cxDnsAnswerReader::mxRead(wire);
    // Either a header or a reason, never both; a reason carries no records.
    if (answer.mError.isEmpty() == answer.mRcode.isEmpty())
        std::abort();
    if (!answer.mError.isEmpty() && !(answer.mAnswer.isEmpty() && answer.mAuthority.isEmpty()))
        std::abort();
    // Every record and every extended error is one line.
    for (const QStringList& lines : {answer.mAnswer, answer.mAuthority, answer.mExtendedErrors})
        for (const QString& line : lines)
            if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
                std::abort();
    if (answer.mEdnsVersion < -1 || answer.mEdnsVersion > 255 || answer.mSize != int(size))
        std::abort();
    return 0;
}
