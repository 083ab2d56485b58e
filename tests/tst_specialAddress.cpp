// Special-purpose addresses are labelled by the narrowest block that holds them; every other
// address has no label.
#include "tools/cxSpecialAddress.h"

#include <QtTest>

// Table-driven: a row pairs an address with the exact label expected, and an empty label means the
// address must get none. Rows just inside and just outside a block pin its prefix length, and rows
// where blocks overlap pin which one wins.
class tst_specialAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelsTheNarrowestBlock_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        const QString priv = QStringLiteral("private (RFC 1918)");
        QTest::newRow("10/8 first") << "10.0.0.0" << priv;
        // A /12 fixes the top four bits of the second octet, so 172.16 to 172.31 are inside; this
        // row is the last address, and the next two step over either edge.
        QTest::newRow("172.16/12 last") << "172.31.255.255" << priv;
        QTest::newRow("172.32 is public") << "172.32.0.1" << QString();
        QTest::newRow("172.15 is public") << "172.15.255.255" << QString();
        QTest::newRow("192.168/16") << "192.168.1.1" << priv;
        // A /10 lets the second octet run from 64 to 127, so 100.127 is still shared space and
        // 100.128 is not.
        QTest::newRow("shared 100.64/10") << "100.127.255.254" << "shared address space (RFC 6598)";
        QTest::newRow("100.128 is public") << "100.128.0.1" << QString();
        QTest::newRow("loopback v4") << "127.1.2.3" << "loopback (RFC 1122)";
        QTest::newRow("link-local v4") << "169.254.7.7" << "link-local (RFC 3927)";
        QTest::newRow("documentation 2") << "198.51.100.9" << "documentation (RFC 5737)";
        QTest::newRow("benchmarking 198.19") << "198.19.255.1" << "benchmarking (RFC 2544)";
        QTest::newRow("198.20 is public") << "198.20.0.1" << QString();
        QTest::newRow("narrower block in 192.0.0/24") << "192.0.0.9" << "port control protocol anycast (RFC 7723)";
        QTest::newRow("wider block in 192.0.0/24") << "192.0.0.100" << "IETF protocol assignments (RFC 6890)";
        QTest::newRow("multicast v4") << "239.255.255.250" << "multicast (RFC 5771)";
        QTest::newRow("limited broadcast") << "255.255.255.255" << "limited broadcast (RFC 919)";
        QTest::newRow("reserved 240/4") << "250.1.1.1" << "reserved (RFC 1112)";
        QTest::newRow("this network") << "0.1.2.3" << "this network (RFC 791)";
        QTest::newRow("public v4") << "8.8.8.8" << QString();
        // An IPv4-mapped IPv6 address is judged by the IPv4 address inside it.
        QTest::newRow("mapped private") << "::ffff:10.1.2.3" << priv;
        QTest::newRow("loopback v6") << "::1" << "loopback (RFC 4291)";
        QTest::newRow("unspecified v6") << "::" << "unspecified (RFC 4291)";
        QTest::newRow("unique local fd") << "fd12:3456::1" << "unique local (RFC 4193)";
        QTest::newRow("link-local with scope") << "fe80::1%lo" << "link-local (RFC 4291)";
        QTest::newRow("documentation v6") << "2001:db8:ffff::1" << "documentation (RFC 3849)";
        QTest::newRow("documentation 3fff") << "3fff:fff::1" << "documentation (RFC 9637)";
        QTest::newRow("Teredo inside 2001::/23") << "2001:0:1::1" << "Teredo (RFC 4380)";
        QTest::newRow("benchmarking v6") << "2001:2::5" << "benchmarking (RFC 5180)";
        // A /23 spans 2001:0 to 2001:1ff, so 2001:100 is inside without a narrower block, while
        // 2001:200 is the first group past the end.
        QTest::newRow("rest of 2001::/23") << "2001:100::1" << "IETF protocol assignments (RFC 2928)";
        QTest::newRow("2001:200 is public") << "2001:200::1" << QString();
        QTest::newRow("multicast v6") << "ff02::1" << "multicast (RFC 4291)";
        QTest::newRow("public v6") << "2606:4700::1111" << QString();
        QTest::newRow("no address") << "" << QString();
    }
    void labelsTheNarrowestBlock()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        QCOMPARE(cxSpecialAddress::mxLabel(QHostAddress(address)), label);
    }
};

QTEST_APPLESS_MAIN(tst_specialAddress)
#include "tst_specialAddress.moc"
