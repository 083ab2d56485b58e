// The DNS client against the lab's name servers: the header dig prints for the same question,
// over UDP, TLS and HTTPS, DNSSEC verdicts from the lab's trust anchors over each, the two servers' serials,
// a silent server; certificates refused and answers cut short over TLS and HTTPS.
#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidators.h"
#include "kbSkipOrFail.h"

#include <QtTest>

#include <thread>

namespace {

// Reads a lab setting by its short name: lab("DNS_V4") returns the value of KB_LAB_DNS_V4. A
// variable that is not set comes back as an empty string without any report, so a mistyped name
// shows up only as a failing comparison or an odd question further on.
QString lab(const char* pxName)
{
    return qEnvironmentVariable((QByteArray("KB_LAB_") + pxName).constData());
}

// The base of the other two builders. It sets only server, name and type and leaves transport,
// port, time-out and flags at the defaults of sxDnsQuestion. The one server string serves as both
// name and address, so a caller passes an address here.
sxDnsQuestion question(const QString& pxServer, const QString& pxName, const QString& pxType)
{
    sxDnsQuestion question;
    question.mServerName = pxServer;
    question.mServerAddress = pxServer;
    question.mName = pxName;
    question.mType = pxType;
    return question;
}

// Builds an A question; a caller wanting another type must set mType afterwards, as sameAsDig
// does. With an empty pxTlsName the certificate has to name the server's address instead, which
// tlsByAddress relies on.
sxDnsQuestion overTls(const QString& pxServer, const QString& pxTlsName, const QString& pxName)
{
    sxDnsQuestion asked = question(pxServer, pxName, QStringLiteral("A"));
    asked.mTransport = sxDnsQuestion::Tls;
    asked.mPort = 853;
    asked.mTlsName = pxTlsName;
    asked.mTrustFile = lab("TEST_CA");
    return asked;
}

// Leaves mServerAddress empty, because the client finds the host from the URL. A caller that also
// hands the question to dig() must fill the address in, since dig's @ argument is made from it.
sxDnsQuestion overHttps(const QString& pxUrl, const QString& pxName)
{
    sxDnsQuestion asked = question(QString(), pxName, QStringLiteral("A"));
    asked.mServerName = pxUrl;
    asked.mTransport = sxDnsQuestion::Https;
    asked.mPort = 443;
    asked.mUrl = pxUrl;
    asked.mTlsName = QUrl(pxUrl).host();
    asked.mTrustFile = lab("TEST_CA");
    return asked;
}

// What dig prints of the header for the same question, asked the same way.
struct sxDigHeader
{
    QString mRcode;
    QString mFlags;
    int mEdnsVersion = -1;
    int mUdpSize = 0;
    // Stays at -1 when no header was read, which no answer count can equal, so a failed dig run is
    // not mistaken for an empty answer.
    int mAnswers = -1;
};

// Runs dig to its end and picks the header out of its printed comments. If dig cannot start or
// does not finish in time, the header returned keeps its defaults, and the empty response code
// then fails the caller's comparison.
sxDigHeader dig(const sxDnsQuestion& pxQuestion)
{
    // The two questions have to match for the headers to match. Left alone, dig would add a cookie
    // and set the AD bit, and a resolver may answer that bit with an ad flag the client's answer
    // lacks. The buffer size is the one the client announces. +noall with +comments leaves the
    // header lines that the patterns below read, and one try of five seconds ends well within the
    // wait of fifteen.
    QStringList arguments = {QLatin1Char('@') + pxQuestion.mServerAddress, QStringLiteral("-p"),
                             QString::number(pxQuestion.mPort), pxQuestion.mName, pxQuestion.mType,
                             QStringLiteral("+bufsize=%1").arg(pxQuestion.mUdpSize), QStringLiteral("+nocookie"),
                             QStringLiteral("+noadflag"), QStringLiteral("+noall"), QStringLiteral("+comments"),
                             QStringLiteral("+tries=1"), QStringLiteral("+time=5")};
    // A server copies the rd bit into its answer, so this choice decides between "qr aa rd" and
    // "qr aa" in the flags compared.
    arguments << (pxQuestion.mRecursionDesired ? QStringLiteral("+rec") : QStringLiteral("+norec"));
    if (pxQuestion.mDnssecOk)
        arguments << QStringLiteral("+dnssec");
    // Only the encrypted transports get these arguments. A URL ending in /dns-query gives
    // +https=/dns-query, while the host goes to dig through @ and +tls-hostname. With +tls-ca dig
    // checks the certificate against the same trust file as the client.
    if (pxQuestion.mTransport != sxDnsQuestion::Plain)
        arguments << (pxQuestion.mTransport == sxDnsQuestion::Tls ? QStringLiteral("+tls")
                                                                  : QStringLiteral("+https=") + QUrl(pxQuestion.mUrl).path()) << QStringLiteral("+tls-ca=") + pxQuestion.mTrustFile
                  << QStringLiteral("+tls-hostname=") + pxQuestion.mTlsName;
    QProcess process;
    process.start(QStringLiteral("dig"), arguments);
    sxDigHeader header;
    if (!process.waitForFinished(15000))
        return header;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch status = QRegularExpression(QStringLiteral("status: (\\w+)")).match(out);
    // A line such as ";; flags: qr aa rd; QUERY: 1, ANSWER: 2" yields "qr aa rd" and 2. The flags
    // keep dig's order, and the client's list is compared in that order too.
    const QRegularExpressionMatch flags =
        QRegularExpression(QStringLiteral(";; flags: ([a-z ]*); QUERY: \\d+, ANSWER: (\\d+)")).match(out);
    // The flags part may be empty or hold " do": "EDNS: version: 0, flags: do; udp: 1232" yields
    // version 0 and size 1232.
    const QRegularExpressionMatch edns =
        QRegularExpression(QStringLiteral("EDNS: version: (\\d+), flags:[a-z ]*; udp: (\\d+)")).match(out);
    header.mRcode = status.captured(1);
    header.mFlags = flags.captured(1).trimmed();
    // Without the check, toInt() on a missing capture would give 0 and read as a valid empty
    // answer.
    header.mAnswers = flags.hasMatch() ? flags.captured(2).toInt() : -1;
    if (edns.hasMatch()) {
        header.mEdnsVersion = edns.captured(1).toInt();
        header.mUdpSize = edns.captured(2).toInt();
    }
    return header;
}

} // namespace

// Each test builds a question with the helpers above, changes the fields its case is about and
// hands it to the client, which returns either an answer or an error text. The validation tests
// send their questions through a cxDnssecValidators object instead, and there the order of the
// questions matters, because the object keeps what it has learned between them.
class tst_dnsClientLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A skip here skips all tests of the class, so none of them runs without the lab's variables
    // or without dig to compare with.
    void initTestCase()
    {
        if (lab("PREFIX").isEmpty())
            QSKIP("runs inside the lab (lab/lab.sh exec STATE client ...)");
        if (QStandardPaths::findExecutable(QStringLiteral("dig")).isEmpty())
            KB_SKIP_OR_FAIL("needs dig (bind9-dnsutils, scripts/deps.d/lab.txt)");
    }

    // Response code, flags, EDNS and the answer's size as dig has them; the codes written out too.
    void sameAsDig_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("recursion");
        QTest::addColumn<bool>("dnssec");
        QTest::addColumn<QString>("rcode");
        QTest::addColumn<QString>("flags");
        // Held as an int so that the enum needs no metatype declaration to be a column.
        QTest::addColumn<int>("transport");
        const QString first = lab("DNS_V4");
        QTest::newRow("answer") << first << lab("DNS_A_NAME") << "A" << true << false << "NOERROR" << "qr aa rd" << int(sxDnsQuestion::Plain);
        QTest::newRow("over IPv6") << lab("DNS_V6") << lab("DNS_A_NAME") << "AAAA" << true << false << "NOERROR"
                                   << "qr aa rd" << int(sxDnsQuestion::Plain);
        QTest::newRow("no recursion desired") << first << lab("DNS_A_NAME") << "MX" << false << false << "NOERROR"
                                              << "qr aa" << int(sxDnsQuestion::Plain);
        QTest::newRow("NXDOMAIN") << first << lab("DNS_NXDOMAIN") << "A" << true << false << "NXDOMAIN" << "qr aa rd" << int(sxDnsQuestion::Plain);
        QTest::newRow("no data") << first << lab("DNS_EMPTY") << "A" << true << false << "NOERROR" << "qr aa rd" << int(sxDnsQuestion::Plain);
        // The server is no authority for this name, so the refusal comes without the aa flag.
        QTest::newRow("outside the zones") << first << lab("DNS_REFUSED") << "A" << true << false << "REFUSED"
                                           << "qr rd" << int(sxDnsQuestion::Plain);
        QTest::newRow("signed, with DO") << first << lab("DNSSEC_SECURE") << "A" << true << true << "NOERROR"
                                         << "qr aa rd" << int(sxDnsQuestion::Plain);
        QTest::newRow("DNSKEY") << first << QStringLiteral("signed.test") << "DNSKEY" << false << true << "NOERROR"
                                << "qr aa" << int(sxDnsQuestion::Plain);
        QTest::newRow("second server") << lab("DNS_SECOND_V4") << lab("DNS_SERIAL_ZONE") << "SOA" << true << false
                                       << "NOERROR" << "qr aa rd" << int(sxDnsQuestion::Plain);
        // unbound in front of the same server, over TLS: a resolver's answer
        const QString tls = lab("DNS_TLS_V4");
        // A resolver's flags differ from those of the rows above: ra because it offers recursion,
        // and no aa because it is not the authority for the zone.
        QTest::newRow("over TLS") << tls << lab("DNS_A_NAME") << "A" << true << false << "NOERROR" << "qr rd ra" << int(sxDnsQuestion::Tls);
        QTest::newRow("over TLS, IPv6") << lab("DNS_TLS_V6") << lab("DNS_A_NAME") << "AAAA" << true << false << "NOERROR"
                                        << "qr rd ra" << int(sxDnsQuestion::Tls);
        QTest::newRow("over TLS, NXDOMAIN") << tls << lab("DNS_NXDOMAIN") << "A" << true << false << "NXDOMAIN"
                                            << "qr rd ra" << int(sxDnsQuestion::Tls);
        // This address reaches dig alone; the client gets its server from the URL that overHttps
        // receives.
        const QString https = lab("DNS_TLS_V4");
        QTest::newRow("over HTTPS") << https << lab("DNS_A_NAME") << "A" << true << false << "NOERROR" << "qr rd ra"
                                    << int(sxDnsQuestion::Https);
        // No ad flag is expected, even though the name is signed and DO is set.
        QTest::newRow("over HTTPS, signed, with DO") << https << lab("DNSSEC_SECURE") << "A" << true << true << "NOERROR"
                                                     << "qr rd ra" << int(sxDnsQuestion::Https);
        QTest::newRow("over TLS, signed, with DO") << tls << lab("DNSSEC_SECURE") << "A" << true << true << "NOERROR"
                                                   << "qr rd ra" << int(sxDnsQuestion::Tls);
    }
    // Asks the same question through the client and through dig, then compares header fields. The
    // client's error is checked first, so a failed query reports its reason and not a mismatch of
    // empty fields.
    void sameAsDig()
    {
        QFETCH(QString, server);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, recursion);
        QFETCH(bool, dnssec);
        QFETCH(QString, rcode);
        QFETCH(QString, flags);
        QFETCH(int, transport);
        sxDnsQuestion asked = transport == sxDnsQuestion::Tls     ? overTls(server, lab("DNS_TLS_NAME"), name)
                              : transport == sxDnsQuestion::Https ? overHttps(lab("DNS_HTTPS_URL"), name)
                                                                  : question(server, name, type);
        asked.mServerAddress = server; // dig's @ over HTTPS; the client looks the host up itself
        // Has to follow the builders, because overTls and overHttps always set type A and would
        // otherwise turn the AAAA row into an A question.
        asked.mType = type;
        asked.mRecursionDesired = recursion;
        asked.mDnssecOk = dnssec;
        const sxDnsServerAnswer answer = cxDnsClient::mxAsk(asked);
        const sxDigHeader digs = dig(asked);
        QVERIFY2(answer.mError.isEmpty(), qPrintable(answer.mError));
        QCOMPARE(answer.mRcode, digs.mRcode);
        QCOMPARE(answer.mFlags.join(QLatin1Char(' ')), digs.mFlags);
        QCOMPARE(answer.mEdnsVersion, digs.mEdnsVersion);
        QCOMPARE(answer.mEdnsUdpSize, digs.mUdpSize);
        QCOMPARE(int(answer.mAnswer.size()), digs.mAnswers);
        // dig alone would not notice a lab server that answers both clients wrongly in the same
        // way; the written-out values do.
        QCOMPARE(answer.mRcode, rcode);
        QCOMPARE(answer.mFlags.join(QLatin1Char(' ')), flags);
    }

    // The time-out names the silent server alone.
    void silentServer()
    {
        sxDnsQuestion asked = question(lab("DNS_SILENT_V4"), lab("DNS_A_NAME"), QStringLiteral("A"));
        // The short limit keeps the test quick, and the message must repeat it: the whole text is
        // compared, including the 500.
        asked.mTimeoutMs = 500;
        QCOMPARE(cxDnsClient::mxAsk(asked).mError,
                 QStringLiteral("No answer from %1 within 500 ms").arg(lab("DNS_SILENT_V4")));
    }

    // Over TLS and HTTPS, no answer but a reason where the certificate does not hold or the
    // answer breaks off.
    void encryptedRefused_data()
    {
        QTest::addColumn<QString>("url"); // over HTTPS; empty over TLS
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("tlsName");
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<int>("port");
        // The error is matched by its start and its end, so the part between them, such as further
        // names in the certificate or a library's own wording, may vary.
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<QString>("errorEnd");
        const QString tls = lab("DNS_TLS_V4");
        const QString refused = QStringLiteral("The certificate of %1#853 was refused: ").arg(tls);
        QTest::newRow("TLS: wrong name") << "" << tls << "wrong.lab.test" << lab("TEST_CA") << 853
                                    << refused + "the certificate names update.kitebox.example, " << ", not wrong.lab.test";
        QTest::newRow("TLS: unknown issuer") << "" << tls << lab("DNS_TLS_NAME") << "" << 853
                                        << refused + "the certificate's issuer CN=Kitebox Test CA is unknown" << "";
        // Over TLS a length stands before the DNS message, which is how the client can tell that
        // 512 bytes were due when the connection closed after 12.
        QTest::newRow("TLS: cut mid-answer")
            << "" << lab("DNS_CUT_V4") << lab("DNS_CUT_NAME") << lab("TEST_CA") << 853
            << lab("DNS_CUT_V4") + "#853 closed the connection after 12 of 512 bytes of the answer" << "";
        QTest::newRow("TLS: no server on the port") << "" << tls << lab("DNS_TLS_NAME") << lab("TEST_CA") << 8853
                                               << "No TLS connection to " + tls + "#8853: " << "";
        QTest::newRow("TLS: trust file missing") << "" << tls << lab("DNS_TLS_NAME") << "/nonexistent/ca.pem" << 853
                                            << "The TLS trust file /nonexistent/ca.pem cannot be read." << "";
        const QString https = QStringLiteral("The certificate of %1#443 was refused: ").arg(tls);
        QTest::newRow("HTTPS: wrong name") << "https://dns-other.lab.test/dns-query" << "" << "" << lab("TEST_CA") << 443
                                           << https + "the certificate names update.kitebox.example, "
                                           << ", not dns-other.lab.test";
        // by address, which the certificate names too
        const QString byAddress = "https://" + tls + "/";
        QTest::newRow("HTTPS: unknown issuer") << byAddress + "dns-query" << "" << "" << "" << 443
                                               << https + "the certificate's issuer CN=Kitebox Test CA is unknown" << "";
        QTest::newRow("HTTPS: cut mid-answer") << lab("DNS_CUT_URL") << "" << "" << lab("TEST_CA") << 443
                                               << lab("DNS_CUT_V4") + "#443 broke off its answer after 12 bytes: " << "";
        // The certificate holds here, so the failure comes from the HTTP status and not from TLS.
        QTest::newRow("HTTPS: no such path") << byAddress + "nothing" << "" << ""
                                             << lab("TEST_CA") << 443 << tls + "#443 answered HTTP 404" << "";
        // The lookup fails before there is an address to connect to, so the message starts with
        // the host name and has no #443.
        QTest::newRow("HTTPS: no such host") << "https://nowhere.lab.test/dns-query" << "" << "" << lab("TEST_CA")
                                             << 443 << "nowhere.lab.test cannot be looked up: " << "";
    }
    void encryptedRefused()
    {
        QFETCH(QString, url);
        QFETCH(QString, server);
        QFETCH(QString, tlsName);
        QFETCH(QString, errorStart);
        QFETCH(QString, errorEnd);
        sxDnsQuestion asked = url.isEmpty() ? overTls(server, tlsName, lab("DNS_A_NAME")) : overHttps(url, lab("DNS_A_NAME"));
        QFETCH(QString, trustFile);
        QFETCH(int, port);
        // Replaces the lab's CA that both builders set; the unknown-issuer and missing-file rows
        // depend on this.
        asked.mTrustFile = trustFile;
        asked.mPort = quint16(port);
        const sxDnsServerAnswer answer = cxDnsClient::mxAsk(asked);
        QVERIFY2(answer.mError.startsWith(errorStart) && answer.mError.endsWith(errorEnd), qPrintable(answer.mError));
        // A failed query must leave nothing of an answer behind. The cut rows matter most: the 12
        // bytes they receive are as long as a whole DNS header, yet no response code may be taken
        // from them.
        QVERIFY(answer.mAnswer.isEmpty());
        QVERIFY(answer.mRcode.isEmpty());
    }

    // Without a name after '#' the certificate must name the address.
    void tlsByAddress()
    {
        const sxDnsServerAnswer answer = cxDnsClient::mxAsk(overTls(lab("DNS_TLS_V6"), QString(), lab("DNS_A_NAME")));
        QVERIFY2(answer.mError.isEmpty(), qPrintable(answer.mError));
        // Over TLS the answer's server address carries the port after '#'; the plain queries in
        // twoServers report the bare address.
        QCOMPARE(answer.mServerAddress, lab("DNS_TLS_V6") + "#853");
        QCOMPARE(answer.mAnswer.size(), 1);
        // The resolver's cache counts the TTL down.
        QCOMPARE(answer.mAnswer.first().section(QLatin1Char(' '), 2), "IN A " + lab("DNS_A"));
    }

    // The two authoritative servers of serial.test told apart by their SOA serials.
    void twoServers()
    {
        const sxDnsServerAnswer first = cxDnsClient::mxAsk(question(lab("DNS_V4"), lab("DNS_SERIAL_ZONE"), "SOA"));
        const sxDnsServerAnswer second = cxDnsClient::mxAsk(question(lab("DNS_SECOND_V6"), lab("DNS_SERIAL_ZONE"), "SOA"));
        QCOMPARE(first.mServerAddress, lab("DNS_V4"));
        QCOMPARE(second.mServerAddress, lab("DNS_SECOND_V6"));
        QCOMPARE(first.mAnswer.size(), 1);
        QCOMPARE(second.mAnswer.size(), 1);
        // The TTL can be compared here, because an authoritative server sends it in full each
        // time. arg() returns a new string, so the pattern serves both servers.
        const QString soa = QStringLiteral("serial.test. 3600 IN SOA ns1.kitebox.test. hostmaster.kitebox.test. %1 3600 600 86400 300");
        QCOMPARE(first.mAnswer.first(), soa.arg(lab("DNS_SERIAL")));
        QCOMPARE(second.mAnswer.first(), soa.arg(lab("DNS_SECOND_SERIAL")));
    }

    // Verdicts from the lab's trust anchors, with the first broken link named, from the server
    // itself and from the resolver in front of it over TLS and over HTTPS. The rows are one run:
    // each verdict comes after those above it, from what they left in the run's validators.
    void validation_data()
    {
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("verdict");
        // Two rounds of three transports with four cases each make 24 rows. The round is the
        // outermost loop, so every question has been asked over every transport before the first
        // repeat.
        for (int round = 0; round < 2; ++round)
            for (const int transport : kTransports)
                for (const sxVerdictCase& row : verdictCases())
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2%3").arg(kTransportNames[transport], row.mRow,
                                                                       round ? QStringLiteral(", again") : QString())))
                        << transport << row.mName << row.mVerdict;
    }
    // All rows run on the same test object and so share mRun. A row started on its own finds empty
    // validators and takes a different path to its verdict than it does in the full run.
    void validation()
    {
        QFETCH(int, transport);
        QFETCH(QString, name);
        QTEST(mRun.mxValidate(validated(transport, name), lab("DNSSEC_ANCHORS")).mxText(), "verdict");
    }

    // The same questions from a thread each at once through one run's validators, twice: first
    // while they know nothing yet, then from what they keep; each verdict as asked alone.
    void validationAtOnce()
    {
        // Three transports with four cases each give 12 questions, and so 12 threads in a round.
        QList<QPair<int, sxVerdictCase>> cases;
        for (const int transport : kTransports)
            for (const sxVerdictCase& row : verdictCases())
                cases << qMakePair(transport, row);
        // A fresh object and not mRun, so the first round really starts with nothing kept,
        // whatever validation() has done before.
        cxDnssecValidators run;
        for (int round = 0; round < 2; ++round) {
            // Sized before the threads start, so each writes only its own element and the vector
            // does not grow under them.
            QVector<QString> verdicts(cases.size());
            std::vector<std::thread> threads;
            // The index is captured by value because the loop goes on changing it while the
            // threads run. The rest is captured by reference and outlives them, as they are joined
            // within the round.
            for (int index = 0; index < cases.size(); ++index)
                threads.emplace_back([&, index] {
                    verdicts[index] = run.mxValidate(validated(cases.at(index).first, cases.at(index).second.mName),
                                                     lab("DNSSEC_ANCHORS")).mxText();
                });
            // All threads are joined before any verdict is checked. A failing QVERIFY2 returns
            // from the function at once, and destroying a thread not yet joined would end the
            // program.
            for (std::thread& thread : threads)
                thread.join();
            for (int index = 0; index < cases.size(); ++index)
                QVERIFY2(verdicts.at(index) == cases.at(index).second.mVerdict,
                         qPrintable(QStringLiteral("round %1, %2, %3: %4")
                                        .arg(round)
                                        .arg(kTransportNames[cases.at(index).first], cases.at(index).second.mRow,
                                             verdicts.at(index))));
        }
    }

private:
    static constexpr int kTransports[] = {sxDnsQuestion::Plain, sxDnsQuestion::Tls, sxDnsQuestion::Https};
    // Indexed with the transport's enum value, so the names must stand in the order of the enum's
    // values; a new transport needs its entry in both arrays.
    static constexpr const char* kTransportNames[] = {"UDP", "TLS", "HTTPS"};
    struct sxVerdictCase
    {
        QString mRow;
        QString mName;
        QString mVerdict;
    };
    // Built on each call because the names and dates come from the environment. The verdicts are
    // compared as whole texts, so the dash and the dot after a zone count: for a zone bad.test the
    // second reads "the RRSIG over bad.test. DNSKEY expired on" and the date.
    static QList<sxVerdictCase> verdictCases()
    {
        return {
            {QStringLiteral("signed"), lab("DNSSEC_SECURE"), QStringLiteral("Secure")},
            {QStringLiteral("expired signature"), lab("DNSSEC_BOGUS"),
             QStringLiteral("Bogus \u2014 the RRSIG over %1. DNSKEY expired on %2")
                 .arg(lab("DNSSEC_BOGUS_ZONE"), lab("DNSSEC_EXPIRED_ON"))},
            {QStringLiteral("unsigned delegation"), lab("DNSSEC_INSECURE"),
             QStringLiteral("Insecure \u2014 no DS for %1. at its parent: an insecure delegation")
                 .arg(lab("DNSSEC_INSECURE_DELEGATION"))},
            {QStringLiteral("outside every anchor"), lab("DNS_A_NAME"),
             QStringLiteral("Insecure \u2014 no chain of trust from the trust anchor")},
        };
    }
    static sxDnsQuestion validated(int pxTransport, const QString& pxName)
    {
        sxDnsQuestion asked = pxTransport == sxDnsQuestion::Tls   ? overTls(lab("DNS_TLS_V4"), lab("DNS_TLS_NAME"), pxName)
                              : pxTransport == sxDnsQuestion::Https ? overHttps(lab("DNS_HTTPS_URL"), pxName)
                                                                    : question(lab("DNS_V4"), pxName, QStringLiteral("A"));
        // Sets the DO bit, which asks the server to send the signatures along; a verdict cannot be
        // reached without them.
        asked.mDnssecOk = true;
        return asked;
    }

    cxDnssecValidators mRun; // the validation rows' run
};

// The guiless main creates a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(tst_dnsClientLab)
#include "tst_dnsClientLab.moc"
