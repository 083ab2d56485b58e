// Feeds arbitrary text to the host-field reading. Aborts when a host breaks the list's rules:
// never empty, never holding a comma or a blank, never twice, always a piece of the text.
#include "gui/cxHostList.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QString squeezed = QString(text).remove(whiteSpace);
    const QStringList hosts = cxHostList::mxParse(text);
    QSet<QString> seen;
    for (const QString& host : hosts) {
        if (host.isEmpty() || host.contains(QLatin1Char(',')) || host.contains(whiteSpace)
            || !squeezed.contains(host) || seen.contains(host))
            std::abort();
        seen.insert(host);
    }
    // Every piece of the text between commas is one of the hosts.
    for (const QString& piece : squeezed.split(QLatin1Char(',')))
        if (!piece.isEmpty() && !seen.contains(piece))
            std::abort();
    return 0;
}
