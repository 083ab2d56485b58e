/*
 * Splits a record line into owner, TTL, type and data, and the data of a TXT record into its
 * strings with the escapes undone.
 */
#include "dns/cxDnsRecordText.h"

#include <QStringList>

cxDnsRecordText::sxRecord cxDnsRecordText::mxRecord(const QString& pxLine)
{
    sxRecord record;
    const QStringList fields = pxLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 4)
        return record;
    bool ttlRead = false;
    record.mTtl = fields.at(1).toUInt(&ttlRead);
    if (!ttlRead)
        return record;
    record.mValid = true;
    record.mOwner = fields.at(0);
    record.mType = fields.at(3).toUpper();
    // The data keeps its own blanks (inside quotes): everything after the fourth field.
    int start = 0;
    for (int field = 0; field < 4; ++field)
        start = pxLine.indexOf(fields.at(field), start) + fields.at(field).size();
    record.mData = pxLine.mid(start).trimmed();
    return record;
}

QList<QByteArray> cxDnsRecordText::mxCharacterStrings(const QString& pxData)
{
    const QByteArray data = pxData.toLatin1(); // the presentation form is ASCII
    QList<QByteArray> strings;
    int at = 0;
    while (at < data.size()) {
        if (data.at(at) == ' ') {
            ++at;
            continue;
        }
        const bool quoted = data.at(at) == '"';
        if (quoted)
            ++at;
        QByteArray string;
        while (at < data.size() && data.at(at) != (quoted ? '"' : ' ')) {
            // A backslash as the very last character has nothing to escape and stands for itself.
            if (data.at(at) != '\\' || at + 1 == data.size()) {
                string += data.at(at++);
                continue;
            }
            // Three digits up to 255 are one byte: \065 gives the byte 65 and skips four
            // characters. \300 is too large, so the 3 is taken as an escaped character and the two
            // zeros follow as plain ones.
            const QByteArray digits = data.mid(at + 1, 3);
            bool isNumber = digits.size() == 3;
            for (char digit : digits)
                isNumber = isNumber && digit >= '0' && digit <= '9';
            if (isNumber && digits.toInt() <= 255) {
                string += char(digits.toInt());
                at += 4;
            } else {
                string += data.at(at + 1);
                at += 2;
            }
        }
        // At the end of the data there is no closing quote to step over.
        if (quoted && at < data.size())
            ++at; // the closing quote
        strings.append(string);
    }
    return strings;
}
