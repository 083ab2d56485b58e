/*
 * Checks how free text becomes list entries and how imported bytes become text. Rows of input and
 * expected result go through cxSmartPaste::mxHostTokens for hosts, addresses, blocks and ranges,
 * through mxPortTokens for ports, and through cxDlgListEditor::mxDecodeImport for file contents.
 * Text that does not form a valid entry is left out without an error, while accepted entries keep
 * their spelling, order and duplicates. The functions are called directly, with no dialog made,
 * and the test class holds no state between rows.
 */
#include "dialogs/cxDlgListEditor.h"
#include "dialogs/cxSmartPaste.h"

#include <QtTest>

// Parsing of pasted or imported free text into list entries.
class tst_smartpaste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("names") << "a.b a-1.b.c" << QStringList{"a.b", "a-1.b.c"};
        QTest::newRow("address") << "10.0.0.1" << QStringList{"10.0.0.1"};
        QTest::newRow("ipv6 canonical") << "2001:db8::1" << QStringList{"2001:db8::1"};
        // An IPv6 address is taken only in its canonical spelling; upper case and a written-out
        // zero group before :: rule this one out.
        QTest::newRow("ipv6 not canonical") << "2001:DB8:0::1" << QStringList{};
        QTest::newRow("leading zero") << "010.0.0.1" << QStringList{};
        QTest::newRow("mail address") << "user@mail.foo.test" << QStringList{"mail.foo.test"};
        QTest::newRow("host and port") << "mail.foo.test:25 1.2.3.4:80" << QStringList{"mail.foo.test", "1.2.3.4"};
        QTest::newRow("ipv6 in brackets") << "[fd00::5] [2001:db8::1]:8080" << QStringList{"fd00::5", "2001:db8::1"};
        // What follows the colon must be a port number no higher than 65535, or the host is lost
        // with it: c.d:65536 gives nothing, not c.d.
        QTest::newRow("not a port") << "a.b:http c.d:65536 [fd00::5]:x" << QStringList{};
        // index.html and x.y look like host names, but the path after the host is skipped, as are
        // the user name and the port.
        QTest::newRow("web address path") << "https://user@a.b:8443/docs/index.html c.d/x.y"
                                          << QStringList{"a.b", "c.d"};
        QTest::newRow("mail text") << "Hi team,\nhosts: mail.foo.test, FOO.TEST\nThanks"
                                   << QStringList{"mail.foo.test", "FOO.TEST"};
        QTest::newRow("trailing dot") << "a.b." << QStringList{};
        QTest::newRow("leading hyphen") << "-a.b" << QStringList{};
        QTest::newRow("ends in digit") << "a.b1" << QStringList{};
        QTest::newRow("underscore") << "a_b.c" << QStringList{};
        QTest::newRow("semicolon") << "a.b;c" << QStringList{};
        QTest::newRow("plain words") << "hello and goodbye" << QStringList{};
        QTest::newRow("web address") << "see http://a.b/x?y=1 now" << QStringList{"a.b"};
        QTest::newRow("blocks and ranges whole")
            << "net 192.0.2.0/24, (2001:db8::/112) 10.0.0.1-254 10.0.0.1-10.0.1.20"
            << QStringList{"192.0.2.0/24", "2001:db8::/112", "10.0.0.1-254", "10.0.0.1-10.0.1.20"};
        QTest::newRow("blocks a run refuses read as before")
            << "10.0.0.0/8 10.0.0.0/33 10.0.0.9-3" << QStringList{"10.0.0.0", "10.0.0.0"};
        QTest::newRow("pipes and backslashes dropped")
            << "|a.b| c\\.d" << QStringList{"a.b", "c.d"};
        QTest::newRow("separators") << "(a.b)<c.d>e.f=g.h+i.j^k.l#m.n,\"o.p\""
                                    << QStringList{"a.b", "c.d", "e.f", "g.h", "i.j", "k.l",
                                                   "m.n", "o.p"};
        QTest::newRow("line breaks") << "a.b\r\n\r\nc.d\n\te.f"
                                     << QStringList{"a.b", "c.d", "e.f"};
        QTest::newRow("sentence with duplicates")
            << "Visit https://a.b/index and 10.0.0.1, then 10.0.0.1 again."
            << QStringList{"a.b", "10.0.0.1", "10.0.0.1"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void hostTokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        const QStringList tActual = cxSmartPaste::mxHostTokens(text);
        QVERIFY2(tActual == tokens, qPrintable(tActual.join('|')));
    }

    void ports_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("ports on lines") << "21 25\n110" << QStringList{"21", "25", "110"};
        // A port range may run backwards, unlike an address range; it is passed on as written.
        QTest::newRow("ranges whole") << "80-90, 90-80" << QStringList{"80-90", "90-80"};
        QTest::newRow("crlf and tabs") << "22\r\n\t443 ," << QStringList{"22", "443"};
        QTest::newRow("punctuation between ports") << "1,2;3" << QStringList{"1", "2", "3"};
        // A range falls out whole if either end is missing or outside 1 to 65535, and 1.5 is not
        // split into 1 and 5.
        QTest::newRow("not ports") << "abc tcp 0 65536 70000-80 1-65536 80- -90 1.5 v2"
                                   << QStringList{};
        QTest::newRow("bounds") << "1 65535 1-65535" << QStringList{"1", "65535", "1-65535"};
        QTest::newRow("in a sentence") << "Open 22/tcp and port 25." << QStringList{"22", "25"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void ports()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ports);
        const QStringList tActual = cxSmartPaste::mxPortTokens(text);
        QVERIFY2(tActual == ports, qPrintable(tActual.join('|')));
    }

    void importStopsAtFirstZeroByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf8") << QByteArray("h\xc3\xa9.b\n") << QString::fromUtf8("h\xc3\xa9.b\n");
        QTest::newRow("zero byte") << QByteArray("a.b\0c.d", 7) << QString("a.b");
        // The zero byte after a ends the text, leaving 0xff 0xfe a; the first two are invalid
        // UTF-8 and become replacement characters.
        QTest::newRow("utf16") << QByteArray("\xff\xfe" "a\0.\0b\0", 8) << QString::fromUtf8("\xff\xfe" "a");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void importStopsAtFirstZeroByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(cxDlgListEditor::mxDecodeImport(bytes), text);
    }
};

// Only a QCoreApplication is made, so mxDecodeImport must stay callable without a widget.
QTEST_GUILESS_MAIN(tst_smartpaste)
#include "tst_smartpaste.moc"
