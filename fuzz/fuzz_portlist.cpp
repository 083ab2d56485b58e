// Feeds arbitrary text to the port scan's port list parser. Aborts when the ports are not a
// set of at most 65536, when a part is both taken and not, or when the ports, written back as
// plain numbers, parse differently.
#include "tools/cxPortList.h"

#include <QSet>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const cxPortList::sxParsed parsed = cxPortList::mxParse(text);

    QSet<quint16> distinct;
    for (quint16 port : parsed.mPorts)
        distinct.insert(port);
    if (distinct.size() != parsed.mPorts.size() || parsed.mPorts.size() > 65536)
        std::abort();
    int parts = 0;
    for (const QString& part : text.split(QLatin1Char(',')))
        parts += part.trimmed().isEmpty() ? 0 : 1;
    if (parsed.mTaken.size() + parsed.mSkipped.size() > parts)
        std::abort();
    if (parsed.mPorts.isEmpty() != cxPortList::mxNotice(parsed).startsWith(QLatin1String("No port")))
        std::abort();

    QStringList written;
    for (quint16 port : parsed.mPorts)
        written << QString::number(port);
    const cxPortList::sxParsed again = cxPortList::mxParse(written.join(QLatin1Char(',')));
    if (again.mPorts != parsed.mPorts || !again.mSkipped.isEmpty())
        std::abort();
    return 0;
}
