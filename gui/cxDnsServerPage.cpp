#include "gui/cxDnsServerPage.h"

namespace {

// The record's data: what follows "NAME TTL CLASS TYPE ".
QString recordData(const QString& pxRecord)
{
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

QString cxDnsServerPage::mxSection(const sxTypeAnswer& pxAnswer)
{
    const sxDnsServerAnswer& tAnswer = pxAnswer.mAnswer;
    QStringList tLines;
    tLines << tr("Server: %1 (%2)").arg(tAnswer.mServerName, tAnswer.mServerAddress).toHtmlEscaped();
    if (!tAnswer.mError.isEmpty()) {
        tLines << tr("Error: %1").arg(tAnswer.mError).toHtmlEscaped();
    } else {
        tLines << tr("Status: %1").arg(tAnswer.mRcode);
        tLines << tr("Flags: %1").arg(tAnswer.mFlags.join(QLatin1Char(' ')));
        if (tAnswer.mEdnsVersion >= 0)
            tLines << tr("EDNS: version %1, UDP size %2").arg(tAnswer.mEdnsVersion).arg(tAnswer.mEdnsUdpSize);
        for (const QString& tError : tAnswer.mExtendedErrors)
            tLines << tr("Extended error: %1").arg(tError).toHtmlEscaped();
        tLines << (tAnswer.mOverTcp ? tr("Time: %1 ms (over TCP)") : tr("Time: %1 ms")).arg(tAnswer.mTimeMs);
        if (pxAnswer.mValidated)
            tLines << tr("DNSSEC: %1").arg(pxAnswer.mVerdict.mxText()).toHtmlEscaped();
    }
    QString tText = tr("<P><B>Record type: %1 </B><BR>").arg(pxAnswer.mType) + tLines.join(QStringLiteral("<BR>"));
    if (tAnswer.mError.isEmpty()) {
        QStringList tRecords;
        for (const QString& tRecord : tAnswer.mAnswer)
            tRecords << tRecord.toHtmlEscaped();
        tText += tRecords.isEmpty() ? tr("<DIV>No records found.</DIV>")
                                    : QStringLiteral("<PRE>%1</PRE>").arg(tRecords.join(QLatin1Char('\n')));
    }
    return tText;
}
