/*
 * Checks that the bytes are JSON of the expected object class, then gathers "key: value" lines and
 * fills the summary fields of the answer. The helpers append to one shared line list and return
 * their summary facts through reference parameters, where the first value found stays. A missing
 * or mistyped member reads as empty and costs only its own line; just bad JSON or a wrong class
 * makes the whole answer an error. Remote text goes through cxRemoteText::mxOneLine before it
 * enters a line, as the lines are joined by line breaks at the end.
 */
#include "tools/cxRdapJson.h"

#include "tools/cxAddressText.h"
#include "tools/cxRemoteText.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const int kEntityDepth = 4; // entities nest (a registrar's abuse contact); deeper ones are left out

QString tr(const char* pxText)
{
    // The context must equal the one given to QT_TRANSLATE_NOOP below, or the translations are not
    // found.
    return QCoreApplication::translate("cxRdapJson", pxText);
}

// jCard (RFC 7095): ["vcard", [[name, parameters, type, value], ...]]; the value of the first
// property called pxName, or its country for "adr" (the "cc" parameter, else the address's
// last component).
QString vcardValue(const QJsonObject& pxEntity, const QString& pxName)
{
    const QJsonArray card = pxEntity.value(QLatin1String("vcardArray")).toArray();
    // Index 1 of the card holds the properties. In ["fn", {}, "text", "Example Ltd"] the name is
    // at index 0 and the value at index 3. Reading past the end of a QJsonArray gives an undefined
    // value, so short arrays yield an empty string.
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
        // The seven address components run from post office box (0) to country (6).
        return address.at(6).toString();
    }
    return QString();
}
} // namespace

QString cxRdapJson::mxLine(const QString& pxKey, const QString& pxValue)
{
    // Only the value is cleaned here: a key that comes from the answer must be cleaned by the
    // caller. An empty value gives an empty line, which mxRead removes at the end.
    const QString value = cxRemoteText::mxOneLine(pxValue);
    return value.isEmpty() ? QString() : pxKey + QLatin1String(": ") + value;
}

QString cxRdapJson::mxStrings(const QJsonArray& pxArray)
{
    QStringList parts;
    // Entries that are not strings read as empty and are left out: ["active", 5, ""] gives
    // "active".
    for (const QJsonValue& value : pxArray)
        if (!value.toString().isEmpty())
            parts << value.toString();
    return parts.join(QLatin1String(", "));
}

void cxRdapJson::mxEvents(const QJsonArray& pxEvents, QStringList& pxLines, QString& pxExpiration)
{
    for (const QJsonValue& item : pxEvents) {
        const QJsonObject event = item.toObject();
        // Cleaned here because the action becomes the key of the line, which mxLine takes as it
        // is.
        const QString action = cxRemoteText::mxOneLine(event.value(QLatin1String("eventAction")).toString());
        const QString date = cxRemoteText::mxOneLine(event.value(QLatin1String("eventDate")).toString());
        if (action.isEmpty())
            continue;
        pxLines << mxLine(action, date);
        // The first expiration with a date is kept; one without a date leaves room for a later
        // one.
        if (action == QLatin1String("expiration") && pxExpiration.isEmpty())
            pxExpiration = date;
    }
}

void cxRdapJson::mxEntities(const QJsonArray& pxEntities, int pxDepth, QStringList& pxLines,
                            QString& pxRegistrant)
{
    // mxRead starts at depth 1, so levels 1 to 4 are read and level 5 returns at once. This bounds
    // the recursion, whatever the nesting of the answer.
    if (pxDepth > kEntityDepth)
        return;
    for (const QJsonValue& item : pxEntities) {
        const QJsonObject entity = item.toObject();
        const QJsonArray roles = entity.value(QLatin1String("roles")).toArray();
        // An entity with several roles gets one key: ["registrant", "technical"] becomes
        // "registrant, technical".
        QString key = cxRemoteText::mxOneLine(mxStrings(roles));
        if (key.isEmpty())
            key = QStringLiteral("entity");
        const QString name = vcardValue(entity, QStringLiteral("fn"));
        // A registrant without a name leaves pxRegistrant empty, so a later one can still fill it.
        if (pxRegistrant.isEmpty() && roles.contains(QLatin1String("registrant")))
            pxRegistrant = cxRemoteText::mxOneLine(name);
        pxLines << mxLine(key, name)
                << mxLine(key + QLatin1String(" handle"), entity.value(QLatin1String("handle")).toString())
                << mxLine(key + QLatin1String(" org"), vcardValue(entity, QStringLiteral("org")))
                << mxLine(key + QLatin1String(" country"), vcardValue(entity, QStringLiteral("adr")));
        // Called after the entity's own lines, so nested contacts follow their parent in the text,
        // and a parent registrant's name comes before a nested one's.
        mxEntities(entity.value(QLatin1String("entities")).toArray(), pxDepth + 1, pxLines,
                   pxRegistrant);
    }
}

QString cxRdapJson::mxRegistrarLink(const QJsonArray& pxLinks)
{
    for (const QJsonValue& item : pxLinks) {
        const QJsonObject link = item.toObject();
        const QString type = link.value(QLatin1String("type")).toString();
        // A link without a type is accepted, while one of another type, such as text/html, is
        // passed over. The first link that fits decides the result, even if its href is empty.
        if (link.value(QLatin1String("rel")).toString() == QLatin1String("related")
            && (type.isEmpty() || type == QLatin1String("application/rdap+json")
                || type == QLatin1String("application/json")))
            return cxRemoteText::mxOneLine(link.value(QLatin1String("href")).toString());
    }
    return QString();
}

QStringList cxRdapJson::mxCidrs(const QJsonObject& pxNetwork)
{
    // The cidr0 extension lists the blocks; without it, the range is one block or none.
    QStringList prefixes;
    for (const QJsonValue& item : pxNetwork.value(QLatin1String("cidr0_cidrs")).toArray()) {
        const QJsonObject cidr = item.toObject();
        const QString address = cidr.value(QLatin1String(cidr.contains(QLatin1String("v6prefix")) ? "v6prefix" : "v4prefix")).toString();
        const QJsonValue length = cidr.value(QLatin1String("length"));
        // toInt gives 0 for a number that is not whole: 24 equals 24 and passes, 24.5 is compared
        // with 0 and is skipped.
        if (!length.isDouble() || length.toDouble() != double(length.toInt()))
            continue;
        const QString prefix = cxAddressText::mxPrefix(address + QLatin1Char('/') + QString::number(length.toInt()));
        if (!prefix.isEmpty() && !prefixes.contains(prefix))
            prefixes << prefix;
    }
    // Also reached when the extension is present but none of its entries was usable.
    if (prefixes.isEmpty()) {
        const QString range = cxAddressText::mxRangePrefix(
            QHostAddress(pxNetwork.value(QLatin1String("startAddress")).toString()),
            QHostAddress(pxNetwork.value(QLatin1String("endAddress")).toString()));
        if (!range.isEmpty())
            prefixes << range;
    }
    return prefixes;
}

QList<quint32> cxRdapJson::mxOriginAsns(const QJsonObject& pxNetwork)
{
    // ARIN's arin_originas0 extension; other registries say nothing of origins.
    QList<quint32> asns;
    for (const QJsonValue& item : pxNetwork.value(QLatin1String("arin_originas0_originautnums")).toArray()) {
        const double number = item.toDouble(-1);
        // The bounds come first because converting a double outside the range of quint32 is
        // undefined. The comparison after the cast drops fractions: 1.5 becomes 1 and no longer
        // matches. Values that are not numbers read as -1 and fail the first test.
        if (number >= 1 && number <= 4294967295.0 && number == double(quint32(number))
            && !asns.contains(quint32(number)))
            asns << quint32(number);
    }
    return asns;
}

sxRdapAnswer cxRdapJson::mxRead(const QByteArray& pxJson, eClass pxClass)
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
    // This table, kWrongClass and kFields are indexed by eClass, so their order must follow the
    // enum. A document whose root is an array gives an empty object and fails the class test.
    static const char* const kClassNames[] = {"domain", "ip network", "autnum"};
    if (object.value(QLatin1String("objectClassName")).toString() != QLatin1String(kClassNames[pxClass])) {
        static const char* const kWrongClass[] = {
            QT_TRANSLATE_NOOP("cxRdapJson", "The RDAP answer is not a domain object."),
            QT_TRANSLATE_NOOP("cxRdapJson", "The RDAP answer is not an IP network object."),
            QT_TRANSLATE_NOOP("cxRdapJson", "The RDAP answer is not an autnum object.")};
        answer.mError = tr(kWrongClass[pxClass]);
        return answer;
    }

    // Key and member of the plain fields, in page order.
    using tFields = QList<QPair<const char*, const char*>>;
    static const tFields kDomainFields = {
        {"handle", "handle"}, {"domain", "ldhName"}, {"unicode name", "unicodeName"},
        {"whois server", "port43"}};
    static const tFields kNetworkFields = {
        {"handle", "handle"}, {"start address", "startAddress"}, {"end address", "endAddress"},
        {"ip version", "ipVersion"}, {"name", "name"}, {"type", "type"}, {"country", "country"},
        {"parent handle", "parentHandle"}, {"whois server", "port43"}};
    static const tFields kAutnumFields = {
        {"handle", "handle"}, {"name", "name"}, {"type", "type"}, {"country", "country"},
        {"whois server", "port43"}};
    static const tFields* const kFields[] = {&kDomainFields, &kNetworkFields, &kAutnumFields};
    QStringList lines;
    // Only string members show up here: a number reads as an empty string, and its line is
    // dropped.
    for (const auto& field : *kFields[pxClass])
        lines << mxLine(QLatin1String(field.first), object.value(QLatin1String(field.second)).toString());
    // The bounds of an autnum are JSON numbers, which the loop above would lose, so they are read
    // apart and checked to fit 32 bits before the cast.
    if (pxClass == eClass_Autnum)
        for (const auto& bound : tFields{{"first AS", "startAutnum"}, {"last AS", "endAutnum"}}) {
            const QJsonValue number = object.value(QLatin1String(bound.second));
            if (number.isDouble() && number.toDouble() >= 0 && number.toDouble() <= 4294967295.0)
                lines << mxLine(QLatin1String(bound.first), QString::number(quint32(number.toDouble())));
        }
    lines << mxLine(QStringLiteral("status"), mxStrings(object.value(QLatin1String("status")).toArray()));
    // The text shows the statuses joined in one line; the summary keeps them as separate items,
    // one for each array entry.
    for (const QJsonValue& status : object.value(QLatin1String("status")).toArray())
        answer.mStatuses << cxRemoteText::mxOneLine(status.toString());
    mxEvents(object.value(QLatin1String("events")).toArray(), lines, answer.mExpiration);
    for (const QJsonValue& item : object.value(QLatin1String("nameservers")).toArray())
        lines << mxLine(QStringLiteral("nameserver"), item.toObject().value(QLatin1String("ldhName")).toString());
    QString registrant;
    mxEntities(object.value(QLatin1String("entities")).toArray(), 1, lines, registrant);
    // Drops the empty lines that mxLine returned for absent values; done before the join, so the
    // text has no blank lines.
    lines.removeAll(QString());

    answer.mValid = true;
    answer.mText = lines.join(QLatin1Char('\n'));
    // A domain answer ends here: its name, user, country and prefixes stay at their defaults, and
    // the registrar link is set for this class only.
    if (pxClass == eClass_Domain) {
        answer.mRegistrarUrl = mxRegistrarLink(object.value(QLatin1String("links")).toArray());
        return answer;
    }
    answer.mName = cxRemoteText::mxOneLine(object.value(QLatin1String("name")).toString());
    // With no named registrant, the network or autnum name stands in as the user.
    answer.mUser = registrant.isEmpty() ? answer.mName : registrant;
    answer.mCountry = cxRemoteText::mxOneLine(object.value(QLatin1String("country")).toString());
    if (pxClass == eClass_Network) {
        answer.mPrefixes = mxCidrs(object);
        answer.mOriginAsns = mxOriginAsns(object);
    }
    return answer;
}
