// DANE's matching of TLSA records against a served chain: the SubjectPublicKeyInfo read out of
// the certificate, each selector and matching type, DANE-EE on the server's own certificate,
// DANE-TA above it only, and the check's verdicts for one server.
#include "tools/cxDaneMatch.h"
#include "tools/cxMailFindings.h"

#include <QtTest>

namespace {
// A self-signed P-256 certificate for mx.example.net and its figures, as openssl gives them.
const QByteArray kPem = "-----BEGIN CERTIFICATE-----\n"
                        "MIIBhjCCAS2gAwIBAgIUR1E+Um08fGsXIN+IdA83STDP7bIwCgYIKoZIzj0EAwIw\n"
                        "GTEXMBUGA1UEAwwObXguZXhhbXBsZS5uZXQwHhcNMjcwMTAyMDI1NDU1WhcNMzYx\n"
                        "MjMwMDI1NDU1WjAZMRcwFQYDVQQDDA5teC5leGFtcGxlLm5ldDBZMBMGByqGSM49\n"
                        "AgEGCCqGSM49AwEHA0IABN45dSHt61rJF0Hoz0lbpZaBU4K/HemkyZ5GG2WgtRFq\n"
                        "z0P4imkuQ30eNkQlDPSERa6cxz/pX4lIJqRe8U9u3nmjUzBRMB0GA1UdDgQWBBTZ\n"
                        "NOJg4+/PtnByCQyRTaBkMX9pzDAfBgNVHSMEGDAWgBTZNOJg4+/PtnByCQyRTaBk\n"
                        "MX9pzDAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cAMEQCIEj3n0x5NMv7\n"
                        "aACWRAxWsbxYRfLrhjADWZaOdBIG5xMEAiA6mGMaPrq0QJCXT/P8YBFbVQsdT5um\n"
                        "BLfdO4jFyi5dfQ==\n"
                        "-----END CERTIFICATE-----\n";
// The complete key structure in hex, which selector 1 compares either as it stands or through one
// of its two hashes below.
const QString kSpki = "3059301306072a8648ce3d020106082a8648ce3d03010703420004de397521edeb5ac91741e8cf495ba596815382bf1de9"
                      "a4c99e461b65a0b5116acf43f88a692e437d1e3644250cf48445ae9cc73fe95f894826a45ef14f6ede79";
const QString kSpkiSha256 = "f6e851607fa5fdf9968448b4f5f075edac9f3d77ca775f791f232f5c76e88c5c";
const QString kCertSha256 = "a6ba37babb74bd50981f5b1118bb6f8a6011b90082eeb05afc816705e9c9f811";
// 128 hex digits; one row cuts them after the 64th to show that a record's data may arrive in
// parts separated by a space.
const QString kSpkiSha512 = "e4a62183ffce086ef2258614de4cc216cedcb2a09e14e3a0c3d60151e6104ff36fd7656b43d7c78a86551749ae94205e"
                            "4494170df080406e329830baf6cd6697";

// Being self-signed, the certificate can also stand as its own issuer, so a chain of two needs no
// second certificate.
QSslCertificate certificate()
{
    return QSslCertificate(kPem, QSsl::Pem);
}
} // namespace

class tst_daneMatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void subjectPublicKeyInfo()
    {
        const QByteArray tDer = certificate().toDer();
        QCOMPARE(cxDaneMatch::mxSubjectPublicKeyInfo(tDer).toHex(), kSpki.toLatin1());
        // Cut short, or not a certificate: nothing.
        QVERIFY(cxDaneMatch::mxSubjectPublicKeyInfo(tDer.left(200)).isEmpty());
        // The header announces 65535 bytes of content and none follow, so the reader has to check
        // a length against the data it has before using it.
        QVERIFY(cxDaneMatch::mxSubjectPublicKeyInfo(QByteArray::fromHex("3082ffff")).isEmpty());
        QVERIFY(cxDaneMatch::mxSubjectPublicKeyInfo(QByteArray()).isEmpty());
    }

    void records_data()
    {
        QTest::addColumn<QString>("rdata");
        QTest::addColumn<int>("chainLength"); // the certificate once, or as its own issuer above it
        QTest::addColumn<bool>("matches");
        // The three numbers are usage, selector and matching type: 3 for the server's own
        // certificate, 1 for its key, 1 for SHA-256. The upper-case digest shows that the
        // comparison does not depend on the case of the hex.
        QTest::newRow("DANE-EE key SHA-256") << "3 1 1 " + kSpkiSha256.toUpper() << 1 << true;
        QTest::newRow("DANE-EE key SHA-512, hex in parts") << "3 1 2 " + kSpkiSha512.left(64) + " " + kSpkiSha512.mid(64)
                                                          << 1 << true;
        QTest::newRow("DANE-EE key exact") << "3 1 0 " + kSpki << 1 << true;
        QTest::newRow("DANE-EE certificate SHA-256") << "3 0 1 " + kCertSha256 << 1 << true;
        QTest::newRow("DANE-EE another key") << "3 1 1 " + QString(64, '0') << 1 << false;
        // The digest is the right SHA-256 of the key, so only the unknown matching type 3 can
        // cause the refusal.
        QTest::newRow("DANE-EE a matching type not defined") << "3 1 3 " + kSpkiSha256 << 1 << false;
        // The digest fits the one certificate in the chain, but usage 2 must pass over the first
        // position. The next row adds a copy above it, and the same record then matches.
        QTest::newRow("DANE-TA not on the server's own") << "2 0 1 " + kCertSha256 << 1 << false;
        QTest::newRow("DANE-TA above it") << "2 0 1 " + kCertSha256 << 2 << true;
        QTest::newRow("PKIX-EE is not matched for SMTP") << "1 1 1 " + kSpkiSha256 << 1 << false;
        // Three hex digits do not make whole bytes, so the record must not match by a shortened or
        // padded value.
        QTest::newRow("odd hex") << "3 1 1 abc" << 1 << false;
        // Without a matching type the hash moves into the third place and no data is left for a
        // fourth.
        QTest::newRow("three fields") << "3 1 " + kSpkiSha256 << 1 << false;
    }
    void records()
    {
        QFETCH(QString, rdata);
        QFETCH(int, chainLength);
        QFETCH(bool, matches);
        QList<QSslCertificate> tChain;
        for (int i = 0; i < chainLength; ++i)
            tChain << certificate();
        // Malformed records go the same way as good ones: whatever mxRead makes of them, mxMatches
        // has to answer false.
        QCOMPARE(cxDaneMatch::mxMatches(cxDaneMatch::mxRead(rdata), tChain), matches);
    }

    void verdicts_data()
    {
        QTest::addColumn<QStringList>("tlsa");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("vouched");
        QTest::addColumn<QString>("says");
        // The first record is well formed but fits nothing, so the check has to go on to the
        // second and name that one in its text.
        QTest::newRow("a match among others") << QStringList{"3 1 1 " + QString(64, 'a'), "3 1 1 " + kSpkiSha256} << true
                                              << "OK" << true << "TLSA 3 1 1 " + kSpkiSha256 + " matches";
        QTest::newRow("no match") << QStringList{"3 1 1 " + QString(64, 'a')} << true << "Problem" << false
                                  << "none of its TLSA records";
        // The digest is right, yet the usage rules the record out. That is a warning, unlike
        // usable records that fail to match, which are a problem.
        QTest::newRow("PKIX usages only") << QStringList{"1 1 1 " + kSpkiSha256} << true << "Warning" << false
                                          << "unusable for SMTP";
        // The certificate is handed over in this case too, and the record fits it, so the verdict
        // has to follow from the encrypted flag alone.
        QTest::newRow("no TLS to match") << QStringList{"3 1 1 " + kSpkiSha256} << false << "Problem" << false
                                         << "no TLS session";
    }
    void verdicts()
    {
        QFETCH(QStringList, tlsa);
        QFETCH(bool, encrypted);
        QFETCH(QString, verdict);
        QFETCH(bool, vouched);
        QFETCH(QString, says);
        // Starts as the opposite of the expected value, so the test fails if mxJudge leaves the
        // flag unwritten.
        bool tVouched = !vouched;
        const sxMailFindings tFindings = cxDaneMatch::mxJudge("mx.example.net 192.0.2.25", tlsa, encrypted,
                                                              {certificate()}, &tVouched);
        QStringList tTexts;
        for (const sxMailFinding& tFinding : tFindings)
            tTexts << tFinding.mTopic + ": " + tFinding.mText;
        QCOMPARE(cxMailFindings::mxVerdictText(cxMailFindings::mxVerdict(tFindings)), verdict);
        QCOMPARE(tVouched, vouched);
        // The expected words may stand in any finding, in its topic or its text; on failure all
        // findings are printed.
        QVERIFY2(tTexts.join(" | ").contains(says), qPrintable(tTexts.join(" | ")));
    }
};

QTEST_GUILESS_MAIN(tst_daneMatch)
#include "tst_daneMatch.moc"
