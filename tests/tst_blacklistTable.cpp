/*
 * Pins the built-in table of blacklist zones and the rule that derives the default list from it.
 * The table maps a zone to its fields, the first of which is a flag, and the default list joins
 * the zones flagged "1" with commas. Two tests read the shipped table and share the number 45, so
 * a changed flag needs both edited; the last one tries the rule on a small table of its own.
 */
#include "tools/cxDnsBlacklistTable.h"

#include <QtTest>

class tst_blacklistTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsAndFlags()
    {
        const auto table = cxDnsBlacklistTable::mxWellKnown();
        QCOMPARE(table.size(), 69);
        // A multimap could hold a zone twice; equal counts rule that out.
        QCOMPARE(table.uniqueKeys().size(), 69);
        int defaults = 0, empty = 0, zero = 0, withPage = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const QStringList& value = it.value();
            // Checked first, since at() must not go past the end.
            QVERIFY2(value.size() == 3 || value.size() == 4, qPrintable(it.key()));
            QVERIFY2(!value.at(1).isEmpty() && !value.at(2).isEmpty(), qPrintable(it.key()));
            QVERIFY2(!value.at(2).startsWith("http"), qPrintable(value.at(2)));
            defaults += value.at(0) == "1";
            empty += value.at(0).isEmpty();
            zero += value.at(0) == "0";
            if (value.size() == 4) {
                ++withPage;
                QCOMPARE(value.at(1), QString("ASPEWS"));
                QVERIFY(value.at(3).startsWith(value.at(2)));
            }
        }
        // 45, 21 and 3 make 69, so no row has another flag.
        QCOMPARE(defaults, 45);
        QCOMPARE(empty, 21);
        QCOMPARE(zero, 3);
        QCOMPARE(withPage, 1);
        QCOMPARE(table.value("zen.spamhaus.org").value(1), QString("SPAMHAUS ZEN/AGGREGATE"));
        QCOMPARE(table.value("uribl.swinog.ch").value(0), QString("0"));
    }

    void defaultZonesAscending()
    {
        const QStringList zones = cxDnsBlacklistTable::mxDefaultZones(cxDnsBlacklistTable::mxWellKnown()).split(',');
        QCOMPARE(zones.size(), 45);
        QStringList sorted = zones;
        sorted.sort();
        QCOMPARE(zones, sorted);
        QVERIFY(zones.contains("bl.spamcop.net"));
        QVERIFY(!zones.contains("z.mailspike.net"));
        QVERIFY(!zones.contains("http.dnsbl.sorbs.net"));
    }

    void defaultZonesTakeOnlyFlagOne()
    {
        QMultiMap<QString, QStringList> table;
        // Inserted before a.example to show that the result is ordered by zone, not by insertion.
        table.insert("b.example", {"1", "B", "b"});
        table.insert("a.example", {"1", "A", "a"});
        table.insert("c.example", {"0", "C", "c"});
        // The flag is not trimmed: " 1" is not "1".
        table.insert("d.example", {" 1", "D", "d"});
        table.insert("e.example", {"", "E", "e"});
        QCOMPARE(cxDnsBlacklistTable::mxDefaultZones(table), QString("a.example,b.example"));
        QCOMPARE(cxDnsBlacklistTable::mxDefaultZones({}), QString());
    }
};

QTEST_APPLESS_MAIN(tst_blacklistTable)
#include "tst_blacklistTable.moc"
