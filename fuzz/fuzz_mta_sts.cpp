// Feeds arbitrary text to the readers of MTA-STS: the policy file, the TXT record and the mx
// pattern match; the first byte picks the reader. Aborts when a result breaks the reader's own
// promises.
#include "tools/cxMtaStsPolicy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void policy(const QByteArray& pxBody)
{
    // A policy without faults holds what the grammar and the rules allow, nothing else.
    const sxMtaStsPolicy tPolicy = cxMtaStsPolicy::mxRead(pxBody);
    for (const QString& tFault : tPolicy.mFaults)
        if (!tFault.contains(QLatin1String("(RFC 8461 ")))
            std::abort();
    if (!tPolicy.mFaults.isEmpty())
        return;
    if (tPolicy.mVersion != QLatin1String("STSv1") || tPolicy.mMaxAge < 0 || tPolicy.mMaxAge > cxMtaStsPolicy::kMaxMaxAge)
        std::abort();
    if (tPolicy.mMode != QLatin1String("enforce") && tPolicy.mMode != QLatin1String("testing")
        && tPolicy.mMode != QLatin1String("none"))
        std::abort();
    if (tPolicy.mMx.isEmpty() && tPolicy.mMode != QLatin1String("none"))
        std::abort();
    for (const QString& tPattern : tPolicy.mMx)
        if (!cxMtaStsPolicy::mxValidPattern(tPattern) || !cxMtaStsPolicy::mxCovers(tPattern, tPattern.startsWith('*')
                                                                                           ? QLatin1String("x") + tPattern.mid(1)
                                                                                           : tPattern))
            std::abort();
}

void record(const QString& pxText)
{
    // A valid record announces MTA-STS and has an id of 1 to 32 letters and digits.
    if (!cxMtaStsPolicy::mxRecordFault(pxText).isEmpty())
        return;
    const QString tId = cxMtaStsPolicy::mxRecordId(pxText);
    if (!cxMtaStsPolicy::mxIsStsRecord(pxText) || tId.isEmpty() || tId.size() > 32)
        std::abort();
}

void covers(const QString& pxText)
{
    // A pattern covers a host only at the same depth of labels.
    const QString tPattern = pxText.section(QLatin1Char(' '), 0, 0);
    const QString tHost = pxText.section(QLatin1Char(' '), 1);
    if (!cxMtaStsPolicy::mxCovers(tPattern, tHost))
        return;
    const auto tLabels = [](QString pxName) {
        pxName.chop(pxName.endsWith(QLatin1Char('.')) ? 1 : 0);
        return pxName.count(QLatin1Char('.'));
    };
    if (tHost.isEmpty() || tLabels(tPattern) != tLabels(tHost))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0:
        policy(bytes);
        break;
    case 1:
        record(QString::fromUtf8(bytes));
        break;
    default:
        covers(QString::fromUtf8(bytes));
        break;
    }
    return 0;
}
