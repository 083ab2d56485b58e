/*
 * Builds the HTML detail page of a whois record from its title, notice, answer text and failure
 * reason. Text from the record is escaped before any tags are put around it, and links are added
 * last. The order matters, because escaping afterwards would turn our own tags into visible text.
 */
#include "gui/cxWhoisPage.h"

#include "tools/cxWhois.h"

#include <QRegularExpression>

QString cxWhoisPage::mxPage(const sxWhoisResult& pxResult)
{
    const QString title = pxResult.mDomainMode ? tr("Whois Result for ") : tr("Whois Result for IP address ");
    QString page = "<img src=:/r/img/info_12.png>&nbsp; <B>" + title + pxResult.mQuery.toHtmlEscaped() + "</B><p>";
    // An RDAP address on the record marks the answer as coming from there; the page then names
    // that source and leaves out the whois notice and failure.
    if (!pxResult.mRdapUrl.isEmpty())
        page += tr("(whois unavailable, answer from RDAP: %1)").arg(pxResult.mRdapUrl.toHtmlEscaped()) + "<BR>"
                + mxAnswerToHtml(pxResult.mText);
    else
        page += mxNotice(pxResult.mNotice) + mxAnswerToHtml(pxResult.mText) + mxFailure(pxResult);
    // The row keeps this string: without the room its growth left, a long page costs its size.
    page.squeeze();
    return page;
}

QString cxWhoisPage::mxNotice(sxWhoisResult::eNotice pxNotice)
{
    // These texts carry their own tags and go into the page unescaped.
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

QString cxWhoisPage::mxFailure(const sxWhoisResult& pxResult)
{
    const QString server = QString("%1 (port %2)").arg(pxResult.mFailedServer).arg(pxResult.mFailedPort).toHtmlEscaped();
    // Rounds up to whole seconds: 1500 ms reads as 2 s and 1 ms as 1 s, while 0 stays 0.
    const int seconds = (pxResult.mWaitedMs + 999) / 1000;
    switch (pxResult.mFailure) {
    case sxWhoisResult::eNoFailure:
        break;
    case sxWhoisResult::eServerNotFound:
        return tr("The whois server %1 could not be asked: its name does not resolve to an address.").arg(server);
    case sxWhoisResult::eConnectionRefused:
        return tr("The whois server %1 refused the connection.").arg(server);
    case sxWhoisResult::eNoConnection:
        return tr("The whois server %1 did not accept a connection within %2 s.").arg(server).arg(seconds);
    case sxWhoisResult::eAnswerUnfinished:
        return tr("The whois server %1 did not finish its answer within %2 s.").arg(server).arg(seconds);
    case sxWhoisResult::eSocketError:
        // Both values go in with one arg call, so a "%2" inside the server text would not be
        // replaced by the error.
        return tr("The connection to the whois server %1 failed: %2").arg(server, pxResult.mSocketError.toHtmlEscaped());
    case sxWhoisResult::eRunLimit:
        // The run limit is not the failure of one server, so the text prepared above is not used.
        return cxWhois::mxRunLimitNote();
    }
    return QString();
}

QString cxWhoisPage::mxAnswerToHtml(const QString& pxText)
{
    // Three line breaks in a row become two <BR>. This has to run before the single breaks are
    // replaced, or there would be no run of three left to find.
    static const QRegularExpression paragraph("\\r\\n\\r\\n\\r\\n|\\n\\n\\n");
    // The two-character break is tried first, so that no carriage return is left behind.
    static const QRegularExpression lineBreak("\\r\\n|\\n");
    QString html = pxText.toHtmlEscaped();
    html.replace(paragraph, " <BR><BR>");
    // The space before <BR> is needed: mxLinkify reads an address up to the next whitespace and
    // would otherwise pull the tag into the link.
    html.replace(lineBreak, " <BR>");
    return mxLinkify(html);
}

QString cxWhoisPage::mxLinkify(const QString& pxHtml)
{
    // Compiled once and shared by later calls. The match takes everything up to whitespace, so a
    // caller has to keep a space between an address and a tag that follows it.
    static const QRegularExpression address("((?:https?|ftp)://\\S+)");
    QString html = pxHtml;
    return html.replace(address, "<a href=\"\\1\">\\1</a>");
}
