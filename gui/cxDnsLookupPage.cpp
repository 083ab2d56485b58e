#include "gui/cxDnsLookupPage.h"

QString cxDnsLookupPage::mxResultText(const sxDnsAnswer& pxAnswer)
{
    if (pxAnswer.mAddressGiven)
        return tr("Error");
    if (!pxAnswer.mValues.isEmpty())
        return pxAnswer.mValues.join(QStringLiteral(", "));
    // Nothing found: where every lookup failed, the first one's cause says why.
    for (const sxDnsSection& tSection : pxAnswer.mSections) {
        if (tSection.mFailure == sxDnsSection::eFailure_None)
            return tr("No records");
    }
    switch (pxAnswer.mSections.isEmpty() ? sxDnsSection::eFailure_None
                                         : pxAnswer.mSections.first().mFailure) {
    case sxDnsSection::eFailure_NoName: return tr("No such name (NXDOMAIN)");
    case sxDnsSection::eFailure_Refused: return tr("Refused by the server (REFUSED)");
    case sxDnsSection::eFailure_ServerFailure: return tr("Server failure (SERVFAIL)");
    case sxDnsSection::eFailure_NoAnswer: return tr("No answer");
    case sxDnsSection::eFailure_Other: return tr("Error");
    case sxDnsSection::eFailure_None: break;
    }
    return tr("No records");
}

QString cxDnsLookupPage::mxPage(const sxDnsAnswer& pxAnswer)
{
    if (pxAnswer.mAddressGiven)
        return tr("The DNS Lookup requires a host name and not an IP address. Please use "
                  "Reverse DNS to resolve an IP address to a host name.");
    QString tPage;
    for (const sxDnsSection& tSection : pxAnswer.mSections)
        tPage += mxSection(tSection);
    return tPage;
}

QString cxDnsLookupPage::mxSection(const sxDnsSection& pxSection)
{
    if (!pxSection.mError.isEmpty())
        return tr("<P><B>Record type: %1 </B><BR>Lookup for the %1 DNS record failed. Error: %2")
            .arg(pxSection.mType, pxSection.mError.toHtmlEscaped());
    QString tHeader;
    QString tRows;
    switch (pxSection.mColumns) {
    case sxDnsSection::eColumns_Value:
        tHeader = tr("<TR> <TH bgcolor='gainsboro'>Host Name</TH> <TH bgcolor='gainsboro'>Value</TH> "
                     "<TH bgcolor='gainsboro'>TTL</TH> </TR>");
        for (const QStringList& tCells : pxSection.mRows)
            tRows += mxRow(tCells);
        break;
    case sxDnsSection::eColumns_Mx:
        tHeader = tr("<TR> <TH bgcolor='gainsboro'>Host Name</TH> <TH bgcolor='gainsboro'>"
                     "Preference</TH> <TH bgcolor='gainsboro'>Value</TH>  <TH bgcolor='gainsboro'>"
                     "TTL</TH> </TR>");
        for (const QStringList& tCells : pxSection.mRows)
            tRows += QStringLiteral("<TR> <TD>%1</TD> <TD>%2</TD>  <TD>%3</TD>  <TD>%4</TD> </TR>")
                         .arg(tCells.value(0).toHtmlEscaped(), tCells.value(1).toHtmlEscaped(),
                              tCells.value(2).toHtmlEscaped(), tCells.value(3).toHtmlEscaped());
        break;
    case sxDnsSection::eColumns_Srv:
        tHeader = tr("<TR> <TH bgcolor='gainsboro'>Host Name</TH> <TH bgcolor='gainsboro'>Target"
                     "</TH> <TH bgcolor='gainsboro'>Port</TH> <TH bgcolor='gainsboro'>Priority</TH> "
                     "<TH bgcolor='gainsboro'>Weight</TH> <TH bgcolor='gainsboro'>TTL</TH> </TR>");
        for (const QStringList& tCells : pxSection.mRows)
            tRows += mxRow(tCells);
        break;
    }
    QString tText = tr("<P><B>Record type: %1 </B><BR>").arg(pxSection.mType);
    if (tRows.isEmpty())
        tText += tr("<DIV>No records found.</DIV>");
    else
        tText += QStringLiteral("<TABLE cellpadding=6 cellspacing=0 border=1> %1 %2 </TABLE><P>")
                     .arg(tHeader, tRows);
    if (pxSection.mUnreadableName)
        tText += tr("<DIV>The answer held a name that could not be read.</DIV>");
    return tText;
}

QString cxDnsLookupPage::mxRow(const QStringList& pxCells)
{
    QStringList tCells;
    for (const QString& tCell : pxCells)
        tCells << QStringLiteral("<TD>%1</TD>").arg(tCell.toHtmlEscaped());
    return QStringLiteral("<TR> ") + tCells.join(QLatin1Char(' ')) + QStringLiteral(" </TR>");
}
