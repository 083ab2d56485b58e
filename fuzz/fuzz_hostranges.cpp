// Feeds arbitrary text to the reading of address blocks and ranges. Aborts when a list is both
// taken and refused, when a run would exceed its address limit or hold a host twice, when a
// refusal names no part of the text, or when a taken range is not taken by itself.
#include "dialogs/cxHostRanges.h"
#include "gui/cxHostList.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QStringList parts = cxHostList::mxParse(text);
    const cxHostRanges::sxExpanded expanded = cxHostRanges::mxExpand(parts);
    if (!expanded.mNotice.isEmpty() && !expanded.mHosts.isEmpty())
        std::abort();
    if (expanded.mNotice.isEmpty() && expanded.mHosts.isEmpty() != parts.isEmpty())
        std::abort();
    if (quint64(expanded.mHosts.size()) > cxHostRanges::kMaxAddresses)
        std::abort();
    if (QSet<QString>(expanded.mHosts.begin(), expanded.mHosts.end()).size() != expanded.mHosts.size())
        std::abort();
    bool named = expanded.mNotice.isEmpty() || expanded.mNotice.startsWith(QLatin1String("The list"));
    for (const QString& part : parts) {
        named = named || expanded.mNotice.contains(part);
        if (cxHostRanges::mxIsRange(part) && !cxHostRanges::mxExpand({part}).mNotice.isEmpty())
            std::abort();
    }
    if (!named)
        std::abort();
    return 0;
}
