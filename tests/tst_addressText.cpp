// Address texts compared as addresses, as the reverse DNS check and the whois reverse step do.
#include "tools/cxAddressText.h"

#include <QtTest>

class tst_addressText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Equality is decided on parsed addresses, so spelling does not matter, but a text that is no
    // address equals nothing, not even itself.
    void same_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("IPv6 in capitals") << "2001:DB8::1" << "2001:db8::1" << true;
        QTest::newRow("IPv6 zeros written out") << "2001:db8:0:0::1" << "2001:db8::1" << true;
        // A scope on one side only is disregarded.
        QTest::newRow("scope left out") << "fe80::1%lo" << "fe80::1" << true;
        QTest::newRow("IPv4") << "192.0.2.1" << "192.0.2.1" << true;
        QTest::newRow("other address") << "192.0.2.1" << "192.0.2.2" << false;
        // An IPv4-mapped IPv6 address is not folded into its IPv4 form here, unlike in the origin
        // lookup's questions.
        QTest::newRow("other family") << "::ffff:192.0.2.1" << "192.0.2.1" << false;
        QTest::newRow("names are no addresses") << "host.example" << "host.example" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void same()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QCOMPARE(cxAddressText::mxSame(first, second), same);
        // Asked both ways round, as the answer must not depend on which side has the scope or the
        // capitals.
        QCOMPARE(cxAddressText::mxSame(second, first), same);
    }

    // A reverse lookup without a result may hand back the address itself, perhaps respelled. That
    // counts as no name, just like an empty text.
    void noName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("noName");
        QTest::newRow("empty") << "" << "192.0.2.1" << true;
        QTest::newRow("the address as typed") << "192.0.2.1" << "192.0.2.1" << true;
        QTest::newRow("resolver's lower case of a capital entry") << "2001:db8::1" << "2001:DB8::1" << true;
        QTest::newRow("scoped entry, name without scope") << "fe80::1" << "fe80::1%lo" << true;
        QTest::newRow("a PTR name") << "www.example" << "192.0.2.1" << false;
        // Only the address that was asked about counts as no name; a different one is kept as a
        // name.
        QTest::newRow("another address") << "192.0.2.9" << "192.0.2.1" << false;
    }
    void noName()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, noName);
        QCOMPARE(cxAddressText::mxIsNoName(name, address), noName);
    }

    // The choice falls in steps: the equal address, else the first of the same family, else the
    // first of the list, else a null address.
    void bestMatch_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("match");
        QTest::newRow("round robin, second one") << QStringList{"192.0.2.1", "192.0.2.2"} << "192.0.2.2" << "192.0.2.2";
        QTest::newRow("dual stack, IPv6 first") << QStringList{"2001:db8::5", "192.0.2.5"} << "192.0.2.5" << "192.0.2.5";
        // The match is the list's own entry, and toString() writes it in lower case.
        QTest::newRow("capital IPv6") << QStringList{"192.0.2.5", "2001:db8::5"} << "2001:DB8::5" << "2001:db8::5";
        QTest::newRow("none matches: first of the family")
            << QStringList{"2001:db8::7", "192.0.2.7", "192.0.2.8"} << "192.0.2.1" << "192.0.2.7";
        QTest::newRow("no address of the family: first") << QStringList{"2001:db8::7"} << "192.0.2.1" << "2001:db8::7";
        QTest::newRow("empty") << QStringList{} << "192.0.2.1" << "";
    }
    void bestMatch()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, address);
        QFETCH(QString, match);
        QList<QHostAddress> list;
        for (const QString& text : addresses)
            list.append(QHostAddress(text));
        const QHostAddress got = cxAddressText::mxBestMatch(list, address);
        // A null result is compared as an empty text, which the "empty" row expects.
        QCOMPARE(got.isNull() ? QString() : got.toString(), match);
    }
};

QTEST_APPLESS_MAIN(tst_addressText)
#include "tst_addressText.moc"
