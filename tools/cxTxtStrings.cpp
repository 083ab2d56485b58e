/*
 * Walks the record text once, byte by byte, keeping track of whether it is inside quotes, and
 * hands the joined bytes on for decoding.
 */
#include "tools/cxTxtStrings.h"

#include "tools/cxRemoteText.h"

QByteArray cxTxtStrings::mxJoined(const QString& pxRdata)
{
    const QByteArray in = pxRdata.toUtf8();
    QByteArray out;
    bool quoted = false;
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 < in.size()) {
            // An escaped quote is consumed in this branch and so does not toggle quoted; a lone
            // backslash at the very end is kept.
            const QByteArray digits = in.mid(i + 1, 3);
            bool number = digits.size() == 3;
            for (char d : digits)
                number = number && d >= '0' && d <= '9';
            // \065 becomes byte 65 (A); \300 is above 255, so just its backslash goes and 300
            // stays.
            if (number && digits.toInt() <= 255) {
                out += char(digits.toInt());
                i += 3;
            } else {
                out += in.at(++i);
            }
        } else if (quoted || (c != ' ' && c != '\t')) {
            out += c; // blanks between strings separate them; inside a string they stay
        }
    }
    return out;
}

QString cxTxtStrings::mxText(const QString& pxRdata)
{
    return cxRemoteText::mxDecode(mxJoined(pxRdata));
}
