/*
 * Picks the usable name server addresses out of resolv.conf text, with the local machine as
 * fallback when the file cannot be opened or names none.
 */
#include "tools/cxResolvConf.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

QStringList cxResolvConf::mxNameServers(const QString& pxText)
{
    QStringList tServers;
    const QRegularExpression tBlanks(QStringLiteral("[ \t]+"));
    for (const QString& tLine : pxText.split(QLatin1Char('\n'))) {
        const QStringList tWords = tLine.trimmed().split(tBlanks, Qt::SkipEmptyParts);
        if (tWords.size() < 2 || tWords.first() != QLatin1String("nameserver"))
            continue;
        // "fe80::1%eth0" becomes "fe80::1"; what is no address even then is skipped.
        const QString tAddress = tWords.at(1).section(QLatin1Char('%'), 0, 0);
        if (!QHostAddress(tAddress).isNull())
            tServers << tAddress;
    }
    return tServers;
}

QString cxResolvConf::mxSystemNameServer()
{
    QFile tFile(QStringLiteral("/etc/resolv.conf"));
    QStringList tServers;
    // Servers listed beyond the first 64 KiB are not seen.
    if (tFile.open(QIODevice::ReadOnly))
        tServers = mxNameServers(QString::fromLocal8Bit(tFile.read(64 * 1024)));
    return tServers.isEmpty() ? QStringLiteral("127.0.0.1") : tServers.first();
}
