#pragma once

// Runs the Domain Whois or IP Whois tab of the program started by kbTestApp and reads its rows,
// for the lab tests of both tabs.
//
//   QHash<QString, QStringList> rows;
//   QVERIFY(kbWhoisTabs::mxRun(true, {taken, free}, rows));   // false while a row still runs
//   QCOMPARE(rows.value(taken).mid(1, 2), (QStringList{"Taken", expiry}));  // cells, then page
#include <QHash>
#include <QString>
#include <QStringList>

class kbWhoisTabs
{
public:
    // Runs the entries in the Domain Whois (true) or IP Whois tab and waits until every row has
    // its result, at most 90 s (a slow entry gives up after its 30 s limits): pxRows maps each
    // entry to its three cells and its page.
    static bool mxRun(bool pxDomain, const QStringList& pxEntries, QHash<QString, QStringList>& pxRows);
};
