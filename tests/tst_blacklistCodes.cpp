// What a blacklist zone's A answer means: the shipped return codes, the rules for every zone
// and the user's codes file over the shipped table.
#include "tools/cxDnsBlacklistCodes.h"
#include "tools/cxPublicResolvers.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets QTest::addColumn and QFETCH carry the enum in a QVariant. The macro has to stand outside
// any namespace and before the first use of the type.
Q_DECLARE_METATYPE(cxDnsBlacklistCodes::eAnswer)

namespace {
using eAnswer = cxDnsBlacklistCodes::eAnswer;
// The resolver a refusal names, as the reason shows it.
const QString kResolver = QStringLiteral("192.0.2.53");

// Splits at single blanks and keeps the order. Nothing is validated: a word that is no address
// becomes a null QHostAddress, and an empty text gives a list with one null address, not an empty
// list.
QList<QHostAddress> mxAddresses(const QString& pxAnswer)
{
    QList<QHostAddress> addresses;
    for (const QString& address : pxAnswer.split(' '))
        addresses.append(QHostAddress(address));
    return addresses;
}

// Every code of the shipped table that is no listing, with the reason the page shows.
struct sxOfflineCode {
    const char* zone;
    const char* code;
    eAnswer answer;
    // The whole text, with the resolver's address written out. It has to agree with kResolver,
    // which the tests pass to mxRead().
    const char* reason;
};
// rulesForEveryZone_data() takes rows 1 and 2 by their index, so a new row belongs at the end.
const sxOfflineCode kOfflineCodes[] = {
    {"spamhaus.org", "127.255.255.252", cxDnsBlacklistCodes::eAnswer_Malformed,
     "malformed query: the query named no list of this zone (a typing error in the zone name)"},
    {"spamhaus.org", "127.255.255.254", cxDnsBlacklistCodes::eAnswer_Refused,
     "refused: this zone does not answer queries through public resolvers (asked through 192.0.2.53); use your "
     "own resolver"},
    {"spamhaus.org", "127.255.255.255", cxDnsBlacklistCodes::eAnswer_RateLimited,
     "rate limited: your resolver sent this zone too many queries; use your own resolver"},
    {"dbl.spamhaus.org", "127.0.1.255", cxDnsBlacklistCodes::eAnswer_Malformed,
     "malformed query: this zone lists domain names, and an address was asked (choose Blacklist "
     "type Hostname)"},
};
} // namespace

// The answers are handed to mxRead() as arguments, so no query is sent. An empty path makes
// mxLoad() give the shipped table alone.
class tst_blacklistCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each code of the shipped table, at its zone and at a zone below it, reads as its row
    // says; the codes that are no listing read as the table above, and no other is shipped.
    void everyShippedCodeReadsAsDocumented()
    {
        const cxDnsBlacklistCodes codes = cxDnsBlacklistCodes::mxLoad(QString());
        // Only a lower bound, so that further listing codes need no change here. The codes that
        // are no listing are counted exactly at the end.
        QVERIFY(codes.mxCodes().size() >= 30);
        int offline = 0;
        for (const cxDnsBlacklistCodes::sxCode& row : codes.mxCodes()) {
            const QString where = row.zone + ' ' + row.code;
            // A row also holds for names below its zone: one for dbl.spamhaus.org has to read the
            // same at list.dbl.spamhaus.org.
            for (const QString& zone : {row.zone, "list." + row.zone}) {
                const auto reading = codes.mxRead(zone, {QHostAddress(row.code)}, kResolver);
                if (row.kind == cxDnsBlacklistCodes::eKind_Listed) {
                    QVERIFY2(reading.answer == cxDnsBlacklistCodes::eAnswer_Listed, qPrintable(where));
                    QCOMPARE(reading.reason, row.code + ": " + row.meaning);
                    continue;
                }
                QVERIFY2(reading.answer != cxDnsBlacklistCodes::eAnswer_Listed, qPrintable(where));
                // Zone and code are compared together, because a code has its meaning only within
                // its zone.
                const auto documented = std::find_if(
                    std::begin(kOfflineCodes), std::end(kOfflineCodes),
                    [&](const sxOfflineCode& c) { return row.zone == c.zone && row.code == c.code; });
                // Has to come before the iterator is used: a failed QVERIFY2 leaves the function,
                // so the end is not dereferenced.
                QVERIFY2(documented != std::end(kOfflineCodes), qPrintable(where));
                QCOMPARE(int(reading.answer), int(documented->answer));
                QCOMPARE(reading.reason, QString(documented->reason));
            }
            // Adds 1 for a row that is no listing and 0 for a listing, once a row and not once for
            // each of the two names tried.
            offline += row.kind != cxDnsBlacklistCodes::eKind_Listed;
        }
        // The loop finds a shipped code that lacks an expected text; this count finds an expected
        // text whose code is no longer shipped.
        QCOMPARE(offline, int(std::size(kOfflineCodes)));
    }

    void rulesForEveryZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<eAnswer>("expected");
        QTest::addColumn<QString>("reason");
        const QString testPoint = "refused: the zone answered 127.0.0.1, which is no listing (RFC 5782 keeps it for "
                                  "the test point); zones answer so when they refuse your resolver";
        const QString rewritten = "your resolver rewrites answers: %1 is no blacklist answer (a blacklist answers "
                                  "127.x or \"no such name\"); use another resolver";
        // In a zone without known codes a 127.x answer still counts as a listing, but with an
        // empty reason, as there is no meaning to show.
        QTest::newRow("unknown zone, 127.0.0.2") << "bl.example" << "127.0.0.2" << eAnswer::eAnswer_Listed << "";
        QTest::newRow("127.0.0.1 is no listing") << "bl.example" << "127.0.0.1" << eAnswer::eAnswer_TestPointCode << testPoint;
        // One address that is no listing outweighs a listing beside it, even when the listing
        // comes first. The rows for a rewritten answer and for a refusal beside a listing hold the
        // same rule.
        QTest::newRow("127.0.0.1 beside a listing") << "bl.example" << "127.0.0.2 127.0.0.1" << eAnswer::eAnswer_TestPointCode
                                                    << testPoint;
        QTest::newRow("rewritten") << "bl.example" << "198.51.100.99" << eAnswer::eAnswer_Rewritten
                                   << rewritten.arg("198.51.100.99");
        QTest::newRow("rewritten beside a listing") << "zen.spamhaus.org" << "127.0.0.2 10.0.0.1"
                                                    << eAnswer::eAnswer_Rewritten << rewritten.arg("10.0.0.1");
        // Several known codes give one line each, with a newline between them and none after the
        // last.
        QTest::newRow("two known codes") << "zen.spamhaus.org" << "127.0.0.2 127.0.0.4" << eAnswer::eAnswer_Listed
                                         << "127.0.0.2: SBL: Spamhaus SBL data, a direct spam source\n"
                                            "127.0.0.4: XBL: an exploited or infected host";
        QTest::newRow("zone in capitals") << "ZEN.Spamhaus.ORG" << "127.255.255.254" << eAnswer::eAnswer_Refused
                                          << QString(kOfflineCodes[1].reason);
        QTest::newRow("refusal beside a listing") << "zen.spamhaus.org" << "127.0.0.2 127.255.255.255"
                                                  << eAnswer::eAnswer_RateLimited << QString(kOfflineCodes[2].reason);
        // The text ends in spamhaus.org, but the character before that is a t and not a dot. The
        // zone is thus unknown, and the refusal code reads as a plain listing.
        QTest::newRow("a name ending like a zone is not below it")
            << "notspamhaus.org" << "127.255.255.254" << eAnswer::eAnswer_Listed << "";
        // This name also lies below spamhaus.org, so rows of both zones could apply; the more
        // specific one gives the meaning.
        QTest::newRow("the longer zone wins") << "dbl.spamhaus.org" << "127.0.1.2" << eAnswer::eAnswer_Listed
                                              << "127.0.1.2: a spam domain";
        // zen.spamhaus.org gives this code a meaning, as the row with two codes shows. Here it
        // stays a listing without a reason and borrows no text from the other list.
        QTest::newRow("a code of another list of the operator") << "dbl.spamhaus.org" << "127.0.0.2"
                                                                << eAnswer::eAnswer_Listed << "";
    }
    void rulesForEveryZone()
    {
        QFETCH(QString, zone);
        QFETCH(QString, answer);
        QFETCH(eAnswer, expected);
        QFETCH(QString, reason);
        const auto reading = cxDnsBlacklistCodes::mxLoad(QString()).mxRead(zone, mxAddresses(answer), kResolver);
        // Compared as int, so that a failure prints both numbers.
        QCOMPARE(int(reading.answer), int(expected));
        QCOMPARE(reading.reason, reason);
    }

    // Which resolvers are public, and which zones are known to refuse some resolvers.
    void publicResolvers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("operatorName");
        QTest::newRow("Google") << "8.8.4.4" << "Google Public DNS";
        // The same address as 2606:4700:4700::1111; the way its zeros are written must not matter.
        QTest::newRow("Cloudflare, IPv6 in full") << "2606:4700:4700:0:0:0:0:1111" << "Cloudflare";
        QTest::newRow("Quad9") << "149.112.112.112" << "Quad9";
        QTest::newRow("OpenDNS") << "2620:119:53::53" << "OpenDNS";
        // From a range reserved for documentation, so no operator can own it. An empty name means
        // that the resolver is not a known public one.
        QTest::newRow("an address of one's own") << "192.0.2.53" << "";
        QTest::newRow("no address") << "" << "";
    }
    void publicResolvers()
    {
        QFETCH(QString, address);
        QFETCH(QString, operatorName);
        QCOMPARE(cxPublicResolvers::mxOperator(address), operatorName);
    }
    void zonesThatRefuseSomeResolvers()
    {
        const cxDnsBlacklistCodes codes = cxDnsBlacklistCodes::mxLoad(QString());
        // The refusal code is kept at spamhaus.org and has to be found from a zone below it. Case
        // and the dot boundary count as they do in mxRead().
        QVERIFY(codes.mxRefusesSomeResolvers("zen.spamhaus.org"));
        QVERIFY(codes.mxRefusesSomeResolvers("ZEN.Spamhaus.org"));
        QVERIFY(!codes.mxRefusesSomeResolvers("notspamhaus.org"));
        QVERIFY(!codes.mxRefusesSomeResolvers("zone.test"));
    }

    // The user's file beside conf.dat: its codes come over the shipped ones, lines it cannot
    // read are left out, and 127.0.0.1 stays no listing whatever it says.
    void userFileOverTheShippedTable()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("dnsblcodes.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fields are zone, code, kind and meaning. Blanks around them are dropped, both line
        // ends are accepted, and the meaning takes the rest of the line, so the semicolon in "not
        // for you; ask the operator" survives.
        file.write("# the lists of our own\r\n"
                   "\n"
                   "bl.example;127.0.0.3;listed;a spam trap hit\r\n"
                   "  bl.example ; 127.0.0.9 ; refused ; not for you; ask the operator  \n"
                   "zen.spamhaus.org;127.0.0.2;rate-limited;our mirror's limit\n"
                   "bl.example;127.0.0.1;listed;an open proxy\n"
                   "bl.example;127.0.0.4;blocked;unknown kind\n"
                   "bl.example;not-an-address;listed;bad code\n"
                   "bl.example;::1;listed;no A answer\n"
                   "bl.example;127.0.0.5;listed\n"
                   ";127.0.0.6;listed;no zone\n");
        // Closing writes out the buffered text; mxLoad() opens the file by name and could
        // otherwise find it empty.
        file.close();
        const cxDnsBlacklistCodes codes = cxDnsBlacklistCodes::mxLoad(file.fileName());
        // Four lines are well formed, yet the table grows by three rows only: a valid line need
        // not add a row. The five malformed ones add nothing.
        QCOMPARE(codes.mxCodes().size(), cxDnsBlacklistCodes::mxLoad(QString()).mxCodes().size() + 3);

        auto reading = codes.mxRead("bl.example", {QHostAddress("127.0.0.3")}, kResolver);
        QCOMPARE(reading.reason, QString("127.0.0.3: a spam trap hit"));
        reading = codes.mxRead("bl.example", {QHostAddress("127.0.0.9")}, kResolver);
        QCOMPARE(int(reading.answer), int(cxDnsBlacklistCodes::eAnswer_Refused));
        // The user's meaning replaces only the middle of the text; the kind before it and the
        // advice after it are the same as for a shipped refusal.
        QCOMPARE(reading.reason, QString("refused: not for you; ask the operator (asked through 192.0.2.53); use your own resolver"));
        // The shipped table reads this code as a listing, so the changed outcome shows that the
        // user's row wins.
        reading = codes.mxRead("zen.spamhaus.org", {QHostAddress("127.0.0.2")}, kResolver);
        QCOMPARE(int(reading.answer), int(cxDnsBlacklistCodes::eAnswer_RateLimited));
        QCOMPARE(int(codes.mxRead("bl.example", {QHostAddress("127.0.0.1")}, kResolver).answer),
                 int(cxDnsBlacklistCodes::eAnswer_TestPointCode));
        // A missing file leaves the shipped table.
        QCOMPARE(cxDnsBlacklistCodes::mxLoad(dir.filePath("none.dat")).mxCodes().size(),
                 cxDnsBlacklistCodes::mxLoad(QString()).mxCodes().size());
    }
};

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(tst_blacklistCodes)
#include "tst_blacklistCodes.moc"
