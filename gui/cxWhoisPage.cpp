#include "gui/cxWhoisPage.h"

#include "tools/cxWhois.h"

#include <QRegularExpression>

QString cxWhoisPage::mxPage(const sxWhoisResult& pxResult)
{
    const QString title = pxResult.mDomainMode ? tr("Whois Result for ") : tr("Whois Result for IP address ");
    QString page = "<img src=:/r/img/info_12.png>&nbsp; <B>" + title + pxResult.mQuery.toHtmlEscaped() + "</B><p>";
    if (!pxResult.mRdapUrl.isEmpty())
        page += tr("(whois unavailable, answer from RDAP: %1)").arg(pxResult.mRdapUrl.toHtmlEscaped()) + "<BR>"
                + mxAnswerToHtml(pxResult.mText);
    else
        page += mxNotice(pxResult.mNotice) + mxAnswerToHtml(pxResult.mText) + mxFailure(pxResult.mFailure);
    // The row keeps this string: without the room its growth left, a long page costs its size.
    page.squeeze();
    return page;
}

QString cxWhoisPage::mxNotice(sxWhoisResult::eNotice pxNotice)
{
    switch (pxNotice) {
    case sxWhoisResult::eNoNotice:
        break;
    case sxWhoisResult::eUnresolvable:
        return tr("Cannot resolve Hostname to IP Address");
    case sxWhoisResult::eNoPtrName:
        return tr("<B>You entered an IP address for a Domain Whois lookup. This is fine as "
                  "long as the IP address can be resolved to a<BR>domain name by a reverse "
                  "lookup. However the lookup failed so we will do IP Whois instead:</B><P>");
    case sxWhoisResult::eNotADomain:
        return tr("You entered an IP address for a Domain Whois lookup. This is fine "
                  "as long as the IP address can be resolved to a<BR>domain name by a "
                  "reverse lookup. However the lookup returned hostname which is not "
                  "a valid domain name.<BR>Try to exclude the sub-domain parts and try "
                  "again. <P>");
    case sxWhoisResult::eInvalidRequest:
        return tr("Invalid request.");
    }
    return QString();
}

QString cxWhoisPage::mxFailure(sxWhoisResult::eFailure pxFailure)
{
    switch (pxFailure) {
    case sxWhoisResult::eNoFailure:
        break;
    case sxWhoisResult::eNetworkError:
        return tr("Network error while trying to query the Domain's Whois server. The possible "
                  "reasons are: <UL><LI> This machine cannot connect to the outgoing(remote) TCP "
                  "port 43.</LI><LI> You are sending too many whois requests in one run. Please "
                  "try again in a few minutes.</LI></UL>");
    case sxWhoisResult::eRunLimit:
        return cxWhois::mxRunLimitNote();
    }
    return QString();
}

QString cxWhoisPage::mxAnswerToHtml(const QString& pxText)
{
    static const QRegularExpression paragraph("\\r\\n\\r\\n\\r\\n|\\n\\n\\n");
    static const QRegularExpression lineBreak("\\r\\n|\\n");
    QString html = pxText.toHtmlEscaped();
    html.replace(paragraph, " <BR><BR>");
    html.replace(lineBreak, " <BR>");
    return mxLinkify(html);
}

QString cxWhoisPage::mxLinkify(const QString& pxHtml)
{
    static const QRegularExpression address("((?:https?|ftp)://\\S+)");
    QString html = pxHtml;
    return html.replace(address, "<a href=\"\\1\">\\1</a>");
}
