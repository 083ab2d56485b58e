/*
 * Picks the weightiest status code out of a list, and gathers such a list from whois text. What
 * mxWhoisCodes returns can go straight into mxNotable, which compares folded forms and returns its
 * own spelling.
 */
#include "tools/cxEppStatus.h"

#include "tools/cxWhoisText.h"

#include <QRegularExpression>

QString cxEppStatus::mxNotable(const QStringList& pxCodes)
{
    // Redemption comes with pendingDelete and can still be undone; a hold stops the name resolving.
    static const QStringList byWeight{"redemptionPeriod", "pendingDelete", "serverHold", "clientHold"};
    QStringList given;
    for (const QString& code : pxCodes)
        given << cxWhoisText::mxFolded(code);
    for (const QString& code : byWeight) {
        if (given.contains(code.toLower()))
            return code;
    }
    return QString();
}

QStringList cxEppStatus::mxWhoisCodes(const QString& pxText)
{
    static const QRegularExpression statusLine(
        "^[ \\t%#>*]*(?:domain[ \\t]*|epp[ \\t]*|registration[ \\t]*)?status[ \\t.]*:(.*)$",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression separators("[\\s,;]+");
    QStringList codes;
    QRegularExpressionMatchIterator lines = statusLine.globalMatch(pxText);
    while (lines.hasNext()) {
        const QString value = lines.next().captured(1).trimmed();
        codes << value << value.split(separators, Qt::SkipEmptyParts);
    }
    return codes;
}
