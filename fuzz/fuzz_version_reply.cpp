// Feeds arbitrary bodies to the update service's version reply. Aborts when a field holds the
// separator, when the fields do not give back the start of the body, or when an offer lacks a
// version or a web address.
#include "update/sxVersionReply.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const sxVersionReply reply = sxVersionReply::mxParse(body);
    const QChar separator(0x07);
    const QStringList fields{reply.mField0, reply.mVersion, reply.mPackageAddress, reply.mField3,
                             reply.mSha256};
    for (const QString& field : fields)
        if (field.contains(separator))
            std::abort();
    // The fields in front of the digest, as many as the body has, rejoined.
    const int present = qMin(body.count(separator) + 1, 4);
    const QString head = QStringList(fields.mid(0, present)).join(separator);
    if (!body.startsWith(head))
        std::abort();
    // An offer never sends the download anywhere but to a web address.
    if (reply.mxIsOffer()
        && (reply.mVersion.isEmpty()
            || !reply.mPackageAddress.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive)))
        std::abort();
    return 0;
}
