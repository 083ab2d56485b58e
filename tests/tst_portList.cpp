#include "tools/cxPortScanGuiTool.h"
#include "tools/cxWellKnownPorts.h"

#include <QtTest>

using tPorts = QList<quint16>;

class tst_portList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<tPorts>("ports");
        QTest::newRow("ranges and singles in typed order") << "21-23, 79, 80, 110" << tPorts{21, 22, 23, 79, 80, 110};
        QTest::newRow("neither sorted nor de-duplicated") << "443,80,443" << tPorts{443, 80, 443};
        QTest::newRow("empty part is port 0") << "80,,443" << tPorts{80, 0, 443};
        QTest::newRow("trailing comma is port 0") << "80," << tPorts{80, 0};
        QTest::newRow("non-number is port 0") << " 22 , ssh" << tPorts{22, 0};
        QTest::newRow("highest port kept") << "65535" << tPorts{65535};
        QTest::newRow("above 65535 skipped") << "70000,25" << tPorts{25};
        QTest::newRow("range reaching above 65535") << "65530-70000" << tPorts{};
        QTest::newRow("range up to 65535") << "65534-65535" << tPorts{65534, 65535};
        QTest::newRow("one-port range adds nothing") << "80-80" << tPorts{};
        QTest::newRow("falling range adds nothing") << "90-80" << tPorts{};
        QTest::newRow("missing first counts as 0") << "-2" << tPorts{0, 1, 2};
        QTest::newRow("missing last counts as 0") << "5-" << tPorts{};
        QTest::newRow("extra pieces ignored") << "1-3-2" << tPorts{1, 2, 3};
        QTest::newRow("blanks inside a range") << " 8 - 9 " << tPorts{8, 9};
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(tPorts, ports);
        const tPorts parsed = cxPortScanGuiTool::mxParsePortList(text);
        QStringList shown;
        for (quint16 port : parsed)
            shown << QString::number(port);
        QVERIFY2(parsed == ports, qPrintable(shown.join(',')));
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
};

QTEST_GUILESS_MAIN(tst_portList)
#include "tst_portList.moc"
