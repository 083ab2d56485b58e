// The RDAP readers: answer JSON to page text and summary facts, bootstrap files to services.
#include "tools/cxRdapBootstrap.h"
#include "tools/cxRdapBootstrapFiles.h"
#include "tools/cxRdapJson.h"
#include "tools/cxRdapLinkPolicy.h"
#include "tst_rdapText_data.h"

#include <QtTest>

#include <sys/stat.h>

// Qt Test runs the private slots one after another. A slot ending in _data fills a table, and the
// slot of the same name then runs once per row, fetching the columns by name. The class has no
// members: each test builds its own answer, bootstrap or temporary directory, so a new test needs
// no set-up from an earlier one.
class tst_rdapText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Reads one full answer and compares the whole text, so the order of the lines counts as much
    // as their content.
    void domainAnswer()
    {
        const sxRdapAnswer answer = cxRdapJson::mxRead(kDomain, cxRdapJson::eClass_Domain);
        QVERIFY2(answer.mValid, qPrintable(answer.mError));
        // A label comes from the member, the event's action or the entity's role. The list of
        // states is joined on one line. The abuse contact sits inside the registrar entity and
        // follows it; its country is the cc parameter of the address, since the last address
        // component is empty. The links, the vCard version and the street give no line.
        QCOMPARE(answer.mText, QString("handle: 2336799_DOMAIN_COM-VRSN\n"
                                       "domain: EXAMPLE.COM\n"
                                       "status: client transfer prohibited, active\n"
                                       "registration: 1995-08-14T04:00:00Z\n"
                                       "expiration: 2031-08-13T04:00:00Z\n"
                                       "nameserver: A.IANA-SERVERS.NET\n"
                                       "nameserver: B.IANA-SERVERS.NET\n"
                                       "registrar: Example Registrar, Inc.\n"
                                       "registrar handle: 376\n"
                                       "abuse: Abuse Desk\n"
                                       "abuse country: US"));
        QCOMPARE(answer.mExpiration, QString("2031-08-13T04:00:00Z"));
        // The related link of RDAP type, not the web page nor the answer's own address.
        QCOMPARE(answer.mRegistrarUrl, QString("https://rdap.registrar.example/domain/EXAMPLE.COM"));
        // The answer does hold a registrar's name and a contact's country, but neither counts as
        // the user or country of a domain.
        QVERIFY(answer.mUser.isEmpty() && answer.mCountry.isEmpty());
    }

    void networkAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("country");
        // The entity is both technical and registrant, and its fn goes before the network's own
        // name. The country is the network's "de", not the "Germany" in the entity's address.
        QTest::newRow("registrant's fn") << kNetwork << "Example Networks GmbH" << "de";
        // Changing the copy leaves the shared constant as it was. Only the role differs: the
        // entity still has its fn, so the row shows that the name of an entity with other roles is
        // not taken for the user.
        QByteArray withoutRegistrant = kNetwork;
        withoutRegistrant.replace("\"registrant\"", "\"abuse\"");
        QTest::newRow("network name without a registrant") << withoutRegistrant << "EXAMPLE-NET" << "de";
        // The class name alone makes a valid answer; facts that are absent stay empty.
        QTest::newRow("bare network") << kBareNetwork << "" << "";
    }
    void networkAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, user);
        QFETCH(QString, country);
        const sxRdapAnswer answer = cxRdapJson::mxRead(json, cxRdapJson::eClass_Network);
        QVERIFY2(answer.mValid, qPrintable(answer.mError));
        QCOMPARE(answer.mUser, user);
        QCOMPARE(answer.mCountry, country);
        QVERIFY(answer.mRegistrarUrl.isEmpty() && answer.mExpiration.isEmpty());
    }

    // The network's prefixes (the cidr0 extension, else the range when it is one block) and the
    // origin ASes its registry names (ARIN's arin_originas0 extension).
    void networkPrefixesAndOrigins_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<QList<quint32>>("origins");
        // A typed empty list, because QTest checks that each value streamed into a row has exactly
        // the type of its column.
        const QList<quint32> none;
        // From .128 to .255 are 128 addresses, or 7 free bits, and 32 - 7 gives /25.
        QTest::newRow("range of one block") << QByteArray(R"("startAddress": "198.51.100.128", "endAddress": "198.51.100.255")")
                                            << QStringList{"198.51.100.128/25"} << none;
        // The last 80 bits run from all zeros to all ones, and 128 - 80 gives /48. The prefix
        // comes out in lower case however the server wrote it.
        QTest::newRow("IPv6 range, upper case") << QByteArray(R"("startAddress": "2001:DB8:5::", "endAddress": "2001:db8:5:ffff:ffff:ffff:ffff:ffff")")
                                                << QStringList{"2001:db8:5::/48"} << none;
        QTest::newRow("one address") << QByteArray(R"("startAddress": "192.0.2.7", "endAddress": "192.0.2.7")")
                                     << QStringList{"192.0.2.7/32"} << none;
        // The range holds 2^32 addresses, one more than a 32-bit count can express, and must still
        // come out as length 0.
        QTest::newRow("everything") << QByteArray(R"("startAddress": "0.0.0.0", "endAddress": "255.255.255.255")")
                                    << QStringList{"0.0.0.0/0"} << none;
        // These are 256 + 128 = 384 addresses, which take a /24 and a /25. Such a range is not
        // split: it gives no prefix.
        QTest::newRow("range of two blocks") << QByteArray(R"("startAddress": "192.0.2.0", "endAddress": "192.0.3.127")")
                                             << QStringList() << none;
        // 255 addresses from .1 on are no block; the range is not rounded out to the /24 around
        // it.
        QTest::newRow("range not on a block's start") << QByteArray(R"("startAddress": "192.0.2.1", "endAddress": "192.0.2.255")")
                                                      << QStringList() << none;
        QTest::newRow("families mixed") << QByteArray(R"("startAddress": "192.0.2.0", "endAddress": "2001:db8::ff")")
                                        << QStringList() << none;
        QTest::newRow("cidr0 over the range, bad entries left out")
            << QByteArray(R"("startAddress": "198.51.100.0", "endAddress": "198.51.101.255", "cidr0_cidrs": [)"
                          R"({"v4prefix": "198.51.100.0", "length": 24}, {"v4prefix": "198.51.101.0", "length": 24},)"
                          R"({"v4prefix": "198.51.100.0", "length": 24}, {"v4prefix": "198.51.102.0", "length": 33},)"
                          R"({"v4prefix": "198.51.103.0", "length": 24.5}, {"v4prefix": "x", "length": 8},)"
                          R"({"v6prefix": "2001:db8::", "length": "32"}, {"v6prefix": "2001:db8::", "length": 32}])")
            << QStringList{"198.51.100.0/24", "198.51.101.0/24", "2001:db8::/32"} << none;
        // 4294967295 is the largest 32-bit number and stays, while 4294967296 is one too large and
        // must not wrap to 0. Zero, the negative number, the fraction and the string are dropped,
        // and the second 64500 adds nothing.
        QTest::newRow("origins, duplicates and bad numbers left out")
            << QByteArray(R"("arin_originas0_originautnums": [64500, 0, 64500, "64501", -1, 4294967296, 64502.5, 4294967295, 64511])")
            << QStringList() << QList<quint32>{64500, 4294967295u, 64511};
        QTest::newRow("origins not a list") << QByteArray(R"("arin_originas0_originautnums": 64500)")
                                            << QStringList() << none;
    }
    void networkPrefixesAndOrigins()
    {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, prefixes);
        QFETCH(QList<quint32>, origins);
        // A row gives only the members it is about; wrapping them in an object of the right class
        // here lets the reader reach them.
        const sxRdapAnswer answer =
            cxRdapJson::mxRead("{\"objectClassName\": \"ip network\", " + members + "}", cxRdapJson::eClass_Network);
        QVERIFY2(answer.mValid, qPrintable(answer.mError));
        QCOMPARE(answer.mPrefixes, prefixes);
        QCOMPARE(answer.mOriginAsns, origins);
    }

    // An AS's autnum object: its name, country and registrant; never a network's facts.
    void autnumAnswer()
    {
        const sxRdapAnswer answer = cxRdapJson::mxRead(kAutnum, cxRdapJson::eClass_Autnum);
        QVERIFY2(answer.mValid, qPrintable(answer.mError));
        // The line break inside the name has become a space, so the name cannot start a line of
        // its own. The angle brackets stay as sent, here and in mName: the reader does not escape
        // them.
        QCOMPARE(answer.mText, QString("handle: AS64510\nname: KB-LAB <b>RDAP</b>\ncountry: nl\nfirst AS: 64510\n"
                                       "last AS: 64510\nregistrant: Kitebox Lab RDAP Networks"));
        QCOMPARE(answer.mName, QString("KB-LAB <b>RDAP</b>"));
        QCOMPARE(answer.mUser, QString("Kitebox Lab RDAP Networks"));
        QCOMPARE(answer.mCountry, QString("nl"));
        QVERIFY(answer.mPrefixes.isEmpty() && answer.mOriginAsns.isEmpty());
        // The class check works both ways: a valid network is refused as an AS, and the AS below
        // as a network.
        QCOMPARE(cxRdapJson::mxRead(kBareNetwork, cxRdapJson::eClass_Autnum).mError,
                 QString("The RDAP answer is not an autnum object."));
        QCOMPARE(cxRdapJson::mxRead(kAutnum, cxRdapJson::eClass_Network).mError,
                 QString("The RDAP answer is not an IP network object."));
    }

    // An entity with two roles is listed once, with both roles in the server's order before each
    // of its lines. This address has no cc parameter, so the country comes from its last
    // component, unlike in domainAnswer.
    void networkText()
    {
        QCOMPARE(cxRdapJson::mxRead(kNetwork, cxRdapJson::eClass_Network).mText,
                 QString("handle: NET-198-51-100-0-1\nstart address: 198.51.100.0\nend address: 198.51.100.255\n"
                         "ip version: v4\nname: EXAMPLE-NET\ntype: ASSIGNED\ncountry: de\n"
                         "parent handle: NET-198-0-0-0-0\ntechnical, registrant: Example Networks GmbH\n"
                         "technical, registrant handle: EX-1\ntechnical, registrant org: Example\n"
                         "technical, registrant country: Germany"));
    }

    // Whatever the server sends, the row gets a valid answer or a clear error.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("domain");
        QTest::addColumn<QString>("error");
        // The wording after "not valid JSON" and the byte offset are those of QJsonParseError, so
        // a Qt release that words or counts errors differently would fail these rows.
        QTest::newRow("empty") << QByteArray() << true << "The RDAP answer is not valid JSON: illegal value at byte 0.";
        QTest::newRow("cut off") << QByteArray("{\"objectClassName\": \"dom") << true
                                 << "The RDAP answer is not valid JSON: unterminated string at byte 25.";
        QTest::newRow("HTML page") << QByteArray("<html>busy</html>") << true
                                   << "The RDAP answer is not valid JSON: illegal value at byte 1.";
        // The array does contain a domain object, but the reader does not look inside a list for
        // one.
        QTest::newRow("array") << kTopLevelArray << true
                               << "The RDAP answer is not a domain object.";
        QTest::newRow("network for a domain") << kBareNetwork << true
                                              << "The RDAP answer is not a domain object.";
        QTest::newRow("domain for an address") << kDomainClass << false
                                               << "The RDAP answer is not an IP network object.";
        // An RDAP error object is valid JSON without a class name, so it ends in the same message
        // as an answer of another class.
        QTest::newRow("error object") << kErrorObject << false
                                      << "The RDAP answer is not an IP network object.";
        QTest::newRow("class name of the wrong type") << kClassNameArray << true
                                                      << "The RDAP answer is not a domain object.";
    }
    void malformed()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, domain);
        QFETCH(QString, error);
        const sxRdapAnswer answer = cxRdapJson::mxRead(json, domain ? cxRdapJson::eClass_Domain : cxRdapJson::eClass_Network);
        QVERIFY(!answer.mValid);
        QCOMPARE(answer.mError, error);
        // A refused answer leaves no text behind, so nothing half read can be shown beside the
        // error.
        QVERIFY(answer.mText.isEmpty());
    }

    // Members of the wrong type are left out; values stay on their own line.
    void oddMembers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // The number, the strings and the object in the wrong places are skipped one by one; the
        // only usable member, the name, still comes through.
        QTest::newRow("wrong types") << kWrongTypes << "domain: ok.example";
        // Each run of white space becomes one space, so "\r\n" and the tab with its blank both
        // shrink to one. Were the breaks kept, "status: forged end" would look like a line of the
        // reader's own.
        QTest::newRow("line breaks and tabs in values")
            << kLineBreaks
            << "domain: a b status: forged end";
        // One event has a date but no action to label it, the other an action but no date. Neither
        // gives a line, and the answer is valid with empty text.
        QTest::newRow("event without action") << kEventWithoutAction << "";
        // Without roles the word "entity" serves as the label. The second entity has nothing
        // readable and adds no line.
        QTest::newRow("entity without roles, vCard without properties") << kEntityWithoutRoles << "entity handle: H";
        // The input nests five entities and the fifth is dropped, which bounds the reader's
        // descent however deep an answer goes. The nesting does not show in the text.
        QTest::newRow("entities nested deeper than four are left out") << kNestedEntities
            << "entity handle: 1\nentity handle: 2\nentity handle: 3\nentity handle: 4";
    }
    void oddMembers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const sxRdapAnswer answer = cxRdapJson::mxRead(json, cxRdapJson::eClass_Domain);
        QVERIFY2(answer.mValid, qPrintable(answer.mError));
        QCOMPARE(answer.mText, text);
    }

    void expirationAndLink_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expiration");
        QTest::addColumn<QString>("registrar");
        // The later date, 2040, must not overwrite the first. A related link that names no type is
        // accepted as the registrar's.
        QTest::newRow("first expiration wins, link without type") << kTwoExpirations << "2030" << "https://r.example/domain/x";
        // A self link is refused for its relation even though it has no type, and a related link
        // for its HTML type.
        QTest::newRow("only self and HTML links") << kOnlySelfAndHtmlLinks
            << "" << "";
    }
    void expirationAndLink()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expiration);
        QFETCH(QString, registrar);
        const sxRdapAnswer answer = cxRdapJson::mxRead(json, cxRdapJson::eClass_Domain);
        QCOMPARE(answer.mExpiration, expiration);
        QCOMPARE(answer.mRegistrarUrl, registrar);
    }

    void bootstrapDomain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("service");
        QTest::newRow("TLD") << "example.com" << "https://rdap.com.example/v1/";
        QTest::newRow("upper case, closing dot") << "EXAMPLE.COM." << "https://rdap.com.example/v1/";
        // This service lists its http address first; the https one is chosen whatever its place.
        QTest::newRow("second of a shared service") << "a.b.net" << "https://shared.example/";
        // Both "co.uk" and "uk" match the name; the run with more labels decides, not the order in
        // the file.
        QTest::newRow("longer label run wins") << "shop.co.uk" << "https://co-uk.example/";
        QTest::newRow("its shorter parent") << "example.uk" << "https://uk.example/";
        QTest::newRow("the TLD itself") << "uk" << "https://uk.example/";
        // The file holds "xn--p1ai", so the Unicode name must be converted to its ASCII form
        // before the lookup. The escapes keep this source plain ASCII.
        QTest::newRow("IDN TLD by its A-label") << "b\u00FCcher.\u0440\u0444" << "https://rf.example/";
        // The name ends in the letters "com", but its last label is "xcom"; a plain comparison of
        // string endings would match here.
        QTest::newRow("label suffix is no label match") << "example.xcom" << "";
        QTest::newRow("unlisted TLD") << "example.test" << "";
        QTest::newRow("HTTP-only service is not used") << "example.plain" << "";
        QTest::newRow("empty") << "" << "";
    }
    void bootstrapDomain()
    {
        QFETCH(QString, name);
        QFETCH(QString, service);
        cxRdapBootstrap bootstrap;
        QVERIFY(bootstrap.mxRead(kDomainBootstrap));
        QCOMPARE(bootstrap.mxServiceForDomain(name), service);
        QCOMPARE(bootstrap.mxPublication(), QDateTime(QDate(2024, 5, 7), QTime(18, 0, 1), Qt::UTC));
    }

    void bootstrapAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("service");
        QTest::newRow("v4 in a /8") << "41.1.2.3" << "https://afrinic.example/";
        QTest::newRow("v4 longest prefix") << "198.51.100.7" << "https://lab.example/";
        QTest::newRow("v4 beside the longer block") << "198.51.101.7" << "https://arin.example/";
        // An IPv4 address may arrive in its IPv6 form; it must be unwrapped first, or no IPv4
        // block would match.
        QTest::newRow("v4-mapped v6 as v4") << "::ffff:198.51.100.7" << "https://lab.example/";
        QTest::newRow("v4 unlisted") << "10.0.0.1" << "";
        QTest::newRow("v6 in a /12") << "2a00:1450::1" << "https://ripe.example/";
        // The file also lists 2001:db8:5::/48, but only with an http address. That entry is not
        // used, so the longest usable prefix is the /32.
        QTest::newRow("v6 longest prefix") << "2001:db8:5::1" << "https://lab.example/v6/";
        QTest::newRow("v6 unlisted") << "2001:db9::1" << "";
        QTest::newRow("v6 loopback") << "::1" << "";
    }
    void bootstrapAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, service);
        cxRdapBootstrap bootstrap;
        // The file ends with an unreadable prefix and a number in place of one; they are passed
        // over without making the whole file invalid.
        QVERIFY(bootstrap.mxRead(kAddressBootstrap));
        QCOMPARE(bootstrap.mxServiceForAddress(QHostAddress(address)), service);
    }

    void bootstrapAsn_data()
    {
        // The column is uint, so the numbers below need the u suffix to match its type.
        QTest::addColumn<uint>("asn");
        QTest::addColumn<QString>("service");
        QTest::newRow("first of a range") << 100u << "https://arin.example/";
        // Both ends of "100-1876" belong to the range; 1877, tested below, is the first number
        // outside it.
        QTest::newRow("last of a range") << 1876u << "https://arin.example/";
        QTest::newRow("single number") << 3333u << "https://ripe.example/";
        QTest::newRow("32-bit range") << 400000u << "https://apnic.example/";
        QTest::newRow("between ranges") << 1877u << "";
        // The file says "10-5". The ends are not swapped, so 7, which lies between them, has no
        // service.
        QTest::newRow("reversed range is none") << 7u << "";
        // The range is "4294967295-4294967296". It is dropped whole rather than cut at the 32-bit
        // limit, so even its valid first number finds nothing.
        QTest::newRow("range ending beyond 32 bits is none") << 4294967295u << "";
    }
    void bootstrapAsn()
    {
        QFETCH(uint, asn);
        QFETCH(QString, service);
        cxRdapBootstrap bootstrap;
        QVERIFY(bootstrap.mxRead(kAsnBootstrap));
        QCOMPARE(bootstrap.mxServiceForAsn(asn), service);
    }

    void bootstrapInvalid_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no services") << kNoServices;
        QTest::newRow("services not a list") << kServicesNotAList;
        QTest::newRow("top level array") << kBootstrapArray;
    }
    void bootstrapInvalid()
    {
        QFETCH(QByteArray, json);
        cxRdapBootstrap bootstrap;
        QVERIFY(!bootstrap.mxRead(json));
        QVERIFY(!bootstrap.mxIsValid());
        // A bootstrap whose reading failed may still be asked; it answers as for an unlisted name.
        QCOMPARE(bootstrap.mxServiceForDomain("example.com"), QString());
    }

    // The copy the program ships: readable, of unknown date, and naming the big registries.
    void shippedCopy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("service");
        // These rows depend on the shipped files themselves: whoever replaces those files must
        // check that the addresses here still hold.
        QTest::newRow("com") << "dns.json" << "example.com" << "https://rdap.verisign.com/com/v1/";
        QTest::newRow("org") << "dns.json" << "example.org" << "https://rdap.publicinterestregistry.org/rdap/";
        QTest::newRow("ARIN v4") << "ipv4.json" << "24.1.2.3" << "https://rdap.arin.net/registry/";
        QTest::newRow("RIPE v4") << "ipv4.json" << "193.0.6.139" << "https://rdap.db.ripe.net/";
        QTest::newRow("APNIC v6") << "ipv6.json" << "2400:cb00::1" << "https://rdap.apnic.net/";
        QTest::newRow("ARIN AS") << "asn.json" << "15169" << "https://rdap.arin.net/registry/";
        QTest::newRow("RIPE AS") << "asn.json" << "3333" << "https://rdap.db.ripe.net/";
        QTest::newRow("APNIC AS") << "asn.json" << "4134" << "https://rdap.apnic.net/";
        QTest::newRow("documentation AS unlisted") << "asn.json" << "64496" << "";
    }
    void shippedCopy()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, service);
        cxRdapBootstrap bootstrap;
        QVERIFY(bootstrap.mxRead(cxRdapBootstrapFiles::mxShippedCopy(file)));
        QVERIFY(!bootstrap.mxPublication().isValid());
        // The three kinds of file share one reader but not one lookup, so the file's name decides
        // how the key is read: as a name, an AS number or an address.
        const QString got = file == "dns.json"   ? bootstrap.mxServiceForDomain(key)
                            : file == "asn.json" ? bootstrap.mxServiceForAsn(key.toUInt())
                                                 : bootstrap.mxServiceForAddress(QHostAddress(key));
        QCOMPARE(got, service);
    }

    // The program's own copy, fetched from the bootstrap service, is used whenever it is valid,
    // whatever its publication time: the shipped copy's date is unknown.
    void ownCopy()
    {
        QTemporaryDir dir;
        // Asks for the copy anew at each call, so every check sees what the step before it left on
        // disk.
        const auto newest = [&dir] { return cxRdapBootstrapFiles::mxNewest(dir.path(), "dns.json"); };
        QCOMPARE(newest().mxServiceForDomain("x.com"), QString("https://rdap.verisign.com/com/v1/"));
        QCOMPARE(newest().mxServiceForDomain("x.lab"), QString());

        // What does not read as a bootstrap file is refused before it takes the copy's place, so
        // an error page cannot displace a good copy.
        QVERIFY(!cxRdapBootstrapFiles::mxStore(dir.path(), "dns.json", "<html>not found</html>"));
        QVERIFY(!QFile::exists(dir.filePath("rdap/dns.json")));
        QVERIFY(cxRdapBootstrapFiles::mxStore(dir.path(), "dns.json", kNewerLabBootstrap));
        QCOMPARE(newest().mxServiceForDomain("x.lab"), QString("https://rdap.lab.example/"));
        // The own copy replaces the shipped one and is not merged with it: a TLD it does not list
        // has no service.
        QCOMPARE(newest().mxServiceForDomain("x.com"), QString());

        // This copy is dated 2001 and the one before it 2099, yet it is stored and used.
        QVERIFY(cxRdapBootstrapFiles::mxStore(dir.path(), "dns.json", kOlderLabBootstrap));
        QCOMPARE(newest().mxServiceForDomain("x.lab"), QString("https://rdap.lab.example/"));
        QCOMPARE(newest().mxServiceForDomain("x.com"), QString());

        // A copy spoilt on disk counts as none.
        QFile spoilt(dir.filePath("rdap/dns.json"));
        QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first 40 bytes end just after the publication date, which leaves the JSON object
        // open.
        spoilt.write(kNewerLabBootstrap.left(40));
        // Closing writes out QFile's buffer; without it the next lookup could still find an empty
        // file.
        spoilt.close();
        QCOMPARE(newest().mxServiceForDomain("x.com"), QString("https://rdap.verisign.com/com/v1/"));
    }

    // What is no regular file in the own copy's place, or is too large, counts as no copy:
    // nothing waits on a named pipe, nothing reads a device without end.
    void ownCopyIsReadOnlyFromARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to /dev/zero") << "zero";
        // Opening a pipe to read waits until someone opens it to write, and nobody does here. A
        // reader that opened it plainly would hang the test, not fail it.
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than 4 MiB") << "large";
    }
    void ownCopyIsReadOnlyFromARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("rdap/dns.json");
        // The parent folder has to exist first: neither the link, the pipe nor the file creates
        // it.
        QVERIFY(QDir().mkpath(dir.filePath("rdap")));
        if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly));
            // Spaces after the object are valid JSON, so the content alone would be accepted and
            // only the size, 4 MiB plus the object, can rule the file out. The file closes at the
            // end of this block, before the copy is read.
            QByteArray json = kNewerLabBootstrap;
            json.append(4 * 1024 * 1024, ' ');
            QCOMPARE(large.write(json), qint64(json.size()));
        }
        const cxRdapBootstrap copy = cxRdapBootstrapFiles::mxNewest(dir.path(), "dns.json");
        // Had the large file been used, "x.com" would have no service, because its JSON lists only
        // "lab".
        QCOMPARE(copy.mxServiceForDomain("x.com"), QString("https://rdap.verisign.com/com/v1/"));
    }

    // Missing or a day old: due once; a failed refresh is not repeated within the day. A copy
    // fetched within the hour is the current one.
    void refreshDue()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Asking also records the attempt. Nothing is stored here, yet the same question one hour
        // later is answered with no; that is what keeps a failed refresh from being repeated.
        QVERIFY(cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "ipv4.json", now));
        QVERIFY(!cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "ipv4.json", now.addSecs(3600)));
        // Attempts are kept per file: the one for ipv4.json does not hold back ipv6.json.
        QVERIFY(cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "ipv6.json", now));
        // 25 hours is past the day, so the earlier attempt no longer counts.
        QVERIFY(cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "ipv4.json", now.addSecs(25 * 3600)));

        QVERIFY(!cxRdapBootstrapFiles::mxIsFresh(dir.path(), "dns.json", now));
        QVERIFY(cxRdapBootstrapFiles::mxStore(dir.path(), "dns.json", kNewerLabBootstrap));
        // The time is taken again because the copy was stored after "now"; the old value would ask
        // about a moment before the copy existed.
        QVERIFY(cxRdapBootstrapFiles::mxIsFresh(dir.path(), "dns.json", QDateTime::currentDateTimeUtc()));
        QVERIFY(!cxRdapBootstrapFiles::mxIsFresh(dir.path(), "dns.json", now.addSecs(2 * 3600)));
        // No refresh of dns.json was asked for before, so it is the new copy alone that makes it
        // not due.
        QVERIFY(!cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "dns.json", QDateTime::currentDateTimeUtc()));
        QVERIFY(cxRdapBootstrapFiles::mxRefreshDue(dir.path(), "dns.json", now.addSecs(25 * 3600)));
        // Without a directory nothing is due, although no copy can be found there either.
        QVERIFY(!cxRdapBootstrapFiles::mxRefreshDue(QString(), "dns.json", now));
    }
    void registrarLinkReach_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address"); // what its host resolves to
        QTest::addColumn<bool>("asked");
        QTest::newRow("documentation v4") << "https://rdap.example/d/x" << "203.0.113.61" << true;
        QTest::newRow("global v6") << "https://rdap.example/d/x" << "2001:db8::1" << true;
        QTest::newRow("port 443 spelled out") << "https://rdap.example:443/d/x" << "203.0.113.61" << true;
        // The address is the same as above, so the port alone causes the refusal.
        QTest::newRow("other port") << "https://rdap.example:8443/d/x" << "203.0.113.61" << false;
        QTest::newRow("loopback") << "https://rdap.example/d/x" << "127.0.0.1" << false;
        QTest::newRow("loopback far in") << "https://rdap.example/d/x" << "127.9.9.9" << false;
        QTest::newRow("loopback v6") << "https://rdap.example/d/x" << "::1" << false;
        // The IPv4 address inside must be judged, or loopback would pass in its IPv6 form.
        QTest::newRow("v4-mapped loopback") << "https://rdap.example/d/x" << "::ffff:127.0.0.1" << false;
        QTest::newRow("this host") << "https://rdap.example/d/x" << "0.0.0.0" << false;
        QTest::newRow("unspecified v6") << "https://rdap.example/d/x" << "::" << false;
        QTest::newRow("10/8") << "https://rdap.example/d/x" << "10.1.2.3" << false;
        // 172.16/12 ends at 172.31.255.255. This row is close to its end and the next just past
        // it, so a mask of the wrong length fails one of them.
        QTest::newRow("172.16/12") << "https://rdap.example/d/x" << "172.31.255.1" << false;
        QTest::newRow("172.32 is public") << "https://rdap.example/d/x" << "172.32.0.1" << true;
        QTest::newRow("192.168/16") << "https://rdap.example/d/x" << "192.168.1.1" << false;
        QTest::newRow("link-local") << "https://rdap.example/d/x" << "169.254.169.254" << false;
        QTest::newRow("link-local v6") << "https://rdap.example/d/x" << "fe80::1" << false;
        QTest::newRow("unique local") << "https://rdap.example/d/x" << "fd12:3456::1" << false;
    }
    void registrarLinkReach()
    {
        QFETCH(QString, link);
        QFETCH(QString, address);
        QFETCH(bool, asked);
        // Each check returns a reason, or an empty string when it has none. The joined text is
        // therefore empty only if both the port and the address pass, and otherwise explains a
        // failing row.
        const QString refusal = cxRdapLinkPolicy::mxPortRefusal(QUrl(link)) +
                                cxRdapLinkPolicy::mxAddressRefusal(QHostAddress(address));
        QVERIFY2(refusal.isEmpty() == asked, qPrintable(refusal));
    }
    void bootstrapServerIsTrusted()
    {
        // The server is named with a port of its own, so the checks show that host and port must
        // both match while the path plays no part.
        const QUrl named("https://rdap.registry.example:8443/rdap/");
        // Host names are compared without regard to case.
        QVERIFY(cxRdapLinkPolicy::mxSameServer(QUrl("https://RDAP.registry.example:8443/registrar/x"), named));
        // A link without a port means 443 for https, which is not the named 8443.
        QVERIFY(!cxRdapLinkPolicy::mxSameServer(QUrl("https://rdap.registry.example/registrar/x"), named));
        QVERIFY(!cxRdapLinkPolicy::mxSameServer(QUrl("https://other.example:8443/registrar/x"), named));
        // A default port left out equals the same port spelled out.
        QVERIFY(cxRdapLinkPolicy::mxSameServer(QUrl("https://rdap.example:443/x"), QUrl("https://rdap.example/")));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_rdapText)
#include "tst_rdapText.moc"
