// How the engine reads a host text as an address: what a run shows, resolves and sends to.
#include "icmp/cxDestinationAddress.h"
#include "kbHostSpellings.h"

#include <QHostAddress>
#include <QtTest>

class tst_destinationAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spellings_data()
    {
        kbHostSpellings::mxAddRows();
        // Outside addresses: read here, never sent to by a test.
        QTest::newRow("three parts, outside") << "1.2.3" << "1.2.0.3" << false;
        QTest::newRow("octal, outside") << "010.0.0.1" << "8.0.0.1" << false;
        QTest::newRow("eight is no octal digit") << "08.0.0.1" << QString() << false;
        QTest::newRow("capitals") << "2001:DB8::1" << "2001:db8::1" << false;
        QTest::newRow("numeric scope") << "fe80::1%1" << "fe80::1%lo" << false;
        QTest::newRow("white space around") << " 127.0.0.1 " << "127.0.0.1" << false;
        QTest::newRow("all zero v4") << "0.0.0.0" << "0.0.0.0" << false;
        QTest::newRow("all zero v6") << "::" << "::" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << QString() << false;
    }
    void spellings()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        const std::optional<asio::ip::address> parsed = cxDestinationAddress::mxParse(text);
        QCOMPARE(parsed ? QString::fromStdString(parsed->to_string()) : QString(), address);
    }

    // A lookup's answer: IPv4-mapped addresses are sent to as IPv4, unusable ones are passed over.
    void firstUsableOfALookup()
    {
        QCOMPARE(QString::fromStdString(
                     cxDestinationAddress::mxFirstOf({QHostAddress(), QHostAddress("::ffff:10.1.2.3"),
                                                      QHostAddress("::1")})
                         ->to_string()),
                 QString("10.1.2.3"));
        QVERIFY(!cxDestinationAddress::mxFirstOf({}));
        QVERIFY(!cxDestinationAddress::mxFirstOf({QHostAddress()}));
    }
};

QTEST_MAIN(tst_destinationAddress)
#include "tst_destinationAddress.moc"
