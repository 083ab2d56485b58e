#pragma once
#include <QCoreApplication>
#include <QDnsMailExchangeRecord>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

#include "tools/sxBlacklistZoneResult.h"

// The Blacklist Lookup page made from the checks' results: the mail-server table, one table of
// zone results per host or mail server, the counts of the row and the warnings of the run.
class cxBlacklistPage
{
    Q_DECLARE_TR_FUNCTIONS(cxBlacklistPage)
public:
    struct sxCounts {
        int listed = 0;
        int offline = 0;
        int notListed = 0;
    };

    // zone -> [default flag, display name, website(, specific page)]
    explicit cxBlacklistPage(const QMultiMap<QString, QStringList>& pxWellKnown);

    // "<TABLE ...>" of preference, exchange (escaped) and TTL of each record.
    static QString mxMxTable(const QList<QDnsMailExchangeRecord>& pxRecords);
    // The heading, then a row per result in the order listed, offline, not listed; empty
    // without results. With results of several entries, each reason names its entry.
    QString mxSection(const QString& pxHeading, const QList<sxBlacklistZoneResult>& pxResults) const;
    // Zone results per entry checked.
    static sxCounts mxCounts(const QList<sxBlacklistZoneResult>& pxResults);
    // Whether an answer of the results came from a resolver that rewrites answers.
    static bool mxRewritten(const QList<sxBlacklistZoneResult>& pxResults);
    // The one warning of a run whose resolver rewrites answers.
    static QString mxRewrittenWarning();

private:
    static QString mxAnswer(const sxBlacklistZoneResult& pxResult);
    // Plain text as a cell's HTML, one line a line.
    static QString mxCell(const QString& pxText);

    const QMultiMap<QString, QStringList>& mWellKnown;
};
