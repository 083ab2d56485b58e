// Feeds arbitrary text to the port scan's port list parser. Aborts when a part adds more ports
// than it may, or when the parsed list, written back as plain numbers, parses differently.
#include "tools/cxPortScanGuiTool.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QList<quint16> ports = cxPortScanGuiTool::mxParsePortList(text);

    const QStringList parts = text.split(QLatin1Char(','));
    int ranges = 0;
    for (const QString& part : parts)
        ranges += part.contains(QLatin1Char('-')) ? 1 : 0;
    if (ports.size() > (parts.size() - ranges) + ranges * 65536)
        std::abort();

    if (ports.size() > 100000)
        return 0; // writing a list of many full ranges back only measures memory
    QStringList written;
    for (quint16 port : ports)
        written << QString::number(port);
    if (!ports.isEmpty() && cxPortScanGuiTool::mxParsePortList(written.join(QLatin1Char(','))) != ports)
        std::abort();
    return 0;
}
