// The DNS client against the lab's name servers: the header dig prints for the same question,
// DNSSEC verdicts from the lab's trust anchors, the two servers' serials, a silent server.
#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidator.h"
#include "kbSkipOrFail.h"

#include <QtTest>

namespace {

QString lab(const char* pxName)
{
    return qEnvironmentVariable((QByteArray("KB_LAB_") + pxName).constData());
}

sxDnsQuestion question(const QString& pxServer, const QString& pxName, const QString& pxType)
{
    sxDnsQuestion question;
    question.mServerName = pxServer;
    question.mServerAddress = pxServer;
    question.mName = pxName;
    question.mType = pxType;
    return question;
}

// What dig prints of the header for the same question, asked the same way.
struct sxDigHeader
{
    QString mRcode;
    QString mFlags;
    int mEdnsVersion = -1;
    int mUdpSize = 0;
    int mAnswers = -1;
};

sxDigHeader dig(const sxDnsQuestion& pxQuestion)
{
    QStringList arguments = {QLatin1Char('@') + pxQuestion.mServerAddress, pxQuestion.mName, pxQuestion.mType,
                             QStringLiteral("+bufsize=%1").arg(pxQuestion.mUdpSize), QStringLiteral("+nocookie"),
                             QStringLiteral("+noadflag"), QStringLiteral("+noall"), QStringLiteral("+comments"),
                             QStringLiteral("+tries=1"), QStringLiteral("+time=5")};
    arguments << (pxQuestion.mRecursionDesired ? QStringLiteral("+rec") : QStringLiteral("+norec"));
    if (pxQuestion.mDnssecOk)
        arguments << QStringLiteral("+dnssec");
    QProcess process;
    process.start(QStringLiteral("dig"), arguments);
    sxDigHeader header;
    if (!process.waitForFinished(15000))
        return header;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch status = QRegularExpression(QStringLiteral("status: (\\w+)")).match(out);
    const QRegularExpressionMatch flags =
        QRegularExpression(QStringLiteral(";; flags: ([a-z ]*); QUERY: \\d+, ANSWER: (\\d+)")).match(out);
    const QRegularExpressionMatch edns =
        QRegularExpression(QStringLiteral("EDNS: version: (\\d+), flags:[a-z ]*; udp: (\\d+)")).match(out);
    header.mRcode = status.captured(1);
    header.mFlags = flags.captured(1).trimmed();
    header.mAnswers = flags.hasMatch() ? flags.captured(2).toInt() : -1;
    if (edns.hasMatch()) {
        header.mEdnsVersion = edns.captured(1).toInt();
        header.mUdpSize = edns.captured(2).toInt();
    }
    return header;
}

} // namespace

class tst_dnsClientLab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        const QString first = lab("DNS_V4");
        QTest::newRow("answer") << first << lab("DNS_A_NAME") << "A" << true << false << "NOERROR" << "qr aa rd";
        QTest::newRow("over IPv6") << lab("DNS_V6") << lab("DNS_A_NAME") << "AAAA" << true << false << "NOERROR"
                                   << "qr aa rd";
        QTest::newRow("no recursion desired") << first << lab("DNS_A_NAME") << "MX" << false << false << "NOERROR"
                                              << "qr aa";
        QTest::newRow("NXDOMAIN") << first << lab("DNS_NXDOMAIN") << "A" << true << false << "NXDOMAIN" << "qr aa rd";
        QTest::newRow("no data") << first << lab("DNS_EMPTY") << "A" << true << false << "NOERROR" << "qr aa rd";
        QTest::newRow("outside the zones") << first << lab("DNS_REFUSED") << "A" << true << false << "REFUSED"
                                           << "qr rd";
        QTest::newRow("signed, with DO") << first << lab("DNSSEC_SECURE") << "A" << true << true << "NOERROR"
                                         << "qr aa rd";
        QTest::newRow("DNSKEY") << first << QStringLiteral("signed.test") << "DNSKEY" << false << true << "NOERROR"
                                << "qr aa";
        QTest::newRow("second server") << lab("DNS_SECOND_V4") << lab("DNS_SERIAL_ZONE") << "SOA" << true << false
                                       << "NOERROR" << "qr aa rd";
    }
    void sameAsDig()
    {
        QFETCH(QString, server);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, recursion);
        QFETCH(bool, dnssec);
        QFETCH(QString, rcode);
        QFETCH(QString, flags);
        sxDnsQuestion asked = question(server, name, type);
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
        QCOMPARE(answer.mRcode, rcode);
        QCOMPARE(answer.mFlags.join(QLatin1Char(' ')), flags);
    }

    // The time-out names the silent server alone.
    void silentServer()
    {
        sxDnsQuestion asked = question(lab("DNS_SILENT_V4"), lab("DNS_A_NAME"), QStringLiteral("A"));
        asked.mTimeoutMs = 500;
        QCOMPARE(cxDnsClient::mxAsk(asked).mError,
                 QStringLiteral("No answer from %1 within 500 ms").arg(lab("DNS_SILENT_V4")));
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
        const QString soa = QStringLiteral("serial.test. 3600 IN SOA ns1.kitebox.test. hostmaster.kitebox.test. %1 3600 600 86400 300");
        QCOMPARE(first.mAnswer.first(), soa.arg(lab("DNS_SERIAL")));
        QCOMPARE(second.mAnswer.first(), soa.arg(lab("DNS_SECOND_SERIAL")));
    }

    // Verdicts from the lab's trust anchors, with the first broken link named.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("signed") << lab("DNSSEC_SECURE") << "Secure";
        QTest::newRow("expired signature")
            << lab("DNSSEC_BOGUS")
            << QStringLiteral("Bogus \u2014 the RRSIG over %1. DNSKEY expired on %2")
                   .arg(lab("DNSSEC_BOGUS_ZONE"), lab("DNSSEC_EXPIRED_ON"));
        QTest::newRow("unsigned delegation")
            << lab("DNSSEC_INSECURE")
            << QStringLiteral("Insecure \u2014 no DS for %1. at its parent: an insecure delegation")
                   .arg(lab("DNSSEC_INSECURE_DELEGATION"));
        QTest::newRow("outside every anchor")
            << lab("DNS_A_NAME") << QStringLiteral("Insecure \u2014 no chain of trust from the trust anchor");
    }
    void validation()
    {
        QFETCH(QString, name);
        sxDnsQuestion asked = question(lab("DNS_V4"), name, QStringLiteral("A"));
        asked.mDnssecOk = true;
        QTEST(cxDnssecValidator::mxValidate(asked, lab("DNSSEC_ANCHORS")).mxText(), "verdict");
    }
};

QTEST_GUILESS_MAIN(tst_dnsClientLab)
#include "tst_dnsClientLab.moc"
