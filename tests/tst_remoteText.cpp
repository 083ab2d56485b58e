// Decoding of the bytes a server sends: nothing after a NUL byte is lost.
#include "tools/cxRemoteText.h"

#include <QtTest>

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
        QTest::newRow("NUL inside") << QByteArray("status\0: ok", 11) << "status" + fffd + ": ok";
        QTest::newRow("NUL first and last") << QByteArray("\0ok\0", 4) << fffd + "ok" + fffd;
        QTest::newRow("NULs only") << QByteArray(3, '\0') << QString(3, fffd.at(0));
        QTest::newRow("invalid UTF-8 beside a NUL")
            << QByteArray("a\xff\0b", 4) << "a" + fffd + fffd + "b";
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
};

QTEST_APPLESS_MAIN(tst_remoteText)
#include "tst_remoteText.moc"
