/*
 * Builds the DNS names under which an address's origin and an AS's name are asked, from a prefix
 * and a configured zone. The zones are read once from the settings, cleaned of blanks and closing
 * dots, and then passed in by the caller with each question.
 */
#include "tools/cxAsOriginQuestions.h"

#include "tools/cxAddressText.h"
#include "tools/cxToolCheckBase_DnsBlackList.h"

namespace {
QString zoneName(QSettings& pxFile, const QString& pxKey, const QString& pxDefault)
{
    QString tZone = pxFile.value(pxKey).toString().trimmed();
    // Closing dots go, so "origin.example." and "origin.example" build the same question; a lone
    // "." becomes empty and falls back to the default.
    while (tZone.endsWith(QLatin1Char('.')))
        tZone.chop(1);
    return tZone.isEmpty() ? pxDefault : tZone;
}
}

const QString cxAsOriginQuestions::cGroup = QStringLiteral("AsLookup");

sxAsOriginZones cxAsOriginQuestions::mxZones(QSettings& pxFile)
{
    const sxAsOriginZones tDefaults;
    pxFile.beginGroup(cGroup);
    sxAsOriginZones tZones;
    tZones.mOrigin = zoneName(pxFile, QStringLiteral("OriginZone"), tDefaults.mOrigin);
    tZones.mOrigin6 = zoneName(pxFile, QStringLiteral("Origin6Zone"), tDefaults.mOrigin6);
    tZones.mNames = zoneName(pxFile, QStringLiteral("NameZone"), tDefaults.mNames);
    // Pairs with beginGroup, so the caller's later keys are not looked up inside this group.
    pxFile.endGroup();
    return tZones;
}

QString cxAsOriginQuestions::mxOriginName(const QHostAddress& pxAddress, const sxAsOriginZones& pxZones)
{
    const QHostAddress tAddress = cxAddressText::mxPlain(pxAddress);
    switch (tAddress.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return cxToolCheckBase_DnsBlackList::mxQueryPrefix(tAddress) + pxZones.mOrigin;
    case QAbstractSocket::IPv6Protocol:
        return cxToolCheckBase_DnsBlackList::mxQueryPrefix(tAddress) + pxZones.mOrigin6;
    default:
        return QString();
    }
}

QString cxAsOriginQuestions::mxAsName(quint32 pxAsn, const sxAsOriginZones& pxZones)
{
    return QStringLiteral("AS") + QString::number(pxAsn) + QLatin1Char('.') + pxZones.mNames;
}
