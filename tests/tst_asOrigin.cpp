// The questions put to an origin service and the reading of its TXT answers, whatever they hold.
#include "tools/cxAsOriginQuestions.h"
#include "tools/cxAsOriginText.h"

#include <QTemporaryDir>
#include <QtTest>

using Records = QList<QList<QByteArray>>;
using Asns = QList<quint32>;
// The outer list holds the TXT records of an answer, the inner one the character strings that make
// up one record.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(Asns)

// The literal's bytes, NULs included.
template <int N>
QByteArray bytes(const char (&pxLiteral)[N])
{
    // N counts the literal's closing NUL, hence N - 1: "a\0b" has N = 4 and gives 3 bytes. Without
    // an explicit length the copy would end at the first NUL.
    return QByteArray(pxLiteral, N - 1);
}

class tst_asOrigin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The address is written backwards in front of the zone, by octets for IPv4 and by hex digits
    // for IPv6.
    void asksUnderTheZones_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("question");
        QTest::newRow("IPv4") << "192.0.2.45" << "45.2.0.192.origin.asn.cymru.com";
        // A mapped address is asked about as the IPv4 address it holds, in the IPv4 zone.
        QTest::newRow("IPv4-mapped") << "::ffff:198.51.100.1" << "1.100.51.198.origin.asn.cymru.com";
        QTest::newRow("IPv6 nibbles")
            << "2001:db8::1"
            << "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.origin6.asn.cymru.com";
        QTest::newRow("IPv6 unspecified is no IPv4")
            << "::" << QString("0.").repeated(32) + "origin6.asn.cymru.com";
        // An empty name means that there is nothing to ask.
        QTest::newRow("no address") << "" << QString();
    }
    void asksUnderTheZones()
    {
        QFETCH(QString, address);
        QFETCH(QString, question);
        QCOMPARE(cxAsOriginQuestions::mxOriginName(QHostAddress(address), sxAsOriginZones()), question);
    }

    void zonesComeFromTheSettings()
    {
        QTemporaryDir tDir;
        QSettings tFile(tDir.filePath(QStringLiteral("conf.dat")), QSettings::IniFormat);
        // Read while the file is still empty, so these are the built-in zones.
        const sxAsOriginZones tDefaults = cxAsOriginQuestions::mxZones(tFile);
        QCOMPARE(cxAsOriginQuestions::mxAsName(64496, tDefaults), QStringLiteral("AS64496.asn.cymru.com"));

        // Blanks around the value and the closing dot are removed; a dot left in place would end
        // up in the question's name.
        tFile.setValue(QStringLiteral("AsLookup/OriginZone"), QStringLiteral(" origin.lab.test. "));
        // An empty value counts as not set, so the default stays in force, as checked below.
        tFile.setValue(QStringLiteral("AsLookup/Origin6Zone"), QString());
        tFile.setValue(QStringLiteral("AsLookup/NameZone"), QStringLiteral("names.lab.test"));
        const sxAsOriginZones tZones = cxAsOriginQuestions::mxZones(tFile);
        QCOMPARE(tZones.mOrigin, QStringLiteral("origin.lab.test"));
        QCOMPARE(tZones.mOrigin6, tDefaults.mOrigin6);
        QCOMPARE(cxAsOriginQuestions::mxOriginName(QHostAddress(QStringLiteral("203.0.113.7")), tZones),
                 QStringLiteral("7.113.0.203.origin.lab.test"));
        // Above 2147483647, the largest signed 32-bit value, so the number must be formatted as
        // unsigned.
        QCOMPARE(cxAsOriginQuestions::mxAsName(4200000000u, tZones), QStringLiteral("AS4200000000.names.lab.test"));
    }

    // The count covers all origins read, while the columns after it describe only the first.
    void readsOriginRecords_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("count");
        QTest::addColumn<Asns>("asns");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QDate>("allocated");
        const QDate date(2014, 3, 14);
        QTest::newRow("one origin")
            << Records{{"64496 | 192.0.2.0/24 | US | arin | 2014-03-14"}} << 1 << Asns{64496}
            << "192.0.2.0/24" << "US" << "arin" << date;
        QTest::newRow("two origins, blanks and tab")
            << Records{{"64496  64497\t | 2001:db8::/32 | DE | ripencc | 2014-03-14"}} << 1
            << Asns{64496, 64497} << "2001:db8::/32" << "DE" << "ripencc" << date;
        QTest::newRow("strings joined as they stand")
            << Records{{"64496 | 192.0.2.0/2", "4 | U", "S | arin | 2014-03-14"}} << 1 << Asns{64496}
            << "192.0.2.0/24" << "US" << "arin" << date;
        // The order of the records is kept, and the empty date field gives a null date.
        QTest::newRow("several records, first given first")
            << Records{{"64500 | 192.0.2.128/25 | JP | apnic | "}, {"64496 | 192.0.2.0/24 | US | arin | 2014-03-14"}}
            << 2 << Asns{64500} << "192.0.2.128/25" << "JP" << "apnic" << QDate();
        QTest::newRow("missing fields") << Records{{"64496 | 192.0.2.0/24"}} << 1 << Asns{64496}
                                        << "192.0.2.0/24" << QString() << QString() << QDate();
        QTest::newRow("extra fields")
            << Records{{"64496 | 192.0.2.0/24 | US | arin | 2014-03-14 | more | and more"}} << 1
            << Asns{64496} << "192.0.2.0/24" << "US" << "arin" << date;
        // Each field is checked on its own, and a bad one is left empty rather than cleaned up.
        // "<b>64496</b>" is no number, so 64497 alone remains.
        QTest::newRow("markup in every field")
            << Records{{"<b>64496</b> 64497 | <a href=x>192.0.2.0/24 | <U> | ar<i>in | <2014-03-14>"}} << 1
            << Asns{64497} << QString() << QString() << QString() << QDate();
        // "AS64496" and "64496" are the same AS and are kept once; 4294967296 is 2^32, one more
        // than quint32 holds. /33 is too long for IPv4, "usa" is not two letters, and there is no
        // month 13.
        QTest::newRow("AS prefix, repeated AS, out of range")
            << Records{{"AS64496 64496 4294967296 | 192.0.2.0/33 | usa | | 2014-13-01"}} << 1
            << Asns{64496} << QString() << QString() << QString() << QDate();
        // Both records still count as origins, because a bad prefix costs only the prefix. The
        // length 3499467296 is far above 32 and also above the signed 32-bit maximum.
        QTest::newRow("prefix without an address, or past 32 bits")
            << Records{{"64496 | /3499467296 | US"}, {"64497 | 192.0.2.0/3499467296 | US"}} << 2 << Asns{64496}
            << QString() << "US" << QString() << QDate();
        QTest::newRow("lower-case country, host bits in prefix")
            << Records{{"64496 | 192.0.2.77/24 | us | ARIN | 2014-03-14"}} << 1 << Asns{64496}
            << "192.0.2.0/24" << "US" << "arin" << date;
        // A record without a usable AS number gives no origin, however good its other fields are.
        QTest::newRow("no AS number") << Records{{" | 192.0.2.0/24 | US | arin | 2014-03-14"}} << 0
                                      << Asns{} << QString() << QString() << QString() << QDate();
        // The NUL belongs to the first field, so "64496" followed by it is no number and the whole
        // record drops out.
        QTest::newRow("NUL and bad UTF-8")
            << Records{{bytes("64496\0 | 192.0.2.0/24 | \xff\xfe | arin")}} << 0 << Asns{}
            << QString() << QString() << QString() << QDate();
        QTest::newRow("empty record and no record") << Records{{}, {""}} << 0 << Asns{} << QString()
                                                    << QString() << QString() << QDate();
    }
    void readsOriginRecords()
    {
        QFETCH(Records, records);
        QFETCH(int, count);
        const QList<sxAsOrigin> tOrigins = cxAsOriginText::mxOrigins(records);
        QCOMPARE(tOrigins.size(), count);
        // Ends here because first() needs a non-empty list; the remaining columns of such rows are
        // only fillers.
        if (count == 0)
            return;
        const sxAsOrigin& tFirst = tOrigins.first();
        QTEST(tFirst.mAsns, "asns");
        QTEST(tFirst.mPrefix, "prefix");
        QTEST(tFirst.mCountry, "country");
        QTEST(tFirst.mRegistry, "registry");
        QTEST(tFirst.mAllocated, "allocated");
    }

    void readsNameRecords_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << Records{{"64496 | US | arin | 2014-03-14 | EXAMPLE-NET, US"}} << true
                               << "US" << "EXAMPLE-NET, US";
        // Only the first four bars separate fields, and everything after them is the name.
        QTest::newRow("bars in the name stay")
            << Records{{"64496 | US | arin | 2014-03-14 | A | B"}} << true << "US" << "A | B";
        QTest::newRow("markup kept as text")
            << Records{{"64496 | ZZ | arin | | <script>x</script> & co"}} << true << "ZZ"
            << "<script>x</script> & co";
        // CR and LF together become one blank, so the name stays on one line, and the NUL becomes
        // a visible replacement character.
        QTest::newRow("line breaks become a blank, NUL U+FFFD")
            << Records{{bytes("64496 | US | arin | | EVIL\r\nSet-Cookie:\0x")}} << true << "US"
            << QString("EVIL Set-Cookie:" + QString(QChar::ReplacementCharacter) + "x");
        // The test asks for 64496, so the record of 64511 is passed over although it comes first.
        QTest::newRow("strings joined, other AS skipped")
            << Records{{"64511 | US | arin | | OTHER"}, {"64496 | U", "S | arin | | NAM", "E"}} << true
            << "US" << "NAME";
        // Found means that a record of the asked AS exists; its name may still be empty.
        QTest::newRow("missing name") << Records{{"AS64496 | US"}} << true << "US" << QString();
        QTest::newRow("another AS only") << Records{{"64511 | US | arin | | OTHER"}} << false
                                         << QString() << QString();
        QTest::newRow("no records") << Records{} << false << QString() << QString();
    }
    void readsNameRecords()
    {
        QFETCH(Records, records);
        const sxAsName tName = cxAsOriginText::mxName(records, 64496);
        // The number asked for is filled in even when no record matched.
        QCOMPARE(tName.mAsn, 64496u);
        QTEST(tName.mFound, "found");
        QTEST(tName.mCountry, "country");
        QTEST(tName.mName, "name");
    }
};

QTEST_APPLESS_MAIN(tst_asOrigin)
#include "tst_asOrigin.moc"
