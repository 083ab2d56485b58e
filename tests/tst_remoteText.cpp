// Decoding of the bytes a server sends: nothing after a NUL byte is lost; a TXT record is one text.
#include "tools/cxRemoteText.h"

#include <QtTest>

// Qt Test calls the slot without the _data suffix once for each row its _data partner adds. Rows
// holding a NUL give the byte count explicitly, because a QByteArray built from a bare literal
// ends at the first NUL.
class tst_remoteText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesTheWholeByteCount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString fffd{QChar(QChar::ReplacementCharacter)};
        QTest::newRow("plain") << QByteArray("status: ok") << QString("status: ok");
        // 6 + 1 + 4 bytes make 11; the NUL comes out as one U+FFFD, so the text after it keeps its
        // place.
        QTest::newRow("NUL inside") << QByteArray("status\0: ok", 11) << "status" + fffd + ": ok";
        QTest::newRow("NUL first and last") << QByteArray("\0ok\0", 4) << fffd + "ok" + fffd;
        QTest::newRow("NULs only") << QByteArray(3, '\0') << QString(3, fffd.at(0));
        // The bad byte 0xff and the NUL are replaced one by one, so two U+FFFD stand between a and
        // b.
        QTest::newRow("invalid UTF-8 beside a NUL")
            << QByteArray("a\xff\0b", 4) << "a" + fffd + fffd + "b";
        // The literal is split before cher because a hex escape takes in the hex digits that
        // follow it, and c is one.
        QTest::newRow("UTF-8 after a NUL") << QByteArray("\0b\xc3\xbc" "cher", 8)
                                           << fffd + QString::fromUtf8("b\xc3\xbc" "cher");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodesTheWholeByteCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(cxRemoteText::mxDecode(bytes), text);
    }

    // A TXT record's strings are one text: joined without blanks, then decoded, so that a
    // character split between two strings stays whole.
    void joinsTxtStrings_data()
    {
        QTest::addColumn<QList<QByteArray>>("strings");
        QTest::addColumn<QString>("text");
        QTest::newRow("two strings") << QList<QByteArray>{"v=DKIM1; p=MIIB", "IjANBg"}
                                     << QString("v=DKIM1; p=MIIBIjANBg");
        // 0xc3 ends the first string and 0xbc starts the second; decoded one by one, both halves
        // would be invalid UTF-8.
        QTest::newRow("character split between strings")
            << QList<QByteArray>{"gr\xc3", "\xbc\xc3\x9f" "e"} << QString::fromUtf8("gr\xc3\xbc\xc3\x9f" "e");
        QTest::newRow("NUL inside a string") << QList<QByteArray>{QByteArray("a\0", 2), "b"}
                                             << "a" + QString(QChar(QChar::ReplacementCharacter)) + "b";
        QTest::newRow("empty strings") << QList<QByteArray>{"", ""} << QString();
        QTest::newRow("no strings") << QList<QByteArray>{} << QString();
    }
    void joinsTxtStrings()
    {
        QFETCH(QList<QByteArray>, strings);
        QFETCH(QString, text);
        QCOMPARE(cxRemoteText::mxTxtRecord(strings), text);
    }
};

// No application object is made here, so both functions must work without one.
QTEST_APPLESS_MAIN(tst_remoteText)
#include "tst_remoteText.moc"
