#include "tools/cxWhoisExpiry.h"

#include "tools/cxWhoisText.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Expiry labels, by rank (0 wins over 1), each in its folded form (cxWhoisText::mxFolded): the
// registries' and registrars' published whois formats, in English and in their own languages.
const QHash<QString, int>& expiryLabels()
{
    static const QHash<QString, int> labels = [] {
        QHash<QString, int> table;
        // The registrar's own date is the one it bills by.
        for (const char* label : {"registrarregistrationexpirationdate", "registrarexpirationdate",
                                  "registrarexpirydate"})
            table.insert(QString::fromUtf8(label), 0);
        for (const char* label : {
                 // ICANN's format and the English forms of the ccTLD registries
                 "registryexpirydate", "expirationdate", "expirydate", "expiredate", "expiresdate",
                 "expiration", "expiry", "expires", "expire", "expireson", "expiryon", "expiresat",
                 "expirationtime", "expirytime", "dateofexpiry", "dateofexpiration", "domainexpires",
                 "domainexpirationdate", "domainexpirydate", "expdate", "exdate", "recordexpireson",
                 "recordwillexpireon", "validuntil", "validto", "validity", "paidtill", "paiduntil",
                 "renewaldate", "renewal", "dateofrenewal", "renewaldue", "renewaldeadline",
                 // their own languages
                 "有効期限",                          // JPRS (.jp)
                 "사용종료일",                        // KISA (.kr)
                 "到期时间", "过期时间", "到期日期", // CNNIC (.cn) in Chinese
                 "到期日", "有效期限至",              // TWNIC (.tw), HKIRC (.hk)
                 "fechadeexpiración", "fechadeexpiracion", "fechadevencimiento", // NIC Chile, .uy, .ve
                 "datadeexpiração", "datadeexpiracao", "datadevalidade",        // .br, .pt in Portuguese
                 "datedexpiration",                   // AFNIC (.fr) in French
                 "scadenza", "datadiscadenza",        // NIC.it in Italian
                 "ablaufdatum", "gültigbis",          // German
                 "vervaldatum",                       // Dutch
                 "datawygaśnięcia",                   // NASK (.pl) in Polish
                 "platnostdo", "expirace",            // CZ.NIC, SK-NIC
                 "lejárat", "lejáratidátum",          // Hungarian
                 "voimassa",                          // Traficom (.fi) in Finnish
                 "utgångsdatum", "förfallodatum",     // IIS (.se) in Swedish
                 "bitiştarihi",                       // .tr in Turkish
                 "оплаченодо", "оплачендо", "датаокончания", "датазакінчення", // .ru, .рф, .ua
                 "ngàyhếthạn",                        // VNNIC (.vn)
                 "tanggalkedaluwarsa",                // PANDI (.id)
                 "datumisteka",                       // CARNet (.hr), RNIDS (.rs)
                 "ημερομηνίαλήξης",                   // .gr
             })
            table.insert(QString::fromUtf8(label), 1);
        return table;
    }();
    return labels;
}

// A line split into its label and value: "[label] value", or "label: value" at the first colon
// that is not part of a time. False when the line has neither.
bool splitLabel(const QString& pxLine, QString* pxLabel, QString* pxValue)
{
    if (pxLine.startsWith(QLatin1Char('['))) {
        const int close = pxLine.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        *pxLabel = pxLine.mid(1, close - 1);
        *pxValue = pxLine.mid(close + 1);
        return true;
    }
    for (int i = 0; i < pxLine.size(); ++i) {
        if (pxLine.at(i) != QLatin1Char(':'))
            continue;
        const bool inTime = i > 0 && i + 1 < pxLine.size() && pxLine.at(i - 1).isDigit()
                            && pxLine.at(i + 1).isDigit();
        if (inTime)
            continue;
        *pxLabel = pxLine.left(i);
        *pxValue = pxLine.mid(i + 1);
        return true;
    }
    return false;
}

int monthOf(const QString& pxName)
{
    static const QStringList names{"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString name = pxName.toLower();
    if (name.size() < 3)
        return 0;
    const int month = names.indexOf(name.left(3)) + 1;
    // "May", "Sept", "September": the name or its start; "Mayday" is none.
    static const QStringList full{"january", "february", "march", "april", "may", "june", "july",
                                  "august", "september", "october", "november", "december"};
    if (month == 0 || !(full.at(month - 1).startsWith(name) || name == QLatin1String("sept")))
        return 0;
    return month;
}

// The date of a time given with its zone, in UTC; the date as written without one.
QDate utcDate(const QDate& pxDate, const QRegularExpressionMatch& pxMatch)
{
    const QString hour = pxMatch.captured(QStringLiteral("hour"));
    const QString zone = pxMatch.captured(QStringLiteral("zone"));
    if (!pxDate.isValid() || hour.isEmpty() || zone.isEmpty())
        return pxDate;
    int offsetSeconds = 0;
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offsetSeconds = (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60)
                        * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    const QTime time(hour.toInt(), pxMatch.captured(QStringLiteral("minute")).toInt());
    if (!time.isValid())
        return pxDate;
    return QDateTime(pxDate, time, Qt::OffsetFromUTC, offsetSeconds).toUTC().date();
}

QDate checkedDate(int pxYear, int pxMonth, int pxDay)
{
    if (pxYear < 1985 || pxYear > 2999)
        return QDate();
    return QDate(pxYear, pxMonth, pxDay); // invalid for a day that does not exist
}

// The expiry date a sentence gives ("Record expires on 2026-05-18 (YYYY-MM-DD)"), with the
// text from the date on; invalid when the line is no such sentence.
QDate sentenceDate(const QString& pxLine, QString* pxText)
{
    static const QRegularExpression sentence(
        QStringLiteral("\\b(?:expires?|expiring|valid\\s+until|paid[\\s-]+till)\\s+(?:on\\s+|at\\s+)?(?=\\S)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator matches = sentence.globalMatch(pxLine);
    while (matches.hasNext()) {
        const QString rest = pxLine.mid(matches.next().capturedEnd()).trimmed();
        const QDate date = cxWhoisExpiry::mxReadDate(rest);
        if (date.isValid()) {
            *pxText = rest;
            return date;
        }
    }
    return QDate();
}

} // namespace

QDate cxWhoisExpiry::mxReadDate(const QString& pxValue)
{
    const QString value = pxValue.trimmed();
    // A time after the date, and its zone: only a given zone moves the date to UTC.
    static const QString time = QStringLiteral(
        "(?:[T\\s]+(?<hour>\\d{1,2}):(?<minute>\\d{2})(?::\\d{2}(?:[.,]\\d+)?)?"
        "\\s*(?<zone>Z|[+-]\\d{2}(?::?\\d{2})?(?!\\d)|UTC|GMT)?)?");
    static const QString end = QStringLiteral("(?!\\d)");
    static const QRegularExpression yearFirst(
        "^(?<year>\\d{4})(?:-|\\s*[./]\\s*)(?<month>\\d{1,2})(?:-|\\s*[./]\\s*)(?<day>\\d{1,2})" + end + "\\.?" + time);
    static const QRegularExpression compact("^(?<year>\\d{4})(?<month>\\d{2})(?<day>\\d{2})" + end);
    static const QRegularExpression dayFirst(
        "^(?<first>\\d{1,2})(?<separator>[./-])(?<second>\\d{1,2})\\k<separator>(?<year>\\d{4})" + end + time);
    static const QRegularExpression dayMonthName(
        "^(?:[A-Za-z]{3,9},?\\s+)?(?<day>\\d{1,2})(?:st|nd|rd|th)?\\.?[-/\\s]*(?<month>[A-Za-z]{3,9})\\.?[-/,\\s]+"
        "(?<year>\\d{4})" + end + time);
    static const QRegularExpression monthNameDay(
        "^(?:[A-Za-z]{3,9},?\\s+)?(?<month>[A-Za-z]{3,9})\\.?[-\\s]+(?<day>\\d{1,2})(?:st|nd|rd|th)?,?[-\\s]+"
        "(?<year>\\d{4})" + end + time);
    static const QRegularExpression yearMonthName(
        "^(?<year>\\d{4})[-./\\s](?<month>[A-Za-z]{3,9})[-./\\s](?<day>\\d{1,2})" + end + time);
    // The C library's form: "Sat Mar 28 23:59:00 2026", a zone name before the year allowed.
    static const QRegularExpression cTime(
        "^(?:[A-Za-z]{3},?\\s+)?(?<month>[A-Za-z]{3,9})\\s+(?<day>\\d{1,2})\\s+\\d{1,2}:\\d{2}(?::\\d{2})?"
        "\\s+(?:[A-Za-z]{3,5}\\s+)?(?<year>\\d{4})" + end);

    QRegularExpressionMatch match = yearFirst.match(value);
    if (match.hasMatch()) {
        const QDate date = checkedDate(match.captured("year").toInt(), match.captured("month").toInt(),
                                       match.captured("day").toInt());
        return utcDate(date, match);
    }
    match = compact.match(value);
    if (match.hasMatch())
        return checkedDate(match.captured("year").toInt(), match.captured("month").toInt(),
                           match.captured("day").toInt());
    match = dayFirst.match(value);
    if (match.hasMatch()) {
        int day = match.captured("first").toInt();
        int month = match.captured("second").toInt();
        // Day first, as the registries outside the US write it; "05/18/2026" is month first.
        if (month > 12 && day <= 12)
            std::swap(day, month);
        return utcDate(checkedDate(match.captured("year").toInt(), month, day), match);
    }
    for (const QRegularExpression* form : {&dayMonthName, &monthNameDay, &yearMonthName, &cTime}) {
        match = form->match(value);
        if (!match.hasMatch())
            continue;
        const int month = monthOf(match.captured("month"));
        if (month == 0)
            continue;
        const QDate date = checkedDate(match.captured("year").toInt(), month, match.captured("day").toInt());
        return form == &cTime ? date : utcDate(date, match);
    }
    return QDate();
}

sxWhoisExpiry cxWhoisExpiry::mxFind(const QString& pxText)
{
    sxWhoisExpiry best;
    int bestRank = 2;
    static const QRegularExpression lineBreak(QStringLiteral("\\r?\\n"));
    static const QRegularExpression lead(QStringLiteral("^[\\s%#>*;]+"));
    for (QString line : pxText.split(lineBreak)) {
        line.remove(lead);
        line = line.trimmed();
        QString label;
        QString value;
        int rank = 1;
        QDate date;
        const bool labelled = splitLabel(line, &label, &value);
        const auto found = labelled ? expiryLabels().constFind(cxWhoisText::mxFolded(label)) : expiryLabels().constEnd();
        if (found != expiryLabels().constEnd()) {
            rank = found.value();
            value = value.trimmed();
            date = mxReadDate(value);
        } else {
            date = sentenceDate(line, &value);
        }
        if (!date.isValid() || rank >= bestRank)
            continue;
        best = {value, date};
        bestRank = rank;
        if (rank == 0)
            break;
    }
    return best;
}
