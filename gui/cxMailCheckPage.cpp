/*
 * Turns the result of one domain's mail check into text for the GUI: a rich-text page, a short
 * verdict for a table cell and a plain line per check. The page takes its check lines from the
 * same function that gives the plain line, then cuts them up again to colour the verdict, so the
 * form of that line is a contract between the two. Nothing is stored between calls. Text from the
 * result is escaped as it enters the markup, while the cell and the plain line carry it unescaped.
 */
#include "gui/cxMailCheckPage.h"

#include "tools/cxMailFindings.h"

namespace {
// Escapes each line before joining, so that the breaks put between the lines stay markup; joining
// first would turn them into visible text. An empty list gives an empty string.
QString escapedLines(const QStringList& pxLines)
{
    QStringList tEscaped;
    for (const QString& tLine : pxLines)
        tEscaped << tLine.toHtmlEscaped();
    return tEscaped.join(QStringLiteral("<br>"));
}

QString levelText(sxMailFinding::eLevel pxLevel)
{
    // The switch has no default, so a compiler can warn when a new level is added without a text
    // here.
    switch (pxLevel) {
    case sxMailFinding::eLevel_Problem: return QStringLiteral("Problem");
    case sxMailFinding::eLevel_Warning: return QStringLiteral("Warning");
    case sxMailFinding::eLevel_Info: return QStringLiteral("Note");
    case sxMailFinding::eLevel_Ok: break;
    }
    return QStringLiteral("OK");
}

// The finding that a check's line gives: the first of its worst level.
int leadingFinding(const sxMailFindings& pxOfCheck)
{
    // Stays -1 for a check without findings; callers test for that before they use it as an index.
    int tLead = -1;
    int tWorst = -1;
    for (int tIndex = 0; tIndex < pxOfCheck.size(); ++tIndex) {
        const sxMailFinding::eLevel tLevel = pxOfCheck.at(tIndex).mLevel;
        // A note ranks below an OK, so it leads only when the check has nothing but notes. With
        // the levels Ok, Info, Warning, Warning the ranks are 1, 0, 2, 2 and the result is index
        // 2: the strict comparison below keeps the first of equals.
        const int tRank = tLevel == sxMailFinding::eLevel_Problem   ? 3
                          : tLevel == sxMailFinding::eLevel_Warning ? 2
                          : tLevel == sxMailFinding::eLevel_Ok      ? 1
                                                                    : 0;
        if (tRank > tWorst) {
            tWorst = tRank;
            tLead = tIndex;
        }
    }
    return tLead;
}
} // namespace

QString cxMailCheckPage::mxCheckLine(const sxMailFindings& pxFindings, const QString& pxCheck)
{
    const sxMailFindings tOfCheck = cxMailFindings::mxOfCheck(pxFindings, pxCheck);
    // mxPage looks for the first ": " to find where the verdict begins, so a check's name must not
    // contain one and the verdict must follow it directly.
    QString tLine = pxCheck + QStringLiteral(": ") + cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tOfCheck));
    const int tLead = leadingFinding(tOfCheck);
    if (tLead >= 0)
        tLine += QStringLiteral(" — ") + tOfCheck.at(tLead).mText;
    return tLine;
}

QString cxMailCheckPage::mxVerdictCell(const sxMailCheckResult& pxResult)
{
    // An error takes the place of the verdict, and is returned as plain text; mxPage escapes the
    // same text for its markup.
    if (!pxResult.mError.isEmpty())
        return pxResult.mError;
    switch (cxMailFindings::mxOverall(pxResult.mFindings)) {
    case cxMailFindings::eVerdict_Problem: return tr("Problems");
    case cxMailFindings::eVerdict_Warning: return tr("Warnings");
    default: break;
    }
    return tr("OK");
}

QString cxMailCheckPage::mxPage(const sxMailCheckResult& pxResult)
{
    QString tPage;
    // An error does not end the page: the check lines and whatever details the result holds still
    // follow it.
    if (!pxResult.mError.isEmpty())
        tPage += QStringLiteral("<p><b>%1</b> %2</p>").arg(tr("Error:"), pxResult.mError.toHtmlEscaped());
    tPage += QStringLiteral("<p>");
    for (const QString& tCheck : cxMailFindings::mxChecks()) {
        const sxMailFindings tOfCheck = cxMailFindings::mxOfCheck(pxResult.mFindings, tCheck);
        const cxMailFindings::eVerdict tVerdict = cxMailFindings::mxVerdict(tOfCheck);
        const QString tColour = tVerdict == cxMailFindings::eVerdict_Problem   ? QStringLiteral("#b00000")
                                : tVerdict == cxMailFindings::eVerdict_Warning ? QStringLiteral("#8a5a00")
                                : tVerdict == cxMailFindings::eVerdict_Ok      ? QStringLiteral("#006400")
                                                                               : QStringLiteral("#555555");
        const QString tLine = mxCheckLine(pxResult.mFindings, tCheck);
        // For "SMTP: Problem — why" the colon is at 4, so this is 6: the first 6 characters are
        // the bold name, the next 7 the coloured verdict, and the rest starts at 13. The cuts are
        // made in the plain line and each piece is escaped afterwards, since escaping first could
        // shift the positions.
        const int tColon = tLine.indexOf(QStringLiteral(": ")) + 2;
        tPage += QStringLiteral("<b>%1</b><font color=%2>%3</font>%4<br>")
                     .arg(tLine.left(tColon).toHtmlEscaped(), tColour,
                          cxMailFindings::mxVerdictText(tVerdict).toHtmlEscaped(),
                          tLine.mid(tColon + cxMailFindings::mxVerdictText(tVerdict).size()).toHtmlEscaped());
        // The same choice as in mxCheckLine, whose line already shows this finding; the loop
        // leaves it out so that it does not appear twice.
        const int tLead = leadingFinding(tOfCheck);
        for (int tIndex = 0; tIndex < tOfCheck.size(); ++tIndex)
            if (tIndex != tLead)
                tPage += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1 — %2<br>")
                             .arg(levelText(tOfCheck.at(tIndex).mLevel), tOfCheck.at(tIndex).mText.toHtmlEscaped());
    }
    tPage += QStringLiteral("</p>");
    if (!pxResult.mNotes.isEmpty())
        tPage += QStringLiteral("<p>%1</p>").arg(escapedLines(pxResult.mNotes));
    if (!pxResult.mRecords.isEmpty())
        tPage += QStringLiteral("<p><b>%1</b><br><tt>%2</tt></p>").arg(tr("Records as read"), escapedLines(pxResult.mRecords));
    // Inside a pre element line feeds break the lines, so these are joined with them and not with
    // the break tag that escapedLines uses.
    for (const sxMailDetail& tDetail : pxResult.mDetails)
        tPage += QStringLiteral("<p><b>%1</b></p><pre>%2</pre>")
                     .arg(tDetail.mTitle.toHtmlEscaped(), tDetail.mLines.join(QLatin1Char('\n')).toHtmlEscaped());
    for (const sxSmtpSession& tSession : pxResult.mSessions)
        tPage += mxSession(tSession);
    return tPage;
}

QString cxMailCheckPage::mxSession(const sxSmtpSession& pxSession)
{
    QString tPage = QStringLiteral("<p><b>%1 %2</b> (%3 ms)<br>")
                        .arg(pxSession.mHost.toHtmlEscaped(), pxSession.mAddress.toHtmlEscaped())
                        .arg(pxSession.mMs);
    // A session that never got to talk closes its paragraph and returns here; the greeting,
    // encryption and certificates below belong to a conversation that took place.
    switch (pxSession.mReach) {
    case sxSmtpSession::eReach_Refused: return tPage + tr("Connection refused on port 25.") + QStringLiteral("</p>");
    case sxSmtpSession::eReach_TimedOut: return tPage + tr("No connection on port 25.") + QStringLiteral("</p>");
    case sxSmtpSession::eReach_Unreachable: return tPage + tr("No route to the address.") + QStringLiteral("</p>");
    case sxSmtpSession::eReach_Talked: break;
    }
    tPage += QStringLiteral("<tt>%1").arg(escapedLines(pxSession.mGreeting));
    if (!pxSession.mEhlo.isEmpty())
        tPage += QStringLiteral("<br>EHLO<br>%1").arg(escapedLines(pxSession.mEhlo));
    tPage += QStringLiteral("</tt>");
    // Without encryption and without an error text, no STARTTLS line appears at all.
    if (pxSession.mEncrypted)
        tPage += QStringLiteral("<br>%1 %2, %3").arg(tr("STARTTLS:"), pxSession.mProtocol.toHtmlEscaped(),
                                                     pxSession.mCipher.toHtmlEscaped());
    else if (!pxSession.mTlsError.isEmpty())
        tPage += QStringLiteral("<br>%1 %2").arg(tr("STARTTLS failed:"), pxSession.mTlsError.toHtmlEscaped());
    if (!pxSession.mCutOff.isEmpty())
        tPage += QStringLiteral("<br>%1 %2").arg(tr("Cut off:"), pxSession.mCutOff.toHtmlEscaped());
    for (int tIndex = 0; tIndex < pxSession.mChain.size(); ++tIndex) {
        const QSslCertificate& tCertificate = pxSession.mChain.at(tIndex);
        // The number goes in first and the certificate's texts together in one call, which does
        // not search the inserted texts for place markers; a name containing "%5" therefore stays
        // as it is. Dates are shown in UTC, so the day does not depend on the user's time zone.
        tPage += QStringLiteral("<br>%1. %2 — %3 %4, %5 %6 %7")
                     .arg(tIndex + 1)
                     .arg(tCertificate.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", ")).toHtmlEscaped(),
                          tr("issued by"),
                          tCertificate.issuerInfo(QSslCertificate::CommonName).join(QStringLiteral(", ")).toHtmlEscaped(),
                          tr("valid"), tCertificate.effectiveDate().toUTC().toString(QStringLiteral("yyyy-MM-dd")),
                          QStringLiteral("– ") + tCertificate.expiryDate().toUTC().toString(QStringLiteral("yyyy-MM-dd")));
    }
    return tPage + QStringLiteral("</p>");
}
