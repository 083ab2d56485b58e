/*
 * Turns DNS answers into the Result column's text and the HTML body of the row's page. The
 * functions are static and work from their arguments alone, so nothing is kept between calls.
 * Answers of several authoritative servers first go through mxSections, which flattens them into
 * the same list that a single chosen server gives; mxResultText, mxPage and mxProblems then treat
 * both cases alike. The page functions return markup, while mxResultText and mxProblemText return
 * plain text that is not escaped.
 */
#include "gui/cxDnsServerPage.h"

namespace {

// The record's data: what follows "NAME TTL CLASS TYPE ".
QString recordData(const QString& pxRecord)
{
    // Section 4, counted from zero, runs to the end of the text, so data with spaces stays whole:
    // "a.test. 300 IN MX 10 mx.test." gives "10 mx.test.".
    return pxRecord.section(QLatin1Char(' '), 4);
}

} // namespace

QString cxDnsServerPage::mxResultText(const QList<sxTypeAnswer>& pxAnswers)
{
    QStringList tValues;
    bool tFailed = false;
    for (const sxTypeAnswer& tAnswer : pxAnswers) {
        tFailed = tFailed || !tAnswer.mAnswer.mError.isEmpty();
        // The signatures stay on the page.
        for (const QString& tRecord : tAnswer.mAnswer.mAnswer)
            if (tRecord.section(QLatin1Char(' '), 3, 3) != QLatin1String("RRSIG"))
                tValues << recordData(tRecord);
    }
    // Every authoritative server gives the same records, as a rule.
    tValues.removeDuplicates();
    // Values win over failures: one type that failed beside one that brought an address shows just
    // the address. "Error" appears only when no value at all came in.
    if (!tValues.isEmpty())
        return tValues.join(QStringLiteral(", "));
    return tFailed ? tr("Error") : tr("No records");
}

QString cxDnsServerPage::mxPage(const QList<sxTypeAnswer>& pxAnswers)
{
    QString tPage;
    for (const sxTypeAnswer& tAnswer : pxAnswers)
        tPage += mxSection(tAnswer);
    return tPage;
}

QList<cxDnsServerPage::sxTypeAnswer> cxDnsServerPage::mxSections(const sxDnsAuthoritativeAnswers& pxAnswers)
{
    QList<sxTypeAnswer> tSections;
    // Types and answers pair by position and the shorter list ends the loop: three types with two
    // answers give two sections.
    for (const sxDnsAuthoritativeAnswers::sxServer& tServer : pxAnswers.mServers)
        for (int tIndex = 0; tIndex < tServer.mAnswers.size() && tIndex < pxAnswers.mTypes.size(); ++tIndex) {
            sxTypeAnswer tSection;
            tSection.mType = pxAnswers.mTypes.at(tIndex);
            tSection.mAnswer = tServer.mAnswers.at(tIndex);
            // With fewer verdicts than answers the remaining sections stay unvalidated, and
            // mxSection leaves out their DNSSEC line.
            tSection.mValidated = tIndex < tServer.mVerdicts.size();
            if (tSection.mValidated)
                tSection.mVerdict = tServer.mVerdicts.at(tIndex);
            tSections << tSection;
        }
    return tSections;
}

QString cxDnsServerPage::mxAuthoritativeHead(const sxDnsAuthoritativeAnswers& pxAnswers,
                                             const QStringList& pxDifferences)
{
    QStringList tLines;
    if (!pxAnswers.mZone.isEmpty())
        tLines << tr("Zone: %1").arg(pxAnswers.mZone);
    QStringList tServers;
    for (const sxDnsAuthoritativeAnswers::sxServer& tServer : pxAnswers.mServers)
        tServers << QStringLiteral("%1 (%2)").arg(tServer.mName, tServer.mAddress);
    if (!tServers.isEmpty())
        tLines << tr("Authoritative servers: %1").arg(tServers.join(QStringLiteral(", ")));
    if (!pxAnswers.mError.isEmpty())
        tLines << tr("Error: %1").arg(pxAnswers.mError);
    if (!pxDifferences.isEmpty())
        tLines << tr("Servers differ: %1").arg(pxDifferences.join(QStringLiteral("; ")));
    // Escaping comes before the join, so that names and errors show as text while the line breaks
    // between them stay markup.
    QStringList tEscaped;
    for (const QString& tLine : tLines)
        tEscaped << tLine.toHtmlEscaped();
    return QStringLiteral("<P>%1</P>").arg(tEscaped.join(QStringLiteral("<BR>")));
}

QStringList cxDnsServerPage::mxProblems(const QList<sxTypeAnswer>& pxAnswers, bool pxAllServers,
                                        const QStringList& pxDifferences, const QString& pxError)
{
    QStringList tProblems;
    // With one chosen server a failed answer is no problem here; it shows in mxResultText instead.
    // A Bogus verdict counts in both cases.
    if (pxAllServers && !pxError.isEmpty())
        tProblems << tr("no server to ask");
    bool tFailed = false;
    bool tBogus = false;
    for (const sxTypeAnswer& tAnswer : pxAnswers) {
        tFailed = tFailed || !tAnswer.mAnswer.mError.isEmpty();
        tBogus = tBogus || (tAnswer.mValidated && tAnswer.mVerdict.mState == sxDnssecVerdict::Bogus);
    }
    if (pxAllServers && tFailed)
        tProblems << tr("a server failed");
    if (pxAllServers && !pxDifferences.isEmpty())
        tProblems << tr("servers differ");
    if (tBogus)
        tProblems << tr("DNSSEC Bogus");
    return tProblems;
}

QString cxDnsServerPage::mxProblemText(const QStringList& pxProblems)
{
    return tr("Problem: %1").arg(pxProblems.join(QStringLiteral(", ")));
}

QString cxDnsServerPage::mxSection(const sxTypeAnswer& pxAnswer)
{
    const sxDnsServerAnswer& tAnswer = pxAnswer.mAnswer;
    QStringList tLines;
    // Both values go in with one call, so a "%2" inside the server name is not taken for the
    // address's place.
    tLines << tr("Server: %1 (%2)").arg(tAnswer.mServerName, tAnswer.mServerAddress).toHtmlEscaped();
    if (!tAnswer.mError.isEmpty()) {
        tLines << tr("Error: %1").arg(tAnswer.mError).toHtmlEscaped();
    } else {
        tLines << tr("Status: %1").arg(tAnswer.mRcode);
        tLines << tr("Flags: %1").arg(tAnswer.mFlags.join(QLatin1Char(' ')));
        // Version 0 is a real version and is shown; a negative one leaves the line out.
        if (tAnswer.mEdnsVersion >= 0)
            tLines << tr("EDNS: version %1, UDP size %2").arg(tAnswer.mEdnsVersion).arg(tAnswer.mEdnsUdpSize);
        for (const QString& tError : tAnswer.mExtendedErrors)
            tLines << tr("Extended error: %1").arg(tError).toHtmlEscaped();
        // The transport is tested before mOverTcp, so an answer over TLS or HTTPS keeps that label
        // even when mOverTcp is set as well.
        const QString tTime = tAnswer.mTransport == sxDnsQuestion::Tls     ? tr("Time: %1 ms (over TLS)")
                              : tAnswer.mTransport == sxDnsQuestion::Https ? tr("Time: %1 ms (over HTTPS)")
                              : tAnswer.mOverTcp                           ? tr("Time: %1 ms (over TCP)")
                                                                           : tr("Time: %1 ms");
        tLines << tTime.arg(tAnswer.mTimeMs);
        if (pxAnswer.mValidated)
            tLines << tr("DNSSEC: %1").arg(pxAnswer.mVerdict.mxText()).toHtmlEscaped();
    }
    QString tText = tr("<P><B>Record type: %1 </B><BR>").arg(pxAnswer.mType) + tLines.join(QStringLiteral("<BR>"));
    // A failed answer ends after its error line: "No records found" is kept for a question that
    // was answered.
    if (tAnswer.mError.isEmpty()) {
        QStringList tRecords;
        for (const QString& tRecord : tAnswer.mAnswer)
            tRecords << tRecord.toHtmlEscaped();
        tText += tRecords.isEmpty() ? tr("<DIV>No records found.</DIV>")
                                    : QStringLiteral("<PRE>%1</PRE>").arg(tRecords.join(QLatin1Char('\n')));
    }
    return tText;
}
