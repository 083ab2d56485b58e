/*
 * Turns free text into a host list in two steps, cxHostList::mxParse and then
 * cxHostRanges::mxExpand, and compares the hosts and the notice with a table of cases. A row
 * expects either hosts with an empty notice or a notice with no hosts. The second test puts single
 * parts to mxIsRange, which is stricter: it says yes to blocks and ranges within the limit but no
 * to plain names and addresses, which the expansion does take. The cases share no state and can
 * run in any order.
 */
#include "dialogs/cxHostRanges.h"
#include "gui/cxHostList.h"

#include <QtTest>

class tst_hostRanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per case: the field's text, the run's host count, its first and last hosts, and
    // the notice (empty when the list is taken).
    void expanding_data()
    {
        // QFETCH and QTEST find these columns by name, so a renamed column must be renamed in
        // expanding() too.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("notice");
        QTest::newRow("names and addresses as before")
            << "mail.example, 192.0.2.7,2001:db8::1" << 3 << "mail.example" << "2001:db8::1" << "";
        // A /24 has 2^8 = 256 addresses; without .0 and .255, 254 are left.
        QTest::newRow("/24 leaves out network and broadcast")
            << "192.0.2.0/24" << 254 << "192.0.2.1" << "192.0.2.254" << "";
        QTest::newRow("/24 written with a host address")
            << "192.0.2.77/24" << 254 << "192.0.2.1" << "192.0.2.254" << "";
        QTest::newRow("/30 keeps its two hosts") << "192.0.2.4/30" << 2 << "192.0.2.5" << "192.0.2.6" << "";
        // Two addresses are the whole block here. Leaving out network and broadcast as for a /30
        // would leave nothing, so both count as hosts.
        QTest::newRow("/31 keeps both") << "192.0.2.4/31" << 2 << "192.0.2.4" << "192.0.2.5" << "";
        QTest::newRow("/32 is one address") << "192.0.2.9/32" << 1 << "192.0.2.9" << "192.0.2.9" << "";
        // 2^16 = 65 536 addresses less two gives 65 534, and the last host is .255.254 because
        // .255.255 is the broadcast address.
        QTest::newRow("/16 is the largest IPv4 block")
            << "10.1.0.0/16" << 65534 << "10.1.0.1" << "10.1.255.254" << "";
        // IPv6 has no broadcast address, so the block keeps its full 2^8 = 256 addresses, from
        // ::100 to ::1ff.
        QTest::newRow("IPv6 /120 keeps every address")
            << "2001:db8::100/120" << 256 << "2001:db8::100" << "2001:db8::1ff" << "";
        QTest::newRow("IPv6 /112 is the largest")
            << "2001:db8::/112" << 65536 << "2001:db8::" << "2001:db8::ffff" << "";
        QTest::newRow("IPv6 /128") << "2001:db8::5/128" << 1 << "2001:db8::5" << "2001:db8::5" << "";
        QTest::newRow("range to a last number") << "10.0.0.1-254" << 254 << "10.0.0.1" << "10.0.0.254" << "";
        // Both ends count and the range crosses an octet: .0.1 to .0.255 gives 255, .1.0 to .1.20
        // gives 21, together 276. Addresses ending in .255 and .0 stay in, unlike in a block.
        QTest::newRow("range to an address")
            << "10.0.0.1-10.0.1.20" << 276 << "10.0.0.1" << "10.0.1.20" << "";
        QTest::newRow("one-address range") << "10.0.0.5-5" << 1 << "10.0.0.5" << "10.0.0.5" << "";
        // The hosts come out as gw.example, .1, .2, .3. The single .2 is a repeat, and the /30
        // adds just .1 and .2, which are there already, so the count stays 4 and .3 stays last.
        QTest::newRow("mixed, in typed order, repeats once")
            << "gw.example,192.0.2.1-3,192.0.2.2,192.0.2.0/30" << 4 << "gw.example" << "192.0.2.3" << "";
        // A dash makes a range only after a full IPv4 address. "10-0-0-1.example" has no such
        // address before a dash, so it is a name.
        QTest::newRow("dashed names stay names")
            << "my-host.example,10-0-0-1.example" << 2 << "my-host.example" << "10-0-0-1.example" << "";
        QTest::newRow("bad octet in a block") << "10.0.0.300/24" << 0 << "" << ""
            << "\"10.0.0.300/24\" is no address block: a block is an IPv4 address with /16 to /32 after it, or an IPv6 address with /112 to /128.";
        QTest::newRow("IPv4 prefix above 32") << "10.0.0.0/33" << 0 << "" << ""
            << "\"10.0.0.0/33\" is no address block: a block is an IPv4 address with /16 to /32 after it, or an IPv6 address with /112 to /128.";
        QTest::newRow("falling range") << "10.0.0.9-3" << 0 << "" << ""
            << "\"10.0.0.9-3\" is no address range: a range runs from an IPv4 address to a later one (10.0.0.1-10.0.1.20) or to a last number (10.0.0.1-254).";
        QTest::newRow("last number above 255") << "10.0.0.1-256" << 0 << "" << ""
            << "\"10.0.0.1-256\" is no address range: a range runs from an IPv4 address to a later one (10.0.0.1-10.0.1.20) or to a last number (10.0.0.1-254).";
        // Here a full IPv4 address stands before the dash, so the part is judged as a range and
        // refused, not passed on as a name.
        QTest::newRow("name inside a range") << "10.0.0.1-gw.example" << 0 << "" << ""
            << "\"10.0.0.1-gw.example\" is no address range: a range runs from an IPv4 address to a later one (10.0.0.1-10.0.1.20) or to a last number (10.0.0.1-254).";
        QTest::newRow("block and name glued together") << "10.0.0.0/24gw.example" << 0 << "" << ""
            << "\"10.0.0.0/24gw.example\" is no address block: a block is an IPv4 address with /16 to /32 after it, or an IPv6 address with /112 to /128.";
        QTest::newRow("name with a prefix") << "gw.example/24" << 0 << "" << ""
            << "\"gw.example/24\" is no address block: a block is an IPv4 address with /16 to /32 after it, or an IPv6 address with /112 to /128.";
        // The notice gives the full 2^24 addresses, network and broadcast included.
        QTest::newRow("IPv4 block too large") << "10.0.0.0/8" << 0 << "" << ""
            << "10.0.0.0/8 holds 16 777 216 addresses; a run takes at most 65 536.";
        // 2^128 does not fit a 64-bit integer, so this row fails if the size is counted in one.
        QTest::newRow("the whole IPv6 space") << "::/0" << 0 << "" << ""
            << "::/0 holds 340 282 366 920 938 463 463 374 607 431 768 211 456 addresses; a run takes at most 65 536.";
        QTest::newRow("range too large") << "10.0.0.0-10.1.0.0" << 0 << "" << ""
            << "10.0.0.0-10.1.0.0 holds 65 537 addresses; a run takes at most 65 536.";
        // Each part would pass alone; the sum is refused. It counts usable hosts: 65 534 + 254 + 1
        // = 65 789.
        QTest::newRow("blocks too many together") << "10.1.0.0/16,10.2.0.0/24,gw.example" << 0 << "" << ""
            << "The list holds 65 789 addresses; a run takes at most 65 536.";
        // The valid first address is dropped as well. The notice quotes the falling range, and the
        // two parts counted after it are the /33 block and the IPv6 range.
        QTest::newRow("nothing starts half a list: the first bad part named, the rest counted")
            << "192.0.2.1,10.0.0.9-3,10.0.0.0/33,::1-::2" << 0 << "" << ""
            << "\"10.0.0.9-3\" is no address range: a range runs from an IPv4 address to a later one (10.0.0.1-10.0.1.20) or to a last number (10.0.0.1-254). Not taken either: 2 more part(s).";
    }
    void expanding()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const cxHostRanges::sxExpanded expanded = cxHostRanges::mxExpand(cxHostList::mxParse(text));
        // The notice is compared first, so a list refused by mistake fails with its reason instead
        // of a bare count of 0.
        QTEST(expanded.mNotice, "notice");
        QCOMPARE(expanded.mHosts.size(), count);
        // A set drops duplicates, so equal sizes prove that no host is listed twice.
        QCOMPARE(QSet<QString>(expanded.mHosts.begin(), expanded.mHosts.end()).size(), count);
        // first() and last() need a non-empty list, and the refused rows have none.
        if (count > 0) {
            QTEST(expanded.mHosts.first(), "first");
            QTEST(expanded.mHosts.last(), "last");
        }
    }

    // What free text keeps whole: blocks and ranges a run takes, nothing else.
    void takenRanges()
    {
        const QStringList taken{"192.0.2.0/24", "2001:db8::/112", "10.0.0.1-254", "10.0.0.1-10.0.1.20"};
        // Single addresses, names and the empty text are no ranges, and neither are blocks or
        // ranges that mxExpand would refuse.
        const QStringList not_taken{"192.0.2.1", "gw.example", "my-host.example", "10.0.0.0/8",
                                    "10.0.0.9-3", "10.0.0.300/24", "::1-::2", ""};
        for (const QString& part : taken)
            QVERIFY2(cxHostRanges::mxIsRange(part), qPrintable(part));
        for (const QString& part : not_taken)
            QVERIFY2(!cxHostRanges::mxIsRange(part), qPrintable(part));
    }
};

QTEST_APPLESS_MAIN(tst_hostRanges)
#include "tst_hostRanges.moc"
