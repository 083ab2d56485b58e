// The pure parts of the mail check: a domain's MX records read into mail exchangers and the
// MX check's verdict, the system resolver's name servers, reverse names, and how findings add
// up to a check's verdict.
#include "tools/cxMailDns.h"
#include "tools/cxMailExchanges.h"
#include "tools/cxMailFindings.h"
#include "tools/cxResolvConf.h"

#include <QHostAddress>
#include <QtTest>

class tst_mailExchanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mxRecordsAreRead_data()
    {
        QTest::addColumn<QStringList>("rdata");
        QTest::addColumn<QStringList>("hosts");   // "PREFERENCE NAME", literals marked "!"
        QTest::addColumn<QString>("verdict");     // of the MX check
        QTest::addColumn<bool>("nullMx");
        QTest::addColumn<bool>("implicit");
        // Sorted by number, and hosts of equal preference keep the order of the answer: b stays
        // before a, so a sort that also compares names would fail. The trailing dot is dropped.
        QTest::newRow("by preference, ties in answer order")
            << QStringList{"20 b.example.", "10 c.example.", "20 a.example."}
            << QStringList{"10 c.example", "20 b.example", "20 a.example"} << "OK" << false << false;
        // A lone dot as the name says that the domain takes no mail, so there is no host to list
        // and the verdict is still OK.
        QTest::newRow("null MX alone") << QStringList{"0 ."} << QStringList{} << "OK" << true << false;
        QTest::newRow("null MX of another preference") << QStringList{"10 ."} << QStringList{} << "OK" << true << false;
        // Beside a real exchanger the dot contradicts it: it gives a Problem, is not listed as a
        // host and leaves nullMx false.
        QTest::newRow("null MX beside another")
            << QStringList{"0 .", "10 mx.example."} << QStringList{"10 mx.example"} << "Problem" << false << false;
        // Without MX records the domain itself is the exchanger, at preference 0, which earns a
        // Warning and not a Problem.
        QTest::newRow("no MX: the implicit MX")
            << QStringList{} << QStringList{"0 example.org"} << "Warning" << false << true;
        QTest::newRow("an IPv4 address") << QStringList{"10 192.0.2.25."} << QStringList{"10 192.0.2.25 !"}
                                         << "Problem" << false << false;
        QTest::newRow("a bracketed IPv6 address") << QStringList{"10 [2001:db8::25]."}
                                                  << QStringList{"10 [2001:db8::25] !"} << "Problem" << false << false;
        QTest::newRow("a name of digits is a name") << QStringList{"10 25.example."} << QStringList{"10 25.example"}
                                                    << "OK" << false << false;
    }
    void mxRecordsAreRead()
    {
        QFETCH(QStringList, rdata);
        QFETCH(QStringList, hosts);
        QFETCH(QString, verdict);
        QFETCH(bool, nullMx);
        QFETCH(bool, implicit);
        // The domain is passed with its root dot, and the implicit host must still come out as
        // example.org.
        const cxMailExchanges::sxExchanges tRead = cxMailExchanges::mxRead(QStringLiteral("example.org."), rdata);
        QStringList tHosts;
        for (const cxMailExchanges::sxHost& tHost : tRead.mHosts)
            tHosts << QStringLiteral("%1 %2%3").arg(tHost.mPreference).arg(tHost.mName, tHost.mLiteral ? " !" : "");
        QCOMPARE(tHosts, hosts);
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tRead.mFindings)), verdict);
        QCOMPARE(tRead.mNullMx, nullMx);
        QCOMPARE(tRead.mImplicit, implicit);
    }

    // A host without address is a Problem; with the implicit MX the text says the domain
    // cannot receive mail; an alias is the MX check's Problem.
    void addressFindings()
    {
        // Without records mxRead makes the domain its own host, and no address was filled in,
        // which is the case the text below is about.
        cxMailExchanges::sxExchanges tExchanges = cxMailExchanges::mxRead(QStringLiteral("example.org"), {});
        sxMailFindings tFindings = cxMailExchanges::mxAddressFindings(tExchanges);
        QCOMPARE(cxMailFindings::mxVerdict(cxMailFindings::mxOfCheck(tFindings, "Addresses")), cxMailFindings::eVerdict_Problem);
        QVERIFY2(tFindings.value(0).mText.contains("neither MX records nor an address"), qPrintable(tFindings.value(0).mText));

        tExchanges = cxMailExchanges::mxRead(QStringLiteral("example.org"), {"10 mx.example.org."});
        // The alias and the address are set by hand, in place of lookups. One list of findings
        // then answers two checks: the alias makes MX a Problem, while the address keeps Addresses
        // OK.
        tExchanges.mHosts[0].mAliasOf = QStringLiteral("real.example.org");
        tExchanges.mHosts[0].mAddresses = QStringList{"192.0.2.25"};
        tFindings = cxMailExchanges::mxAddressFindings(tExchanges);
        QCOMPARE(cxMailFindings::mxVerdict(cxMailFindings::mxOfCheck(tFindings, "MX")), cxMailFindings::eVerdict_Problem);
        QCOMPARE(cxMailFindings::mxVerdict(cxMailFindings::mxOfCheck(tFindings, "Addresses")), cxMailFindings::eVerdict_Ok);
    }

    void verdictsAddUp_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QList<int>{} << "Not checked" << 0;
        // Info findings alone do not count as a check made, so they give the same verdict as an
        // empty list.
        QTest::newRow("info only") << QList<int>{sxMailFinding::eLevel_Info} << "Not checked" << 0;
        QTest::newRow("ok and info") << QList<int>{sxMailFinding::eLevel_Info, sxMailFinding::eLevel_Ok} << "OK" << 0;
        QTest::newRow("warning over ok") << QList<int>{sxMailFinding::eLevel_Ok, sxMailFinding::eLevel_Warning} << "Warning" << 1;
        // The worst level decides, and the count takes in Warnings and Problems: here one of each,
        // so 2.
        QTest::newRow("problem over all")
            << QList<int>{sxMailFinding::eLevel_Problem, sxMailFinding::eLevel_Warning, sxMailFinding::eLevel_Ok}
            << "Problem" << 2;
    }
    void verdictsAddUp()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QString, verdict);
        QFETCH(int, count);
        sxMailFindings tFindings;
        for (int tLevel : levels)
            tFindings << cxMailFindings::mxMake("SMTP mx.example", sxMailFinding::eLevel(tLevel), "why");
        // A topic names its check by its first words: "SMTP mx.example" is SMTP's, not STARTTLS's.
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(cxMailFindings::mxOfCheck(tFindings, "SMTP"))), verdict);
        // Topics match by whole words: SMT begins the text SMTP mx.example but is not its first
        // word.
        QVERIFY(cxMailFindings::mxOfCheck(tFindings, "SMT").isEmpty());
        QCOMPARE(cxMailFindings::mxCount(tFindings), count);
    }

    void nameServersOfResolvConf()
    {
        // Seven lines with three usable: the commented one, the search line, the one that is no
        // address and the keyword without a value at the end give nothing. The others need a tab,
        // trailing blanks, leading blanks and a carriage return accepted, and the zone %eth0 cut
        // off.
        const QString tText = QStringLiteral("# nameserver 192.0.2.1\n"
                                             "search example.org\n"
                                             "nameserver\t203.0.113.53  \n"
                                             "nameserver fe80::1%eth0\n"
                                             "nameserver not-an-address\n"
                                             "  nameserver 2001:db8::53\r\n"
                                             "nameserver");
        QCOMPARE(cxResolvConf::mxNameServers(tText), (QStringList{"203.0.113.53", "fe80::1", "2001:db8::53"}));
    }

    // An IPv6 address is written out to 32 hex digits and these are reversed one by one: the last
    // group 003a gives a.3.0.0 and the first, 2001, gives 1.0.0.2. IPv4 turns whole numbers round
    // instead, so 113 stays 113.
    void reverseNames()
    {
        QCOMPARE(cxMailDns::mxReverseName(QHostAddress("203.0.113.30")), QString("30.113.0.203.in-addr.arpa."));
        QCOMPARE(cxMailDns::mxReverseName(QHostAddress("2001:db8:3::3a")),
                 QString("a.3.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.3.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa."));
    }
};

QTEST_MAIN(tst_mailExchanges)
#include "tst_mailExchanges.moc"
