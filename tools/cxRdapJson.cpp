#include "tools/cxRdapJson.h"

#include "tools/cxRemoteText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const int kEntityDepth = 4; // entities nest (a registrar's abuse contact); deeper ones are left out

QString tr(const char* pxText)
{
    return QCoreApplication::translate("cxRdapJson", pxText);
}

// jCard (RFC 7095): ["vcard", [[name, parameters, type, value], ...]]; the value of the first
// property called pxName, or its country for "adr" (the "cc" parameter, else the address's
// last component).
QString vcardValue(const QJsonObject& pxEntity, const QString& pxName)
{
    const QJsonArray card = pxEntity.value(QLatin1String("vcardArray")).toArray();
    for (const QJsonValue& item : card.at(1).toArray()) {
        const QJsonArray property = item.toArray();
        if (property.at(0).toString() != pxName)
            continue;
        if (pxName != QLatin1String("adr"))
            return property.at(3).toString();
        const QString code = property.at(1).toObject().value(QLatin1String("cc")).toString();
        if (!code.isEmpty())
            return code;
        const QJsonArray address = property.at(3).toArray();
        return address.at(6).toString();
    }
    return QString();
}
} // namespace

QString cxRdapJson::mxLine(const QString& pxKey, const QString& pxValue)
{
    const QString value = cxRemoteText::mxOneLine(pxValue);
    return value.isEmpty() ? QString() : pxKey + QLatin1String(": ") + value;
}

QString cxRdapJson::mxStrings(const QJsonArray& pxArray)
{
    QStringList parts;
    for (const QJsonValue& value : pxArray)
        if (!value.toString().isEmpty())
            parts << value.toString();
    return parts.join(QLatin1String(", "));
}

void cxRdapJson::mxEvents(const QJsonArray& pxEvents, QStringList& pxLines, QString& pxExpiration)
{
    for (const QJsonValue& item : pxEvents) {
        const QJsonObject event = item.toObject();
        const QString action = cxRemoteText::mxOneLine(event.value(QLatin1String("eventAction")).toString());
        const QString date = cxRemoteText::mxOneLine(event.value(QLatin1String("eventDate")).toString());
        if (action.isEmpty())
            continue;
        pxLines << mxLine(action, date);
        if (action == QLatin1String("expiration") && pxExpiration.isEmpty())
            pxExpiration = date;
    }
}

void cxRdapJson::mxEntities(const QJsonArray& pxEntities, int pxDepth, QStringList& pxLines,
                            QString& pxRegistrant)
{
    if (pxDepth > kEntityDepth)
        return;
    for (const QJsonValue& item : pxEntities) {
        const QJsonObject entity = item.toObject();
        const QJsonArray roles = entity.value(QLatin1String("roles")).toArray();
        QString key = cxRemoteText::mxOneLine(mxStrings(roles));
        if (key.isEmpty())
            key = QStringLiteral("entity");
        const QString name = vcardValue(entity, QStringLiteral("fn"));
        if (pxRegistrant.isEmpty() && roles.contains(QLatin1String("registrant")))
            pxRegistrant = cxRemoteText::mxOneLine(name);
        pxLines << mxLine(key, name)
                << mxLine(key + QLatin1String(" handle"), entity.value(QLatin1String("handle")).toString())
                << mxLine(key + QLatin1String(" org"), vcardValue(entity, QStringLiteral("org")))
                << mxLine(key + QLatin1String(" country"), vcardValue(entity, QStringLiteral("adr")));
        mxEntities(entity.value(QLatin1String("entities")).toArray(), pxDepth + 1, pxLines,
                   pxRegistrant);
    }
}

QString cxRdapJson::mxRegistrarLink(const QJsonArray& pxLinks)
{
    for (const QJsonValue& item : pxLinks) {
        const QJsonObject link = item.toObject();
        const QString type = link.value(QLatin1String("type")).toString();
        if (link.value(QLatin1String("rel")).toString() == QLatin1String("related")
            && (type.isEmpty() || type == QLatin1String("application/rdap+json")
                || type == QLatin1String("application/json")))
            return cxRemoteText::mxOneLine(link.value(QLatin1String("href")).toString());
    }
    return QString();
}

sxRdapAnswer cxRdapJson::mxRead(const QByteArray& pxJson, bool pxDomain)
{
    sxRdapAnswer answer;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(pxJson, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        answer.mError = tr("The RDAP answer is not valid JSON: %1 at byte %2.")
                            .arg(parseError.errorString())
                            .arg(parseError.offset);
        return answer;
    }
    const QJsonObject object = document.object();
    const QString wanted = pxDomain ? QStringLiteral("domain") : QStringLiteral("ip network");
    if (object.value(QLatin1String("objectClassName")).toString() != wanted) {
        answer.mError = pxDomain ? tr("The RDAP answer is not a domain object.")
                                 : tr("The RDAP answer is not an IP network object.");
        return answer;
    }

    // Key and member of the plain fields, in page order.
    static const QList<QPair<const char*, const char*>> kDomainFields = {
        {"handle", "handle"}, {"domain", "ldhName"}, {"unicode name", "unicodeName"},
        {"whois server", "port43"}};
    static const QList<QPair<const char*, const char*>> kNetworkFields = {
        {"handle", "handle"}, {"start address", "startAddress"}, {"end address", "endAddress"},
        {"ip version", "ipVersion"}, {"name", "name"}, {"type", "type"}, {"country", "country"},
        {"parent handle", "parentHandle"}, {"whois server", "port43"}};
    QStringList lines;
    for (const auto& field : pxDomain ? kDomainFields : kNetworkFields)
        lines << mxLine(QLatin1String(field.first), object.value(QLatin1String(field.second)).toString());
    lines << mxLine(QStringLiteral("status"), mxStrings(object.value(QLatin1String("status")).toArray()));
    for (const QJsonValue& status : object.value(QLatin1String("status")).toArray())
        answer.mStatuses << cxRemoteText::mxOneLine(status.toString());
    mxEvents(object.value(QLatin1String("events")).toArray(), lines, answer.mExpiration);
    for (const QJsonValue& item : object.value(QLatin1String("nameservers")).toArray())
        lines << mxLine(QStringLiteral("nameserver"), item.toObject().value(QLatin1String("ldhName")).toString());
    QString registrant;
    mxEntities(object.value(QLatin1String("entities")).toArray(), 1, lines, registrant);
    lines.removeAll(QString());

    answer.mValid = true;
    answer.mText = lines.join(QLatin1Char('\n'));
    if (pxDomain) {
        answer.mRegistrarUrl = mxRegistrarLink(object.value(QLatin1String("links")).toArray());
    } else {
        answer.mUser = registrant.isEmpty() ? cxRemoteText::mxOneLine(object.value(QLatin1String("name")).toString())
                                            : registrant;
        answer.mCountry = cxRemoteText::mxOneLine(object.value(QLatin1String("country")).toString());
    }
    return answer;
}
