#include "tools/cxWellKnownPorts.h"

#include <QCoreApplication>
#include <QFile>

QString cxWellKnownPorts::mxFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/defaultports.dat");
}

QStringList cxWellKnownPorts::mxReadLines()
{
    QFile file(mxFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

QString cxWellKnownPorts::mxUseOf(const QStringList& pxLines, const QString& pxPort)
{
    const QString prefix = pxPort + QLatin1Char('\t');
    for (const QString& line : pxLines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}
