/*
 * Builds the HTML of the blacklist results: the mail-server table, the table of zone results and
 * the warning about a rewriting resolver, along with the counts for the tree row. mxSection is the
 * centre: it groups the results by outcome and fills its cells through mxAnswer and mxCell, which
 * escape the text that came from the net. Nothing is stored but a reference to the table of
 * well-known zones.
 */
#include "gui/cxBlacklistPage.h"

#include <QSet>

// The map is held by reference, not copied, so it must outlive the page object.
cxBlacklistPage::cxBlacklistPage(const QMultiMap<QString, QStringList>& pxWellKnown)
    : mWellKnown(pxWellKnown)
{
}

QString cxBlacklistPage::mxMxTable(const QList<QDnsMailExchangeRecord>& pxRecords)
{
    QString rows = tr("<TR> <TH bgcolor='gainsboro'>Pref</TH> <TH bgcolor='gainsboro'>Value</TH>  "
                      "<TH bgcolor='gainsboro'>TTL</TH> </TR>");
    for (const QDnsMailExchangeRecord& record : pxRecords)
        rows += QString("<TR> <TD>%1</TD> <TD>%2</TD>  <TD>%3</TD>  </TR>")
                    .arg(record.preference())
                    .arg(record.exchange().toHtmlEscaped())
                    .arg(record.timeToLive());
    return QString("<TABLE border='1' cellpadding='6' cellspacing='0'>%1</TABLE>").arg(rows);
}

QString cxBlacklistPage::mxAnswer(const sxBlacklistZoneResult& pxResult)
{
    QStringList lines;
    // Without an A record the cell tells silence from a reply that held none. TXT lines follow in
    // either case.
    if (!pxResult.answerA.isEmpty())
        lines.append(QStringLiteral("A ") + pxResult.answerA.join(QStringLiteral(", ")));
    else if (pxResult.cause == sxBlacklistZoneResult::eCause_NoAnswer)
        lines.append(tr("no answer"));
    else
        lines.append(tr("no A record"));
    for (const QString& text : pxResult.answerTxt)
        lines.append(QStringLiteral("TXT ") + text);
    return mxCell(lines.join('\n'));
}

QString cxBlacklistPage::mxCell(const QString& pxText)
{
    // A blank ends every line: the page's links end at a blank, never inside the markup.
    if (pxText.isEmpty())
        return QString();
    // Escaping comes first, or the inserted breaks would be escaped too. "a\nb" becomes "a <br>b"
    // with a blank at the end.
    return pxText.toHtmlEscaped().replace('\n', QStringLiteral(" <br>")) + QStringLiteral(" ");
}

QString cxBlacklistPage::mxSection(const QString& pxHeading,
                                   const QList<sxBlacklistZoneResult>& pxResults) const
{
    QSet<QString> entries;
    for (const sxBlacklistZoneResult& result : pxResults)
        entries.insert(result.entry);
    // Counts distinct entries, not results: 40 zones asked about one address leave one entry, and
    // the reasons stay without a prefix.
    const bool several = entries.size() > 1;
    const struct {
        sxBlacklistZoneResult::eOutcome outcome;
        const char* status;
    } kStatus[] = {{sxBlacklistZoneResult::eOutcome_Listed, "<img src=:r/img/x_12.png> Listed"},
                   {sxBlacklistZoneResult::eOutcome_Offline, "<img src=:r/img/q_12.png> Offline"},
                   {sxBlacklistZoneResult::eOutcome_NotListed, "<img src=:r/img/ok_12.png> OK"}};
    QString rows;
    // One pass over the results per status gives the order of the rows; within a status they keep
    // the order of pxResults. An outcome missing from kStatus would get no row.
    for (const auto& status : kStatus) {
        for (const sxBlacklistZoneResult& result : pxResults) {
            if (result.outcome != status.outcome)
                continue;
            QString zoneCell = result.zone.toHtmlEscaped();
            QString site = QStringLiteral("N/A");
            // If a zone has several entries in the multimap, the one inserted last is taken.
            const auto known = mWellKnown.constFind(result.zone);
            if (known != mWellKnown.cend()) {
                // value() gives an empty string where the entry is too short, so a short list does
                // not end in an index error. The blank after the website ends its link, as in
                // mxCell.
                zoneCell = known.value().value(1) + QStringLiteral(" (") + zoneCell + QStringLiteral(")");
                site = QStringLiteral("http://") + known.value().value(2) + QStringLiteral(" ");
            }
            // Which address the result is for, when the host has several.
            const QString reason = several ? result.entry + QStringLiteral(": ") + result.reason
                                           : result.reason;
            // A single arg call with all five texts replaces the markers in one pass. Chained
            // calls would take a "%1" inside a reason or an answer for a marker.
            rows += QStringLiteral("<tr> <td>%1</td> <td>%2</td> <td>%3</td> <td>%4</td> <td>%5</td> </tr>")
                        .arg(zoneCell, QLatin1String(status.status),
                             mxCell(reason), mxAnswer(result), site);
        }
    }
    // The heading is dropped too, so a server without results yet adds nothing to the page.
    if (rows.isEmpty())
        return QString();
    return QStringLiteral("%1 <TABLE cellspacing=0 cellpadding=6 border=1><tr><th bgcolor='gainsboro'>%2"
                          "</th><th bgcolor='gainsboro'>%3</th><th bgcolor='gainsboro'>%4</th><th "
                          "bgcolor='gainsboro'>%5</th><th bgcolor='gainsboro'>%6</th></tr>%7</TABLE><br>")
        .arg(pxHeading, tr("Blacklist"), tr("Status"), tr("Reason"), tr("Answer"), tr("Blacklist Site"), rows);
}

cxBlacklistPage::sxCounts cxBlacklistPage::mxCounts(const QList<sxBlacklistZoneResult>& pxResults)
{
    sxCounts counts;
    for (const sxBlacklistZoneResult& result : pxResults) {
        // A comparison adds 1 or 0, so a result raises at most one of the three counts.
        counts.listed += result.outcome == sxBlacklistZoneResult::eOutcome_Listed;
        counts.offline += result.outcome == sxBlacklistZoneResult::eOutcome_Offline;
        counts.notListed += result.outcome == sxBlacklistZoneResult::eOutcome_NotListed;
    }
    return counts;
}

bool cxBlacklistPage::mxRewritten(const QList<sxBlacklistZoneResult>& pxResults)
{
    for (const sxBlacklistZoneResult& result : pxResults)
        if (result.cause == sxBlacklistZoneResult::eCause_Rewritten)
            return true;
    return false;
}

QString cxBlacklistPage::mxRewrittenWarning()
{
    return tr("<p><b>Warning:</b> your resolver rewrites answers (it answers names that do not "
              "exist with an address of its own): the zones whose answers it rewrote are "
              "Offline. Choose another resolver.<p>");
}
