/*
 * Turns the steps of one reverse lookup into the HTML shown in the tab's text pane. mxPage walks
 * the steps in their stored order and joins the fragment that mxStep gives for each, so the page
 * reads as a log of the lookup. No state is kept between calls.
 */
#include "gui/cxReverseDnsPage.h"

QString cxReverseDnsPage::mxPage(const sxReverseDnsResult& pxResult)
{
    QString tPage;
    for (const sxReverseDnsStep& tStep : pxResult.mSteps) {
        tPage += mxStep(tStep);
        // The reason does not depend on the step's kind: a step that mxStep gives no text for
        // still shows its error here.
        if (!tStep.mReason.isEmpty())
            tPage += tr("<BR><B>Error:</B> %1<P>").arg(tStep.mReason.toHtmlEscaped());
    }
    return tPage;
}

QString cxReverseDnsPage::mxStep(const sxReverseDnsStep& pxStep)
{
    // Both are escaped here, before any case uses them; a case that took the raw fields would let
    // markup in a hostname become part of the page.
    const QString tName = pxStep.mName.toHtmlEscaped();
    const QString tAddress = pxStep.mAddress.toHtmlEscaped();
    switch (pxStep.mKind) {
    case sxReverseDnsStep::eResolvingName:
        return tr("A hostname instead of an IP address submitted. Resolving the hostname "
                  "name %1...<BR>").arg(tName);
    case sxReverseDnsStep::eNameUnresolved:
        return tr("<BR><B>Error:</B> The DNS Name could not be resolved to an IP address. "
                  "The reverse lookup could not be completed.");
    case sxReverseDnsStep::eNameResolved:
        return tr("The DNS name was resolved to an IP Address %1. The reverse lookup "
                  "started...<P>").arg(tAddress);
    case sxReverseDnsStep::eReverseName:
        // One arg call fills all three, so a percent sign and digit inside a hostname are not
        // taken for a place marker, as they could be with chained calls.
        return tr("<B>1.</B> Reverse DNS lookup results:<P><TABLE BORDER=1 CELLPADDING=6 "
                  "CELLSPACING=0><TR><TH bgcolor='gainsboro'>IP Address</TH><TH bgcolor='gainsboro'>"
                  "Hostname</TH></TR><TR><TD>%1</TD><TD>%2</TD></TR></TABLE><P>Now looking up the %3 "
                  "for the hostname to check if<BR>it will return the same IP...<P>")
            .arg(tAddress, tName, mxRecordType(pxStep));
    case sxReverseDnsStep::eNoPtr:
        return tr("<B>No results: </B>Reverse DNS lookup for the IP Address %1 returned "
                  "no hostname.<BR> Probably there is no PTR record configured for the "
                  "IP address<P>").arg(tAddress);
    case sxReverseDnsStep::eReverseFailed: return tr("The reverse lookup returned no results. <P>");
    case sxReverseDnsStep::eForwardNone:
        return tr("<B>The hostname lookup returned no results.</B><P>");
    case sxReverseDnsStep::eForwardAddress:
        // Markers go by number, not position: %3, the record type, stands in the header row before
        // %1 and %2.
        return tr("<B>2.</B> Hostname lookup results:<P><TABLE BORDER=1 CELLPADDING=6 CELLSPACING=0><TR>"
                  "<TH bgcolor='gainsboro'>Hostname</TH><TH bgcolor='gainsboro'>%3</TH></TR><TR>"
                  "<TD>%1</TD><TD>%2</TD></TR></TABLE><P>")
            .arg(tName, tAddress, mxRecordType(pxStep));
    case sxReverseDnsStep::eMismatch:
        return tr("<B><FONT color=red>WARNING: </FONT></B>Hostname lookup returned "
                  "address that is different than the address '%1'.").arg(tAddress);
    case sxReverseDnsStep::eTimedOut:
        return tr("<P>Connection timeout, the request could not be executed. Please check "
                  "your network configuration.");
    }
    // Reached only by a kind without a case above; it adds nothing to the page.
    return QString();
}

QString cxReverseDnsPage::mxRecordType(const sxReverseDnsStep& pxStep)
{
    return pxStep.mIpv6 ? QStringLiteral("AAAA record") : QStringLiteral("A record");
}
