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
    return segment.split(whiteSpace).value(1, QStringLiteral(""));
}

QString cxWhoisText::mxReferral(const QString& pxText)
{
    if (pxText.contains("whois:", Qt::CaseInsensitive))
        return mxFieldValue(pxText, "whois:");
    return mxFieldValue(pxText, "Whois Server:");
}

bool cxWhoisText::mxIsAvailable(const QString& pxText)
{
    static const QRegularExpression notRegistered(
        "(no match|not found|is free|status: free|Status:\\savailable|no entries found|not registered)",
        QRegularExpression::CaseInsensitiveOption);
    return notRegistered.match(pxText).hasMatch();
}

QString cxWhoisText::mxExpirationDate(const QString& pxText)
{
    QString label = "Expiration Date:";
    int position = pxText.indexOf(label, 0, Qt::CaseInsensitive);
    if (position < 0) {
        label = "Expires on:";
        position = pxText.indexOf(label, 0, Qt::CaseInsensitive);
    }
    if (position < 0)
        return QString();
    const int start = position + label.size();
    const int lineEnd = pxText.indexOf('\n', start);
    QString date = lineEnd < 0 ? pxText.mid(start) : pxText.mid(start, lineEnd - start);
    if (date.endsWith('\r'))
        date.chop(1);
    int colon = -1;
    for (int i = 0; i < 5; ++i) {
        colon = date.indexOf(':', colon + 1);
        if (colon < 0)
            break;
    }
    if (colon >= 0)
        date.truncate(colon);
    return date;
}

QString cxWhoisText::mxAnswerToHtml(const QString& pxText)
{
    static const QRegularExpression paragraph("\\r\\n\\r\\n\\r\\n|\\n\\n\\n");
    static const QRegularExpression lineBreak("\\r\\n|\\n");
    QString html = pxText.toHtmlEscaped();
    html.replace(paragraph, " <BR><BR>");
    html.replace(lineBreak, " <BR>");
    return mxLinkify(html);
}

QString cxWhoisText::mxLinkify(const QString& pxHtml)
{
    static const QRegularExpression address("((?:https?|ftp)://\\S+)");
    QString html = pxHtml;
    return html.replace(address, "<a href=\"\\1\">\\1</a>");
}

bool cxWhoisText::mxSaysDiscontinued(const QString& pxText)
{
    // A registry's notice that sends its users to RDAP, not a record that mentions whois.
    static const QRegularExpression notice(
        "\\bwhois\\b[^\\n]{0,60}\\b(discontinued|no longer (available|provided|offered|supported|operated))",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression record("^\\s*(domain name|inetnum|netrange):",
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::MultilineOption);
    return pxText.contains(notice) && !pxText.contains(record);
}
