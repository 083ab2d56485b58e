/*
 * Picks single facts out of whois answers by matching labels and phrases, without parsing a record
 * as a whole. Line look-ups run through firstOfLabels, which finds each label's line with
 * labelLine and cuts the value with restOfLine; mxReferral hands the value it finds to
 * parseServer. A null string means that no label matched, and mxUser and mxReferral test for it to
 * move on to the next label, so it must stay distinct from an empty value.
 */
#include "tools/cxWhoisText.h"

#include <QRegularExpression>
#include <QStringList>

QString cxWhoisText::mxFieldValue(const QString& pxText, const QString& pxLabel)
{
    const int label = pxText.indexOf(pxLabel, 0, Qt::CaseInsensitive);
    if (label < 0)
        return QString();
    const int colon = pxText.indexOf(':', label);
    const int nextColon = pxText.indexOf(':', colon + 1);
    const QString segment = nextColon < 0 ? pxText.mid(colon + 1)
                                          : pxText.mid(colon + 1, nextColon - colon - 1);
    static const QRegularExpression whiteSpace("[\\s\\r\\n]+");
    // For "origin: AS64500" followed by a line "mnt-by: X" the pieces are "", "AS64500" and
    // "mnt-by": the blank after the colon makes piece 0 empty, so the value is piece 1. Without a
    // second piece the result is empty, not null.
    return segment.split(whiteSpace).value(1, QStringLiteral(""));
}

namespace {

// Start of the first line that begins with pxLabel (case-insensitive, after indentation) at or
// after pxFrom, and the position just after the label; -1 when no line does.
int labelLine(const QString& pxText, const QString& pxLabel, int pxFrom, int* pxValueStart)
{
    int lineStart = pxFrom;
    while (lineStart >= 0 && lineStart < pxText.size()) {
        // Skips blanks and tabs but no line break, so an empty line cannot borrow the label of the
        // next one.
        int first = lineStart;
        while (first < pxText.size() && (pxText.at(first) == ' ' || pxText.at(first) == '\t'))
            ++first;
        if (pxText.midRef(first, pxLabel.size()).compare(pxLabel, Qt::CaseInsensitive) == 0) {
            *pxValueStart = first + pxLabel.size();
            return lineStart;
        }
        const int lineEnd = pxText.indexOf('\n', lineStart);
        lineStart = lineEnd < 0 ? -1 : lineEnd + 1;
    }
    return -1;
}

QString restOfLine(const QString& pxText, int pxStart)
{
    const int lineEnd = pxText.indexOf('\n', pxStart);
    QString rest = lineEnd < 0 ? pxText.mid(pxStart) : pxText.mid(pxStart, lineEnd - pxStart);
    if (rest.endsWith('\r'))
        rest.chop(1);
    return rest;
}

// The value of the label among pxLabels whose line comes first in the text; null when none.
QString firstOfLabels(const QString& pxText, const QStringList& pxLabels)
{
    int best = -1;
    int bestValue = 0;
    for (const QString& label : pxLabels) {
        int valueStart = 0;
        const int line = labelLine(pxText, label, 0, &valueStart);
        // Compares line starts, so the order of the text decides, not that of pxLabels; the list
        // order only settles a tie on one line.
        if (line >= 0 && (best < 0 || line < best)) {
            best = line;
            bestValue = valueStart;
        }
    }
    return best < 0 ? QString() : restOfLine(pxText, bestValue).trimmed();
}

// "host", "host:port", "[v6]:port", "whois://host[:port][/]", "rwhois://host:port": the host
// and port; a URL of any other scheme names no whois server.
sxWhoisReferral parseServer(QString pxValue)
{
    // mHost is filled in last, so each early return leaves it empty, which means no referral.
    sxWhoisReferral referral;
    const int schemeEnd = pxValue.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0) {
        const QString scheme = pxValue.left(schemeEnd).toLower();
        if (scheme != QLatin1String("whois") && scheme != QLatin1String("rwhois"))
            return referral;
        pxValue = pxValue.mid(schemeEnd + 3);
        pxValue.truncate(pxValue.indexOf('/') < 0 ? pxValue.size() : pxValue.indexOf('/'));
    }
    QString port;
    if (pxValue.startsWith('[')) {
        const int close = pxValue.indexOf(']');
        if (close < 0)
            return referral;
        port = pxValue.mid(close + 1);
        // The port is taken first because close is an index into the value still in its brackets.
        pxValue = pxValue.mid(1, close - 1);
        if (!port.isEmpty() && !port.startsWith(':'))
            return referral;
        port = port.mid(1);
    } else if (pxValue.count(':') == 1) {
        // Exactly one colon separates a port; a bare IPv6 address such as 2001:db8::1 has more and
        // stays whole as the host.
        port = pxValue.section(':', 1);
        pxValue = pxValue.section(':', 0, 0);
    }
    if (!port.isEmpty()) {
        bool number = false;
        const uint value = port.toUInt(&number);
        // The range is checked before the narrowing to 16 bits, where 65579 would turn into 43. An
        // empty port never gets here and keeps the default.
        if (!number || value == 0 || value > 65535)
            return referral;
        referral.mPort = quint16(value);
    }
    referral.mHost = pxValue;
    return referral;
}

} // namespace

QString cxWhoisText::mxLineValue(const QString& pxText, const QString& pxLabel)
{
    return firstOfLabels(pxText, {pxLabel});
}

QString cxWhoisText::mxUser(const QString& pxText)
{
    // Labels within a group compete by position in the text; a later group is tried only when no
    // line carries a label of the earlier ones.
    for (const QStringList& labels : {QStringList{"orgname:", "org-name:", "owner:"},
                                      QStringList{"netname:"}, QStringList{"descr:"}}) {
        const QString value = firstOfLabels(pxText, labels);
        if (!value.isNull())
            return value;
    }
    return QString();
}

sxWhoisReferral cxWhoisText::mxReferral(const QString& pxText)
{
    static const QRegularExpression whiteSpace("\\s+");
    QString value = mxLineValue(pxText, "whois:");
    if (value.isNull())
        value = mxLineValue(pxText, "ReferralServer:");
    if (value.isNull()) {
        // "Registrar WHOIS Server:" and the like: the label may follow other words
        const int label = pxText.indexOf("Whois Server:", 0, Qt::CaseInsensitive);
        if (label >= 0)
            value = restOfLine(pxText, label + int(qstrlen("Whois Server:"))).trimmed();
    }
    // Only the first word counts, so remarks after the server name are dropped; a null value ends
    // as an empty host.
    return parseServer(value.section(whiteSpace, 0, 0));
}

// Each phrase must open its line, after blanks or comment signs. "not found" must also fill the
// line, while "No match for ..." may go on.
bool cxWhoisText::mxIsAvailable(const QString& pxText)
{
    // The registries' own no-match lines; a taken domain's text may say "not found" elsewhere.
    static const QRegularExpression noMatch(
        "^[ \\t%#]*(no match|no data found|no entries found|the queried object does not exist"
        "|status:\\s(free|available)\\b|not found[ \\t.]*\\r?$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return noMatch.match(pxText).hasMatch();
}

bool cxWhoisText::mxSaysDiscontinued(const QString& pxText)
{
    // A registry's notice that sends its users to RDAP, not a record that mentions whois.
    static const QRegularExpression notice(
        "\\bwhois\\b[^\\n]{0,60}\\b(discontinued|no longer (available|provided|offered|supported|operated))",
        QRegularExpression::CaseInsensitiveOption);
    // A record line anywhere outweighs the notice, so a real answer that carries such a notice
    // still counts as an answer.
    static const QRegularExpression record("^\\s*(domain name|inetnum|netrange):",
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::MultilineOption);
    return pxText.contains(notice) && !pxText.contains(record);
}

// "Expiry Date......" becomes "expirydate". Digits go too, so labels that differ only in digits
// fold alike; cxWhoisExpiry looks labels up in this form, and its table keys must match it.
QString cxWhoisText::mxFolded(const QString& pxText)
{
    QString letters;
    for (const QChar character : pxText) {
        if (character.isLetter())
            letters += character.toLower();
    }
    return letters;
}
