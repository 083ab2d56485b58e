/*
 * Checks how a version reply, a text whose fields are separated by the BEL character, is cut up
 * and judged. parse_data() fills a table of replies with the expected parts, and Qt Test calls
 * parse() once for each row. parse() hands the text to mxParse() and compares the stored fields
 * first, then the three yes/no answers. Columns are fetched by name and type, so both methods must
 * change together.
 */
#include "update/sxVersionReply.h"

#include <QtTest>

class tst_versionreply : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("sha");
        // True for a reply with a version and an http or https address, even when the version is
        // the running one.
        QTest::addColumn<bool>("offer");
        QTest::addColumn<bool>("running"); // same as the running version 1.5.0
        QTest::addColumn<bool>("digest");
        const QString bel(QChar(0x07));
        const QString addr("http://127.0.0.1/files/kitebox.deb");
        QTest::newRow("five fields") << "k" + bel + "1.6.0" + bel + addr + bel + "12" + bel + "AB12"
                                     << "1.6.0" << addr << "AB12" << true << false << false;
        // The line break after the last field is cut off, so "ab\r\n" gives the digest "ab".
        QTest::newRow("digest with line break") << "k" + bel + "1.5.0" + bel + addr + bel + "1" + bel + "ab\r\n"
                                                << "1.5.0" << addr << "ab" << true << true << false;
        QTest::newRow("four fields, no digest") << "k" + bel + "1.6.0" + bel + addr + bel + "1"
                                                << "1.6.0" << addr << "" << true << false << false;
        // Two separators at the start make two empty fields, so the address stays the third;
        // dropping empty fields would shift it to the first.
        QTest::newRow("empty fields kept") << bel + bel + addr << "" << addr << "" << false << false << false;
        QTest::newRow("no address") << "k" + bel + "1.6.0" << "1.6.0" << "" << "" << false << false << false;
        QTest::newRow("local file as package") << "k" + bel + "1.6.0" + bel + "file:///etc/passwd"
                                               << "1.6.0" << "file:///etc/passwd" << "" << false << false << false;
        // The scheme is matched in any letter case, but the address keeps its capitals.
        QTest::newRow("HTTPS in capitals") << "k" + bel + "1.6.0" + bel + "HTTPS://h/p.deb"
                                           << "1.6.0" << "HTTPS://h/p.deb" << "" << true << false << false;
        const QString sha(64, 'c');
        // The 64 digits are counted after the line break is removed, and capitals count as hex
        // digits.
        QTest::newRow("digest of 64 hex digits")
            << "k" + bel + "1.6.0" + bel + addr + bel + "1" + bel + sha.toUpper() + "\n" << "1.6.0"
            << addr << sha.toUpper() << true << false << true;
        // 63 digits do not count as a digest, yet the text is kept in mSha256 and the offer
        // stands.
        QTest::newRow("digest one digit short")
            << "k" + bel + "1.6.0" + bel + addr + bel + "1" + bel + sha.left(63) << "1.6.0" << addr
            << sha.left(63) << true << false << false;
        QTest::newRow("digest with a letter past f")
            << "k" + bel + "1.6.0" + bel + addr + bel + "1" + bel + sha.left(63) + "g" << "1.6.0"
            << addr << sha.left(63) + "g" << true << false << false;
        QTest::newRow("same version, no address")
            << "k" + bel + "1.5.0" + bel + bel + "1" << "1.5.0" << "" << "" << false << true << false;
        QTest::newRow("empty body") << "" << "" << "" << "" << false << false << false;
        QTest::newRow("not a reply") << "<html>busy</html>" << "" << "" << "" << false << false << false;
        // The version is not trimmed, so "1.5.0 " differs from "1.5.0".
        QTest::newRow("trailing blank is another version")
            << "k" + bel + "1.5.0 " + bel + addr << "1.5.0 " << addr << "" << true << false << false;
        QTest::newRow("any other text is another version")
            << "k" + bel + "1.5.0-RC" + bel + addr << "1.5.0-RC" << addr << "" << true << false << false;
    }
    void parse()
    {
        QFETCH(QString, reply);
        QFETCH(QString, version);
        QFETCH(QString, address);
        QFETCH(QString, sha);
        QFETCH(bool, offer);
        QFETCH(bool, running);
        QFETCH(bool, digest);
        const sxVersionReply parsed = sxVersionReply::mxParse(reply);
        QCOMPARE(parsed.mVersion, version);
        QCOMPARE(parsed.mPackageAddress, address);
        QCOMPARE(parsed.mSha256, sha);
        QCOMPARE(parsed.mxIsOffer(), offer);
        QCOMPARE(parsed.mxIsVersion("1.5.0"), running);
        QCOMPARE(parsed.mxHasDigest(), digest);
    }
};

QTEST_GUILESS_MAIN(tst_versionreply)
#include "tst_versionreply.moc"
