#include "tools/cxPortList.h"
#include "tools/cxWellKnownPorts.h"

#include <QTemporaryDir>
#include <QtTest>

using tPorts = QVector<quint16>;

class tst_portList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<tPorts>("ports");
        QTest::addColumn<QStringList>("skipped");
        tPorts everyPort;
        for (uint port = 1; port <= 65535; ++port)
            everyPort << quint16(port);
        QTest::newRow("ranges and singles in typed order") << "21-23, 79, 80, 110" << tPorts{21, 22, 23, 79, 80, 110} << QStringList{};
        QTest::newRow("repeats kept once, where first given") << "443,80,443,79-81" << tPorts{443, 80, 79, 81} << QStringList{};
        QTest::newRow("empty parts dropped") << "80,,443," << tPorts{80, 443} << QStringList{};
        QTest::newRow("only a comma") << "," << tPorts{} << QStringList{};
        QTest::newRow("above 65535") << "65536" << tPorts{} << QStringList{"65536"};
        QTest::newRow("negative") << "-1" << tPorts{} << QStringList{"-1"};
        QTest::newRow("blank between two ports") << "80 443" << tPorts{} << QStringList{"80 443"};
        QTest::newRow("non-number beside a port") << " 22 , ssh" << tPorts{22} << QStringList{"ssh"};
        QTest::newRow("sign") << "+80" << tPorts{} << QStringList{"+80"};
        QTest::newRow("leading zeros") << "080" << tPorts{80} << QStringList{};
        QTest::newRow("more digits than a port has") << "000080" << tPorts{} << QStringList{"000080"};
        QTest::newRow("port 0") << "0,0-3" << tPorts{} << QStringList{"0", "0-3"};
        QTest::newRow("highest port kept") << "65535" << tPorts{65535} << QStringList{};
        QTest::newRow("range reaching above 65535") << "65530-70000" << tPorts{} << QStringList{"65530-70000"};
        QTest::newRow("range up to 65535") << "65534-65535" << tPorts{65534, 65535} << QStringList{};
        QTest::newRow("one-port range") << "80-80" << tPorts{} << QStringList{"80-80"};
        QTest::newRow("falling range runs up") << "90-87" << tPorts{87, 88, 89, 90} << QStringList{};
        QTest::newRow("missing last") << "5-" << tPorts{} << QStringList{"5-"};
        QTest::newRow("three pieces") << "1-3-2" << tPorts{} << QStringList{"1-3-2"};
        QTest::newRow("blanks inside a range") << " 8 - 9 " << tPorts{8, 9} << QStringList{};
        QTest::newRow("300 full ranges make one set") << QString("1-65535,").repeated(300) << everyPort << QStringList{};
        QTest::newRow("overlapping ranges add what is new")
            << "5-7,1-9" << tPorts{5, 6, 7, 1, 2, 3, 4, 8, 9} << QStringList{};
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(tPorts, ports);
        QFETCH(QStringList, skipped);
        const cxPortList::sxParsed parsed = cxPortList::mxParse(text);
        QStringList shown;
        for (quint16 port : parsed.mPorts.mid(0, 20))
            shown << QString::number(port);
        QVERIFY2(parsed.mPorts == ports, qPrintable(shown.join(',')));
        QCOMPARE(parsed.mSkipped, skipped);
    }

    // What the user is told: nothing when every part was taken, else what was and what not.
    void notice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        const QString none = "No port taken: a port is a number from 1 to 65535, a range two of "
                             "them joined by \"-\".";
        QTest::newRow("all taken") << "80,443,80" << "";
        QTest::newRow("above 65535") << "65536" << none + " Not taken: \"65536\".";
        QTest::newRow("negative") << "-1" << none + " Not taken: \"-1\".";
        QTest::newRow("blank between two ports") << "80 443" << none + " Not taken: \"80 443\".";
        QTest::newRow("only a comma") << "," << none;
        QTest::newRow("some taken") << "80,-1,80,1-3,x" << "Ports taken: 80, 1-3. Not taken: \"-1\", \"x\".";
        QTest::newRow("long lists counted")
            << "1,2,3,4,5,6,7,8,9,10,11,12,a"
            << "Ports taken: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more. Not taken: \"a\".";
    }
    void notice()
    {
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QCOMPARE(cxPortList::mxNotice(cxPortList::mxParse(text)), notice);
    }

    // The file we ship: CR LF lines of "port TAB use", each port once, no empty line.
    void shippedWellKnownPorts()
    {
        QFile file(qEnvironmentVariable("KB_SOURCE_DIR") + "/resources/beside-exe/defaultports.dat");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY(!data.contains("\n\n") && !data.contains("\r\r"));
        const QStringList lines = QString::fromUtf8(data).split("\r\n");
        QSet<QString> seen;
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            QVERIFY2(fields.size() == 2 && !fields[1].isEmpty() && !fields[1].contains('\n'),
                     qPrintable(line));
            bool ok = false;
            const uint port = fields[0].toUInt(&ok);
            QVERIFY2(ok && port >= 1 && port <= 65535, qPrintable(line));
            QVERIFY2(!seen.contains(fields[0]), qPrintable("twice: " + line));
            seen.insert(fields[0]);
        }
        QCOMPARE(cxWellKnownPorts::mxUseOf(lines, "22"), QString("SSH Secure Shell"));
        QCOMPARE(cxWellKnownPorts::mxUseOf(lines, "2"), QString()); // not the prefix of "22"
    }

    // The uses are read once and again when the file changes: edited (same size, later time),
    // grown, removed, brought back. The first line of a port counts, as in mxUseOf.
    void wellKnownUsesFollowTheFile()
    {
        QTemporaryDir tDir;
        const QString tPath = tDir.filePath("defaultports.dat");
        const auto write = [&](const QByteArray& pxText, const QDateTime& pxModified) {
            QFile tFile(tPath);
            QVERIFY(tFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            tFile.write(pxText);
            QVERIFY(tFile.flush()); // a later flush would stamp the time anew
            QVERIFY(tFile.setFileTime(pxModified, QFileDevice::FileModificationTime));
        };
        const QDateTime tThen = QDateTime::currentDateTime().addSecs(-60);
        cxWellKnownPorts tUses(tPath);
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("22"), QString()); // missing file

        write("22\tSSH\r\n22\tsecond\r\n80\tWWW\r\n", tThen);
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("22"), QString("SSH"));
        QCOMPARE(tUses.mxUse("80"), QString("WWW"));
        QCOMPARE(tUses.mxUse("2"), QString());

        write("22\tssh\r\n22\tsecond\r\n80\twww\r\n", tThen.addSecs(1));
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("22"), QString("ssh"));

        write("22\tssh\r\n443\tHTTPS\r\n", tThen.addSecs(2));
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("443"), QString("HTTPS"));
        QCOMPARE(tUses.mxUse("80"), QString());

        QVERIFY(QFile::remove(tPath));
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("22"), QString());

        write("22\tSSH\r\n", tThen.addSecs(3));
        tUses.mxRefresh();
        QCOMPARE(tUses.mxUse("22"), QString("SSH"));
    }
};

QTEST_GUILESS_MAIN(tst_portList)
#include "tst_portList.moc"
