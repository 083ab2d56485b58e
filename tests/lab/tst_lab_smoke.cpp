// The lab as a lab test sees it from the client namespace: routes to the target's TCP
// listeners on both families, names from the hosts file and from the lab's name server,
// reverse names, MX records, and the update service over TLS trusted through the test CA.
// lab-exec: --trust-test-ca
#include <QtNetwork>
#include <QtTest>

namespace
{
// An unset variable gives an empty string and no error. Only KB_LAB_PREFIX is checked at the
// start, in initTestCase.
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
} // namespace

class tst_lab_smoke : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // When this check fails, QtTest runs none of the test functions, so they need no check of
    // their own for the lab.
    void initTestCase()
    {
        QVERIFY2(!lab("KB_LAB_PREFIX").isEmpty(), "run this test through lab/lab.sh exec");
    }

    // Every port is tried on both families. With "80,443" open and "81" closed, for example, that
    // makes 2 x (2 + 1) = 6 rows, and a tag such as "KB_LAB_TARGET_V4 open 80" tells which one
    // failed.
    void tcp_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<quint16>("port");
        QTest::addColumn<bool>("open");
        for (const char* family : {"KB_LAB_TARGET_V4", "KB_LAB_TARGET_V6"}) {
            for (const QString& port : lab("KB_LAB_TCP_OPEN").split(','))
                QTest::addRow("%s open %s", family, qPrintable(port))
                    << lab(family) << quint16(port.toUInt()) << true;
            for (const QString& port : lab("KB_LAB_TCP_CLOSED").split(','))
                QTest::addRow("%s closed %s", family, qPrintable(port))
                    << lab(family) << quint16(port.toUInt()) << false;
        }
    }

    void tcp()
    {
        QFETCH(QString, host);
        QFETCH(quint16, port);
        QFETCH(bool, open);
        QTcpSocket socket;
        socket.connectToHost(host, port);
        QCOMPARE(socket.waitForConnected(10000), open);
        // waitForConnected returns false for a timeout as well as for a refusal. Asking for the
        // refusal makes sure that the target answered, so a missing route does not pass as a
        // closed port.
        if (!open)
            QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
    }

    void banner()
    {
        QTcpSocket socket;
        socket.connectToHost(lab("KB_LAB_TARGET_V4"), lab("KB_LAB_TCP_BANNER_PORT").toUShort());
        QVERIFY(socket.waitForConnected(10000));
        // TCP may deliver the line in pieces, so this reads on until a line end has arrived. The
        // wait fails when 10 s pass without new data or the peer closes, and QVERIFY then leaves
        // the test.
        while (!socket.canReadLine())
            QVERIFY(socket.waitForReadyRead(10000));
        // readLine keeps the line end, which trimmed takes off.
        QCOMPARE(QString::fromLatin1(socket.readLine()).trimmed(), lab("KB_LAB_TCP_BANNER"));
    }

    void lostConnection()
    {
        QTcpSocket socket;
        socket.connectToHost(lab("KB_LAB_TARGET_V4"), lab("KB_LAB_TCP_CLOSING_PORT").toUShort());
        QVERIFY(socket.waitForConnected(10000));
        // The peer may have closed already by the time this line runs. waitForDisconnected returns
        // false on an unconnected socket, so the state has to be looked at first.
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(10000));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("hosts file v4") << lab("KB_LAB_TARGET_NAME_V4") << lab("KB_LAB_TARGET_V4");
        QTest::newRow("hosts file v6") << lab("KB_LAB_TARGET_NAME_V6") << lab("KB_LAB_TARGET_V6");
        QTest::newRow("dns A") << lab("KB_LAB_DNS_ZONE") << lab("KB_LAB_DNS_A");
        QTest::newRow("dns AAAA") << lab("KB_LAB_DNS_ZONE") << lab("KB_LAB_DNS_AAAA");
        QTest::newRow("whois root") << lab("KB_LAB_WHOIS_ROOT") << lab("KB_LAB_WHOIS_ROOT_V4");
        QTest::newRow("update service") << lab("KB_LAB_UPDATE_NAME") << lab("KB_LAB_UPDATE_V4");
    }

    // A name may have several addresses in any order, so the expected one only has to be among
    // them: the A and AAAA rows look up the same name and each finds its own. Comparing as
    // QHostAddress makes different spellings of one IPv6 address equal.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        const QHostInfo info = QHostInfo::fromName(name);
        QVERIFY2(info.addresses().contains(QHostAddress(address)), qPrintable(info.errorString()));
    }

    void reverse_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("router, hosts file") << lab("KB_LAB_R2_V4") << lab("KB_LAB_R2_NAME");
        QTest::newRow("dns PTR") << lab("KB_LAB_PTR_MATCH_V4") << lab("KB_LAB_PTR_MATCH_NAME");
        QTest::newRow("dns PTR v6") << lab("KB_LAB_PTR_MATCH_V6") << lab("KB_LAB_PTR_MATCH_NAME");
    }

    // Given an address, fromName looks up its name. Without a name it returns the address itself
    // as the host name, which fails the comparison.
    void reverse()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(QHostInfo::fromName(address).hostName(), name);
    }

    void mailExchanges()
    {
        QDnsLookup lookup(QDnsLookup::MX, lab("KB_LAB_MAIL_DOMAIN"));
        // The spy has to exist before the lookup starts, or it could miss the signal; its wait
        // runs the event loop in which the answer arrives.
        QSignalSpy finished(&lookup, &QDnsLookup::finished);
        lookup.lookup();
        QVERIFY(finished.wait(20000));
        QCOMPARE(lookup.error(), QDnsLookup::NoError);
        QStringList exchanges;
        for (const QDnsMailExchangeRecord& record : lookup.mailExchangeRecords())
            exchanges << QString::number(record.preference()) + " " + record.exchange();
        // Sorting as text gives a fixed order to compare, "10 ..." before "20 ...". The whole list
        // is compared, so an additional exchange fails too.
        exchanges.sort();
        QCOMPARE(exchanges, QStringList({"10 " + lab("KB_LAB_MX1"), "20 " + lab("KB_LAB_MX2")}));
    }

    void updateServiceOverTls()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(lab("KB_LAB_HTTPS_URL") + "/version"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = manager.post(request, QByteArray("OS=linux&BIT=64&APP=kitebox"));
        // The spy may follow the post, because the reply finishes in the event loop, which runs
        // only in the wait below.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(20000));
        // finished also comes after a failure, so the error is checked separately. No TLS error is
        // ignored here: a certificate that the test CA does not vouch for ends in an error.
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        // The answer is one text with its fields separated by the character 0x07, counted from 0.
        // value gives an empty string for a field that a short answer lacks, so the comparison
        // fails instead of the program.
        const QStringList fields = QString::fromUtf8(reply->readAll()).split(QChar(0x07));
        QCOMPARE(fields.value(1), lab("KB_LAB_UPDATE_VERSION"));
        QCOMPARE(fields.value(4), lab("KB_LAB_UPDATE_PACKAGE_SHA256"));
        // When a check above returns early, the manager deletes the reply as its child.
        delete reply;
    }
};

// No window is needed, but the spies and the network classes need the event loop of the
// QCoreApplication created here.
QTEST_GUILESS_MAIN(tst_lab_smoke)
#include "tst_lab_smoke.moc"
