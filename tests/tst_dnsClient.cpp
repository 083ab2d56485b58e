#include "dns/cxDnsAnswerReader.h"
#include "dns/cxDnsAsker.h"
#include "dns/cxDnsClient.h"
#include "dns/cxDnsSerial.h"
#include "dns/cxDnsServerComparison.h"
#include "dns/cxDnsRecordText.h"
#include "dns/cxDnsTlsTrust.h"
#include "tools/cxDnsServerText.h"

#include <QtNetwork>
#include <QtTest>

#include "dns/kbLdns.h"

#include <memory>

Q_DECLARE_METATYPE(sxDnsServerAnswer)
Q_DECLARE_METATYPE(sxDnssecVerdict)

namespace {

using tPacket = std::unique_ptr<ldns_pkt, decltype(&ldns_pkt_free)>;

// An answer to pxQuery's question, made with ldns: header bits from pxFlags ("qr aa ..."),
// the rcode, the records of pxRecords in zone-file form and, with pxEdns, an OPT record.
QByteArray makeAnswer(const QByteArray& pxQuery, const QString& pxFlags, int pxRcode,
                      const QStringList& pxRecords, bool pxEdns = true,
                      const QByteArray& pxEdeOption = QByteArray())
{
    ldns_pkt* raw = ldns_pkt_new();
    if (!pxQuery.isEmpty()) {
        ldns_pkt_free(raw);
        if (ldns_wire2pkt(&raw, reinterpret_cast<const uint8_t*>(pxQuery.constData()),
                          size_t(pxQuery.size())) != LDNS_STATUS_OK)
            qFatal("not a query");
    }
    const tPacket packet(raw, &ldns_pkt_free);
    const QStringList flags = pxFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ldns_pkt_set_qr(raw, flags.contains(QStringLiteral("qr")));
    ldns_pkt_set_aa(raw, flags.contains(QStringLiteral("aa")));
    ldns_pkt_set_tc(raw, flags.contains(QStringLiteral("tc")));
    ldns_pkt_set_rd(raw, flags.contains(QStringLiteral("rd")));
    ldns_pkt_set_ra(raw, flags.contains(QStringLiteral("ra")));
    ldns_pkt_set_ad(raw, flags.contains(QStringLiteral("ad")));
    ldns_pkt_set_cd(raw, flags.contains(QStringLiteral("cd")));
    ldns_pkt_set_rcode(raw, uint8_t(pxRcode & 15));
    for (const QString& record : pxRecords) {
        ldns_rr* rr = nullptr;
        if (ldns_rr_new_frm_str(&rr, record.toUtf8().constData(), 3600, nullptr, nullptr) != LDNS_STATUS_OK)
            qFatal("not a record: %s", qPrintable(record));
        ldns_pkt_push_rr(raw, LDNS_SECTION_ANSWER, rr);
    }
    ldns_pkt_set_edns_udp_size(raw, pxEdns ? 1232 : 0);
    ldns_pkt_set_edns_extended_rcode(raw, uint8_t(pxRcode >> 4));
    ldns_pkt_set_edns_do(raw, false);
    if (!pxEdeOption.isEmpty()) {
        ldns_edns_option_list* options = ldns_edns_option_list_new();
        void* data = malloc(size_t(pxEdeOption.size()));
        memcpy(data, pxEdeOption.constData(), size_t(pxEdeOption.size()));
        ldns_edns_option_list_push(options,
                                   ldns_edns_new(LDNS_EDNS_EDE, size_t(pxEdeOption.size()), data));
        ldns_pkt_set_edns_option_list(raw, options);
    }
    uint8_t* wire = nullptr;
    size_t size = 0;
    ldns_pkt2wire(&wire, raw, &size);
    const QByteArray bytes(reinterpret_cast<const char*>(wire), int(size));
    free(wire);
    return bytes;
}

} // namespace

// A name server on loopback: UDP and TCP on one port. Over UDP it answers truncated when the
// question is for big.test, not at all for silent.test, with another message ID for
// forged.test; over TCP with kBigRecords TXT records of 255 bytes each, near TCP's 64 KiB limit.
class cxLoopbackServer : public QObject
{
public:
    static constexpr int kBigRecords = 243;

    cxLoopbackServer()
    {
        QVERIFY(mTcp.listen(QHostAddress::LocalHost));
        QVERIFY(mUdp.bind(QHostAddress::LocalHost, mTcp.serverPort()));
        connect(&mUdp, &QUdpSocket::readyRead, this, &cxLoopbackServer::mxOnDatagram);
        connect(&mTcp, &QTcpServer::newConnection, this, &cxLoopbackServer::mxOnConnection);
    }
    quint16 mxPort() const { return mTcp.serverPort(); }

private:
    void mxOnDatagram()
    {
        while (mUdp.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = mUdp.receiveDatagram();
            const QByteArray query = datagram.data();
            if (query.contains("\006silent"))
                continue;
            QByteArray answer = makeAnswer(query, query.contains("\003big") ? "qr aa tc" : "qr aa", 0,
                                           {QStringLiteral("www.test. 60 IN A 192.0.2.80")});
            if (query.contains("\006forged"))
                answer[1] = char(answer[1] ^ 1);
            mUdp.writeDatagram(datagram.makeReply(answer));
        }
    }
    void mxOnConnection()
    {
        QTcpSocket* socket = mTcp.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (socket->bytesAvailable() < 2)
                return;
            const QByteArray length = socket->peek(2);
            const int size = quint8(length[0]) << 8 | quint8(length[1]);
            if (socket->bytesAvailable() < 2 + size)
                return;
            socket->read(2);
            const QByteArray query = socket->read(size);
            QStringList records;
            const QString text = QStringLiteral("\"%1\"").arg(QString(255, QLatin1Char('x')));
            for (int i = 0; i < kBigRecords; ++i)
                records << QStringLiteral("big.test. 60 IN TXT ") + text;
            const QByteArray answer = makeAnswer(query, "qr aa", 0, records);
            socket->write(QByteArray(1, char(answer.size() >> 8)) + char(answer.size() & 255) + answer);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer mTcp;
    QUdpSocket mUdp;
};

class tst_dnsClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<sxDnsServerAnswer>();
        qRegisterMetaType<sxDnssecVerdict>();
    }

    // The header as dig prints it: flags in dig's order, the rcode's name (extended ones too),
    // the OPT record and extended errors.
    void header_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("rcode");
        QTest::addColumn<bool>("edns");
        QTest::addColumn<QByteArray>("ede");
        QTest::addColumn<QString>("readFlags");
        QTest::addColumn<QString>("readRcode");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("udpSize");
        QTest::addColumn<QString>("errors");
        QTest::newRow("authoritative") << "aa rd qr" << 0 << true << QByteArray() << "qr aa rd" << "NOERROR" << 0 << 1232 << "";
        QTest::newRow("every flag") << "cd ad ra rd tc aa qr" << 3 << true << QByteArray() << "qr aa tc rd ra ad cd"
                                    << "NXDOMAIN" << 0 << 1232 << "";
        QTest::newRow("no EDNS") << "qr ra" << 5 << false << QByteArray() << "qr ra" << "REFUSED" << -1 << 0 << "";
        QTest::newRow("NOTIMP as dig names it") << "qr" << 4 << true << QByteArray() << "qr" << "NOTIMP" << 0 << 1232 << "";
        QTest::newRow("extended rcode BADVERS") << "qr" << 16 << true << QByteArray() << "qr" << "BADVERS" << 0 << 1232 << "";
        QTest::newRow("unassigned rcode") << "qr" << 12 << true << QByteArray() << "qr" << "RESERVED12" << 0 << 1232 << "";
        QTest::newRow("extended error with text")
            << "qr" << 2 << true << QByteArray("\x00\x06signature expired\x00", 20) /* NUL at the end */ << "qr" << "SERVFAIL" << 0 << 1232
            << "6 (DNSSEC Bogus): signature expired";
        QTest::newRow("extended error without text, one of two")
            << "qr" << 5 << true << QByteArray("\x00\x12", 2) << "qr" << "REFUSED" << 0 << 1232 << "18 (Prohibited)";
        QTest::newRow("unknown extended error, text on one line")
            << "qr" << 0 << true << QByteArray("\x01\xf4two\nlines", 11) << "qr" << "NOERROR" << 0 << 1232
            << "500 (Unknown): two lines";
        QTest::newRow("extended error too short") << "qr" << 0 << true << QByteArray("\x00", 1) << "qr" << "NOERROR" << 0
                                                  << 1232 << "";
    }
    void header()
    {
        QFETCH(QString, flags);
        QFETCH(int, rcode);
        QFETCH(bool, edns);
        QFETCH(QByteArray, ede);
        const sxDnsServerAnswer answer = cxDnsAnswerReader::mxRead(makeAnswer({}, flags, rcode, {}, edns, ede));
        QVERIFY2(answer.mError.isEmpty(), qPrintable(answer.mError));
        QFETCH(QString, readFlags);
        QFETCH(QString, readRcode);
        QFETCH(int, version);
        QFETCH(int, udpSize);
        QFETCH(QString, errors);
        QCOMPARE(answer.mFlags.join(QLatin1Char(' ')), readFlags);
        QCOMPARE(answer.mRcode, readRcode);
        QCOMPARE(answer.mEdnsVersion, version);
        QCOMPARE(answer.mEdnsUdpSize, udpSize);
        QCOMPARE(answer.mExtendedErrors.join(QLatin1Char('|')), errors);
    }

    // Every record type in the presentation form its RFC gives, fields readable.
    void records_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SOA") << "lab.test. 3600 IN SOA ns1.lab.test. hostmaster.lab.test. 2026120101 7200 3600 1209600 300"
                             << "lab.test. 3600 IN SOA ns1.lab.test. hostmaster.lab.test. 2026120101 7200 3600 1209600 300";
        QTest::newRow("CAA") << "lab.test. 300 IN CAA 0 issue \"ca.example.net; account=23\""
                             << "lab.test. 300 IN CAA 0 issue \"ca.example.net; account=23\"";
        QTest::newRow("DS") << "lab.test. 3600 IN DS 60485 13 2 D4B7D520E7BB5F0F67674A0CCEB1E3E0614B93C4F9E99B8383F6A1E4469DA50A"
                            << "lab.test. 3600 IN DS 60485 13 2 d4b7d520e7bb5f0f67674a0cceb1e3e0614b93c4f9e99b8383f6a1e4469da50a";
        QTest::newRow("DNSKEY") << "lab.test. 3600 IN DNSKEY 257 3 13 mdsswUyr3DPW132mOi8V9xESWE8jTo0dxCjjnopKl+GqJxpVXckHAeF+KkxLbxILfDLUT0rAK9iUzy1L53eKGQ=="
                                << "lab.test. 3600 IN DNSKEY 257 3 13 mdsswUyr3DPW132mOi8V9xESWE8jTo0dxCjjnopKl+GqJxpVXckHAeF+KkxLbxILfDLUT0rAK9iUzy1L53eKGQ==";
        QTest::newRow("TLSA") << "_25._tcp.mx1.lab.test. 300 IN TLSA 3 1 1 0C72AC70B745AC19998811B131D662C9AC69DBDBE7CB23E5B514B56664C5D3D6"
                              << "_25._tcp.mx1.lab.test. 300 IN TLSA 3 1 1 0c72ac70b745ac19998811b131d662c9ac69dbdbe7cb23e5b514b56664c5d3d6";
        QTest::newRow("HTTPS") << "lab.test. 300 IN HTTPS 1 . alpn=h2,h3 port=8443 ipv4hint=192.0.2.1"
                               << "lab.test. 300 IN HTTPS 1 . alpn=h2,h3 port=8443 ipv4hint=192.0.2.1";
        QTest::newRow("SVCB alias") << "_dns.lab.test. 300 IN SVCB 0 svc.lab.test."
                                    << "_dns.lab.test. 300 IN SVCB 0 svc.lab.test.";
        QTest::newRow("NAPTR") << "lab.test. 300 IN NAPTR 100 10 \"S\" \"SIP+D2U\" \"\" _sip._udp.lab.test."
                               << "lab.test. 300 IN NAPTR 100 10 \"S\" \"SIP+D2U\" \"\" _sip._udp.lab.test.";
        QTest::newRow("TXT with markup") << "m.lab.test. 300 IN TXT \"<b>bold</b> & <script>\""
                                         << "m.lab.test. 300 IN TXT \"<b>bold</b> & <script>\"";
        QTest::newRow("unknown type, RFC 3597 form") << "lab.test. 300 IN TYPE65280 \\# 2 abcd"
                                                     << "lab.test. 300 IN TYPE65280 \\# 2 abcd";
    }
    void records()
    {
        QFETCH(QString, record);
        const sxDnsServerAnswer answer = cxDnsAnswerReader::mxRead(makeAnswer({}, "qr aa", 0, {record}));
        QVERIFY2(answer.mError.isEmpty(), qPrintable(answer.mError));
        QFETCH(QString, shown);
        QCOMPARE(answer.mAnswer.join(QLatin1Char('\n')), shown);
    }

    // A record line read back into its fields, and a TXT record's strings into their bytes,
    // through the presentation form ldns writes (quotes, backslashes, bytes outside ASCII and
    // a NUL escaped).
    void recordReadBack_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint32>("ttl");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<QByteArray>>("strings");
        QTest::newRow("A") << "2.0.0.127.bl.test. 300 IN A 127.0.0.2" << "A" << 300u << "127.0.0.2"
                           << QList<QByteArray>{"127.0.0.2"};
        QTest::newRow("TXT of two strings with blanks")
            << "bl.test. 60 IN TXT \"Listed by  us\" \"see https://bl.test/x\"" << "TXT" << 60u
            << "\"Listed by  us\" \"see https://bl.test/x\"" << QList<QByteArray>{"Listed by  us", "see https://bl.test/x"};
        QTest::newRow("TXT with quote and backslash")
            << "bl.test. 60 IN TXT \"a\\\"b\\\\c\"" << "TXT" << 60u << "\"a\\\"b\\\\c\""
            << QList<QByteArray>{"a\"b\\c"};
        QTest::newRow("TXT of UTF-8, a NUL and an empty string")
            << "bl.test. 60 IN TXT \"gr\\195\\188n\\000x\" \"\"" << "TXT" << 60u << "\"gr\\195\\188n\\000x\" \"\""
            << QList<QByteArray>{QByteArray("gr\xc3\xbcn\0x", 7), QByteArray()};
    }
    void recordReadBack()
    {
        QFETCH(QString, record);
        const sxDnsServerAnswer answer = cxDnsAnswerReader::mxRead(makeAnswer({}, "qr aa", 0, {record}));
        QCOMPARE(answer.mAnswer.size(), 1);
        const cxDnsRecordText::sxRecord read = cxDnsRecordText::mxRecord(answer.mAnswer.first());
        QVERIFY2(read.mValid, qPrintable(answer.mAnswer.first()));
        QFETCH(QString, type);
        QFETCH(quint32, ttl);
        QFETCH(QString, data);
        QFETCH(QList<QByteArray>, strings);
        QCOMPARE(read.mType, type);
        QCOMPARE(read.mTtl, ttl);
        QCOMPARE(read.mData, data);
        QCOMPARE(cxDnsRecordText::mxCharacterStrings(read.mData), strings);
        QVERIFY(!cxDnsRecordText::mxRecord(QStringLiteral("bl.test. IN A")).mValid);
    }

    // What is no message gives a reason, never a record.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("wire");
        const QByteArray good = makeAnswer({}, "qr", 0, {QStringLiteral("www.test. 60 IN A 192.0.2.80")});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header cut") << good.left(7);
        QTest::newRow("record cut") << good.left(good.size() - 3);
        QByteArray loop = good;
        loop[12] = char(0xc0); // the first name points at itself
        loop[13] = char(12);
        QTest::newRow("compression loop") << loop;
    }
    void malformed()
    {
        QFETCH(QByteArray, wire);
        const sxDnsServerAnswer answer = cxDnsAnswerReader::mxRead(wire);
        QVERIFY2(answer.mError.startsWith(QLatin1String("Malformed answer: ")), qPrintable(answer.mError));
        QVERIFY(answer.mAnswer.isEmpty());
    }

    // Over loopback, on the asker's worker: UDP, TCP after a truncated answer, the time-out of
    // a server that does not answer, and an answer with another ID.
    void exchange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("overTcp");
        QTest::addColumn<int>("records");
        QTest::newRow("udp") << "www.test" << "" << false << 1;
        QTest::newRow("truncated, then tcp near 64 KiB") << "big.test" << "" << true << int(cxLoopbackServer::kBigRecords);
        QTest::newRow("silent") << "silent.test" << "No answer from 127.0.0.1#PORT within 300 ms" << false << 0;
        QTest::newRow("another ID") << "forged.test" << "127.0.0.1#PORT answered another question" << false << 0;
    }
    void exchange()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        cxLoopbackServer server;
        cxDnsAsker asker;
        QSignalSpy answered(&asker, &cxDnsAsker::mxSig_Answered);
        sxDnsQuestion question;
        question.mServerName = QStringLiteral("loopback");
        question.mServerAddress = QStringLiteral("127.0.0.1");
        question.mPort = server.mxPort();
        question.mName = name;
        question.mType = QStringLiteral("TXT");
        question.mTimeoutMs = 300;
        asker.mxAsk(7, question, false, QString());
        QVERIFY(answered.wait(5000));
        QCOMPARE(answered.first().at(0).toULongLong(), 7ull);
        const sxDnsServerAnswer answer = answered.first().at(1).value<sxDnsServerAnswer>();
        QCOMPARE(answer.mServerName, QStringLiteral("loopback"));
        QCOMPARE(answer.mServerAddress, QStringLiteral("127.0.0.1#%1").arg(server.mxPort()));
        QCOMPARE(answer.mError, QString(error).replace(QStringLiteral("PORT"), QString::number(server.mxPort())));
        QFETCH(bool, overTcp);
        QFETCH(int, records);
        QCOMPARE(answer.mOverTcp, overTcp);
        QCOMPARE(int(answer.mAnswer.size()), records);
        if (answer.mOverTcp)
            QVERIFY2(answer.mSize > 65000, qPrintable(QString::number(answer.mSize)));
    }

    // The server field: the system resolver, an address with an optional port, tls:// and
    // https:// addresses.
    void serverField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("tlsName");
        QTest::addColumn<QString>("url");
        const int system = sxDnsServerChoice::eMode_SystemResolver, one = sxDnsServerChoice::eMode_Address,
                  tls = sxDnsServerChoice::eMode_Tls, https = sxDnsServerChoice::eMode_Https;
        QTest::newRow("system resolver") << "System resolver" << true << system << "" << 53 << "" << "";
        QTest::newRow("empty") << "  " << true << system << "" << 53 << "" << "";
        QTest::newRow("all authoritative") << " All authoritative servers " << true
                                           << int(sxDnsServerChoice::eMode_AllAuthoritative) << "" << 53 << "" << "";
        QTest::newRow("IPv4") << " 192.0.2.53 " << true << one << "192.0.2.53" << 53 << "" << "";
        QTest::newRow("IPv4 with port") << "192.0.2.53:5353" << true << one << "192.0.2.53" << 5353 << "" << "";
        QTest::newRow("IPv6") << "2001:db8::53" << true << one << "2001:db8::53" << 53 << "" << "";
        QTest::newRow("IPv6 in brackets with port") << "[2001:DB8::53]:5353" << true << one << "2001:db8::53" << 5353
                                                    << "" << "";
        QTest::newRow("IPv6 in brackets") << "[2001:db8::53]" << true << one << "2001:db8::53" << 53 << "" << "";
        QTest::newRow("IPv4 in brackets") << "[192.0.2.53]:53" << false << system << "" << 53 << "" << "";
        QTest::newRow("port 0") << "192.0.2.53:0" << false << system << "" << 53 << "" << "";
        QTest::newRow("port too large") << "192.0.2.53:65536" << false << system << "" << 53 << "" << "";
        QTest::newRow("a name") << "ns1.kitebox.test" << false << system << "" << 53 << "" << "";
        QTest::newRow("scoped") << "fe80::1%eth0" << false << system << "" << 53 << "" << "";
        QTest::newRow("markup") << "<b>192.0.2.53</b>" << false << system << "" << 53 << "" << "";
        QTest::newRow("tls with name") << "tls://192.0.2.53#Dns.Example" << true << tls << "192.0.2.53" << 853
                                       << "dns.example" << "";
        QTest::newRow("tls IPv6, port, name") << "TLS://[2001:db8::53]:8853#dns.example" << true << tls
                                              << "2001:db8::53" << 8853 << "dns.example" << "";
        QTest::newRow("tls without name") << "tls://192.0.2.53" << true << tls << "192.0.2.53" << 853 << "" << "";
        QTest::newRow("tls, empty name") << "tls://192.0.2.53#" << false << system << "" << 53 << "" << "";
        QTest::newRow("tls, name with markup") << "tls://192.0.2.53#<b>x" << false << system << "" << 53 << "" << "";
        QTest::newRow("tls to a name") << "tls://dns.example#dns.example" << false << system << "" << 53 << "" << "";
        QTest::newRow("https") << "https://dns.example/dns-query" << true << https << "" << 443 << "dns.example"
                               << "https://dns.example/dns-query";
        QTest::newRow("https, port, no path") << "https://[2001:db8::53]:8443" << true << https << "" << 8443
                                              << "2001:db8::53" << "https://[2001:db8::53]:8443/dns-query";
        QTest::newRow("https with credentials") << "https://user:secret@dns.example/dns-query" << false << system
                                                << "" << 53 << "" << "";
        QTest::newRow("http") << "http://dns.example/dns-query" << false << system << "" << 53 << "" << "";
        QTest::newRow("https without host") << "https:///dns-query" << false << system << "" << 53 << "" << "";
    }
    void serverField()
    {
        QFETCH(QString, text);
        sxDnsServerChoice choice;
        choice.mAddress = QStringLiteral("left over");
        QTEST(cxDnsServerText::mxRead(text, &choice), "valid");
        QTEST(int(choice.mMode), "mode");
        QTEST(choice.mAddress, "address");
        QTEST(int(choice.mPort), "port");
        QTEST(choice.mTlsName, "tlsName");
        QTEST(choice.mUrl, "url");
    }

    // RFC 1982 section 3.2: newer when less than 2^31 ahead modulo 2^32, open at exactly 2^31.
    void serial_data()
    {
        QTest::addColumn<quint32>("first");
        QTest::addColumn<quint32>("second");
        QTest::addColumn<int>("order");
        QTest::newRow("same") << 2026120101u << 2026120101u << int(cxDnsSerial::Same);
        QTest::newRow("one ahead") << 2026120102u << 2026120101u << int(cxDnsSerial::Newer);
        QTest::newRow("one behind") << 2026120101u << 2026120102u << int(cxDnsSerial::Older);
        QTest::newRow("wrapped past zero") << 5u << 0xfffffff0u << int(cxDnsSerial::Newer);
        QTest::newRow("before the wrap") << 0xfffffff0u << 5u << int(cxDnsSerial::Older);
        QTest::newRow("2^31 - 1 ahead") << 0x7fffffffu << 0u << int(cxDnsSerial::Newer);
        QTest::newRow("2^31 + 1 ahead is behind") << 0x80000001u << 0u << int(cxDnsSerial::Older);
        QTest::newRow("2^31 apart") << 0x80000000u << 0u << int(cxDnsSerial::Undefined);
        QTest::newRow("2^31 apart, other way") << 0u << 0x80000000u << int(cxDnsSerial::Undefined);
    }
    void serial()
    {
        QFETCH(quint32, first);
        QFETCH(quint32, second);
        QFETCH(int, order);
        QCOMPARE(int(cxDnsSerial::mxCompare(first, second)), order);
    }

    // Each server against the first that answered: serials, NS sets and answer sets without
    // TTLs and signatures; a failed server is no difference.
    void serversDiffer_data()
    {
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("nsSets");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("differences");
        const QString a = QStringLiteral("www.z.test. 300 IN A 192.0.2.1");
        QTest::newRow("agree, TTL and signature aside")
            << QStringList{"7", "7"} << QStringList{"ns1", "ns1"}
            << QStringList{a, "www.z.test. 60 IN A 192.0.2.1|www.z.test. 60 IN RRSIG A 13 3 60 x"} << QStringList{};
        QTest::newRow("newer serial across the wrap")
            << QStringList{"4294967295", "1"} << QStringList{"ns1", "ns1"} << QStringList{a, a}
            << QStringList{"SOA serial 1 at ns2.z.test (192.0.2.54) is newer than 4294967295 at ns1.z.test (192.0.2.53)"};
        QTest::newRow("older serial, other NS set, other answer")
            << QStringList{"9", "8"} << QStringList{"ns1", "ns1|ns2"} << QStringList{a, "www.z.test. 300 IN A 192.0.2.2"}
            << QStringList{"SOA serial 8 at ns2.z.test (192.0.2.54) is older than 9 at ns1.z.test (192.0.2.53)",
                           "NS set at ns2.z.test (192.0.2.54) differs from that at ns1.z.test (192.0.2.53)",
                           "A answer at ns2.z.test (192.0.2.54) differs from that at ns1.z.test (192.0.2.53)"};
        QTest::newRow("first failed: compared with the second")
            << QStringList{"", "7", "8"} << QStringList{"", "ns1", "ns1"} << QStringList{"", a, a}
            << QStringList{"SOA serial 8 at ns3.z.test (192.0.2.55) is newer than 7 at ns2.z.test (192.0.2.54)"};
    }
    void serversDiffer()
    {
        QFETCH(QStringList, serials);
        QFETCH(QStringList, nsSets);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, differences);
        sxDnsAuthoritativeAnswers all;
        all.mZone = QStringLiteral("z.test.");
        all.mTypes = QStringList{"A"};
        for (int i = 0; i < serials.size(); ++i) {
            sxDnsAuthoritativeAnswers::sxServer server;
            server.mName = QStringLiteral("ns%1.z.test").arg(i + 1);
            server.mAddress = QStringLiteral("192.0.2.%1").arg(53 + i);
            sxDnsServerAnswer answer;
            answer.mRcode = QStringLiteral("NOERROR");
            if (serials.at(i).isEmpty())
                answer.mError = QStringLiteral("No answer");
            server.mSoa = answer;
            server.mSoa.mAnswer << "z.test. 300 IN SOA ns1.z.test. h.z.test. " + serials.at(i) + " 3600 600 86400 300";
            server.mNs = answer;
            for (const QString& ns : nsSets.at(i).split('|', Qt::SkipEmptyParts))
                server.mNs.mAnswer << "z.test. 300 IN NS " + ns + ".z.test.";
            sxDnsServerAnswer typeAnswer = answer;
            typeAnswer.mAnswer = answers.at(i).split('|', Qt::SkipEmptyParts);
            server.mAnswers << typeAnswer;
            all.mServers << server;
        }
        QCOMPARE(cxDnsServerComparison::mxDifferences(all), differences);
    }

    // Why a certificate was refused, in words: each reason once, in the order found.
    void certificateRefusal_data()
    {
        // Self-signed for "CN=Example Test CA", valid 2027-01-01 to 2027-01-31, naming
        // dns.example, other.example and 192.0.2.53 (no key kept).
        static const char pem[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBtzCCAV2gAwIBAgIUZl0Y2GiQWBct5G1OiRCDq83yAKkwCgYIKoZIzj0EAwIw\n"
    "GjEYMBYGA1UEAwwPRXhhbXBsZSBUZXN0IENBMB4XDTI3MDEwMTIzNTQ1M1oXDTI3\n"
    "MDEzMTIzNTQ1M1owGjEYMBYGA1UEAwwPRXhhbXBsZSBUZXN0IENBMFkwEwYHKoZI\n"
    "zj0CAQYIKoZIzj0DAQcDQgAEJ4UP0tGfZt519qGwSClPfG75ZxNrusdmIZ7Ie61a\n"
    "hOgsqaEwuagHbV+rL8EAoGwd+O7lBz0qI79rMdkAIsy7aqOBgDB+MB0GA1UdDgQW\n"
    "BBRLLomxPGskQcKDP29ZoszQtKXAcjAfBgNVHSMEGDAWgBRLLomxPGskQcKDP29Z\n"
    "oszQtKXAcjAPBgNVHRMBAf8EBTADAQH/MCsGA1UdEQQkMCKCC2Rucy5leGFtcGxl\n"
    "gg1vdGhlci5leGFtcGxlhwTAAAI1MAoGCCqGSM49BAMCA0gAMEUCIBDKX3LkVUXj\n"
    "7iDUIVf3WI+h4d4ebaaZLRjwWK3uBmEuAiEAmx2lotvRri/7fvB33bMHC8wfr8ri\n"
    "6WLVzY3K2WGT4gk=\n"
    "-----END CERTIFICATE-----\n"
    ;
        const QSslCertificate certificate(QByteArray(pem), QSsl::Pem);
        QTest::addColumn<QList<QSslError>>("errors");
        QTest::addColumn<QString>("reason");
        QTest::newRow("expired") << QList<QSslError>{QSslError(QSslError::CertificateExpired, certificate)}
                                 << "the certificate expired on 2027-01-31";
        QTest::newRow("not yet valid") << QList<QSslError>{QSslError(QSslError::CertificateNotYetValid, certificate)}
                                       << "the certificate is not valid before 2027-01-01";
        QTest::newRow("wrong name") << QList<QSslError>{QSslError(QSslError::HostNameMismatch, certificate)}
                                    << "the certificate names dns.example, other.example, 192.0.2.53, not wrong.example";
        QTest::newRow("unknown issuer, said twice")
            << QList<QSslError>{QSslError(QSslError::UnableToGetLocalIssuerCertificate, certificate),
                                QSslError(QSslError::SelfSignedCertificate, certificate)}
            << "the certificate's issuer CN=Example Test CA is unknown";
        QTest::newRow("two reasons") << QList<QSslError>{QSslError(QSslError::CertificateExpired, certificate),
                                                         QSslError(QSslError::HostNameMismatch, certificate)}
                                     << "the certificate expired on 2027-01-31; the certificate names dns.example, "
                                        "other.example, 192.0.2.53, not wrong.example";
        QTest::newRow("another error, in the toolkit's words")
            << QList<QSslError>{QSslError(QSslError::InvalidPurpose, certificate)}
            << QSslError(QSslError::InvalidPurpose).errorString();
    }
    void certificateRefusal()
    {
        QFETCH(QList<QSslError>, errors);
        QTEST(cxDnsTlsTrust::mxRefusal(errors, QStringLiteral("wrong.example")), "reason");
    }

    void badQuestion()
    {
        sxDnsQuestion question;
        question.mServerAddress = QStringLiteral("127.0.0.1");
        question.mName = QStringLiteral("www.test");
        question.mType = QStringLiteral("NOSUCHTYPE");
        QCOMPARE(cxDnsClient::mxAsk(question).mError, QStringLiteral("Not a valid question: www.test NOSUCHTYPE"));
        question.mType = QStringLiteral("A");
        question.mServerAddress = QStringLiteral("ns1.test");
        QCOMPARE(cxDnsClient::mxAsk(question).mError, QStringLiteral("Not a server address: ns1.test"));
    }
};

QTEST_GUILESS_MAIN(tst_dnsClient)
#include "tst_dnsClient.moc"
