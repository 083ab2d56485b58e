/*
 * Holds the JSON inputs as constant byte arrays, most of them made to trigger one rule of the
 * readers. The RDAP answers come first, from complete ones to damaged ones, and the bootstrap
 * files after them. The tests compare against exact strings derived from these values, so a change
 * here usually needs one in the expected text too. The unnamed namespace gives each source file
 * that includes the header its own copies. In the raw strings a sequence such as \n stays two
 * characters until the JSON parser turns it into a line break.
 */
#pragma once
// Answers and bootstrap files of tst_rdapText's tables, kept apart: moc does not read raw strings.
#include <QByteArray>

namespace {
// A registry's domain answer as servers send it (RFC 9083), with a registrar entity whose own
// entity is its abuse contact.
const QByteArray kDomain = R"({
 "objectClassName": "domain", "handle": "2336799_DOMAIN_COM-VRSN", "ldhName": "EXAMPLE.COM",
 "status": ["client transfer prohibited", "active"],
 "links": [
  {"rel": "self", "href": "https://rdap.registry.example/domain/EXAMPLE.COM", "type": "application/rdap+json"},
  {"rel": "related", "href": "https://registrar.example/whois", "type": "text/html"},
  {"rel": "related", "href": "https://rdap.registrar.example/domain/EXAMPLE.COM", "type": "application/rdap+json"}],
 "events": [{"eventAction": "registration", "eventDate": "1995-08-14T04:00:00Z"},
            {"eventAction": "expiration", "eventDate": "2031-08-13T04:00:00Z"}],
 "nameservers": [{"objectClassName": "nameserver", "ldhName": "A.IANA-SERVERS.NET"},
                 {"objectClassName": "nameserver", "ldhName": "B.IANA-SERVERS.NET"}],
 "entities": [{"objectClassName": "entity", "handle": "376", "roles": ["registrar"],
   "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Example Registrar, Inc."]]],
   "entities": [{"roles": ["abuse"], "vcardArray": ["vcard", [["fn", {}, "text", "Abuse Desk"],
     ["adr", {"cc": "US"}, "text", ["", "", "1 Main St", "Springfield", "", "12345", ""]]]]}]}]
})";

// The word "registrant" in quotes stands here once; networkAnswer_data replaces it to get a
// network without one.
const QByteArray kNetwork = R"({
 "objectClassName": "ip network", "handle": "NET-198-51-100-0-1", "startAddress": "198.51.100.0",
 "endAddress": "198.51.100.255", "ipVersion": "v4", "name": "EXAMPLE-NET", "type": "ASSIGNED",
 "country": "de", "parentHandle": "NET-198-0-0-0-0",
 "entities": [{"roles": ["technical", "registrant"], "handle": "EX-1",
   "vcardArray": ["vcard", [["fn", {}, "text", "Example Networks GmbH"], ["org", {}, "text", "Example"],
     ["adr", {}, "text", ["", "", "Hauptstr. 1", "Berlin", "", "10115", "Germany"]]]]}]
})";

// The origin list and the cidr0 prefix do not belong to an AS and are there to be ignored. The
// name has a line break and markup to show what the reader changes and what it keeps.
const QByteArray kAutnum = R"({
 "objectClassName": "autnum", "handle": "AS64510", "startAutnum": 64510, "endAutnum": 64510,
 "name": "KB-LAB\n<b>RDAP</b>", "country": "nl", "arin_originas0_originautnums": [1],
 "cidr0_cidrs": [{"v4prefix": "192.0.2.0", "length": 24}],
 "entities": [{"roles": ["registrant"], "vcardArray": ["vcard", [["fn", {}, "text", "Kitebox Lab RDAP Networks"]]]}]
})";
const QByteArray kBareNetwork = R"({"objectClassName": "ip network"})";
const QByteArray kTopLevelArray = R"([{"objectClassName": "domain"}])";
const QByteArray kDomainClass = R"({"objectClassName": "domain"})";
const QByteArray kErrorObject = R"({"errorCode": 400, "title": "Bad Request"})";
const QByteArray kClassNameArray = R"({"objectClassName": ["domain"]})";
// Every member but the class and ldhName has a type the reader does not expect, such as a string
// where a list belongs.
const QByteArray kWrongTypes = R"({"objectClassName": "domain", "handle": 7, "status": "active", "events": {"eventAction": "expiration"}, "nameservers": ["ns1"], "entities": "x", "links": 3, "ldhName": "ok.example"})";
const QByteArray kLineBreaks = R"({"objectClassName": "domain", "ldhName": "a\nb\r\nstatus: forged\t end"})";
const QByteArray kEventWithoutAction = R"({"objectClassName": "domain", "events": [{"eventDate": "2020"}, {"eventAction": "last changed"}]})";
const QByteArray kEntityWithoutRoles = R"({"objectClassName": "domain", "entities": [{"handle": "H", "vcardArray": ["vcard"]}, {"vcardArray": 5}]})";
// Five levels, one more than the reader follows, with the handles numbered by depth.
const QByteArray kNestedEntities = R"({"objectClassName": "domain", "entities": [{"handle": "1", "entities": [{"handle": "2", "entities": [{"handle": "3", "entities": [{"handle": "4", "entities": [{"handle": "5"}]}]}]}]}]})";
// The link has no type, and the earlier date comes first.
const QByteArray kTwoExpirations = R"({"objectClassName": "domain", "events": [{"eventAction": "expiration", "eventDate": "2030"}, {"eventAction": "expiration", "eventDate": "2040"}], "links": [{"rel": "related", "href": "https://r.example/domain/x"}]})";
const QByteArray kOnlySelfAndHtmlLinks = R"({"objectClassName": "domain", "links": [{"rel": "self", "href": "https://a.example/"}, {"rel": "related", "href": "https://b.example/", "type": "text/html"}]})";
const QByteArray kNoServices = R"({"publication": "2024-01-01T00:00:00Z"})";
const QByteArray kServicesNotAList = R"({"services": {}})";
const QByteArray kBootstrapArray = R"([["com"], ["https://x/"]])";
// The entries cover an address in upper case without a closing slash, a service with http before
// https, a parent and its longer child, an A-label, and a service with http only.
const QByteArray kDomainBootstrap = R"({"publication": "2024-05-07T18:00:01Z", "services": [ [["com"], ["HTTPS://RDAP.com.example/v1"]], [["org", "net"], ["http://shared.example/", "https://shared.example/"]], [["uk"], ["https://uk.example/"]], [["co.uk"], ["https://co-uk.example/"]], [["xn--p1ai"], ["https://rf.example/"]], [["plain"], ["http://plain.example/"]]]})";
// The 2001:db8:5::/48 entry has only an http address, so lookups inside it fall to the /32 above
// it. The last service mixes a bad prefix with a number to show that bad entries are skipped.
const QByteArray kAddressBootstrap = R"({"services": [ [["41.0.0.0/8"], ["https://afrinic.example/"]], [["198.0.0.0/8", "2600::/12"], ["https://arin.example/"]], [["198.51.100.0/24"], ["https://lab.example/"]], [["2a00::/12"], ["https://ripe.example/"]], [["2001:db8::/32"], ["https://lab.example/v6/"]], [["2001:db8:5::/48"], ["http://plain.example/"]], [["garbage/99", 5], ["https://bad.example/"]]]})";
// The third service has a reversed range and one that ends at 2^32, just beyond an AS number's 32
// bits. Neither may ever lead to its address.
const QByteArray kAsnBootstrap = R"({"publication": "2024-05-07T18:00:01Z", "services": [ [["100-1876"], ["https://arin.example/"]], [["3333"], ["https://ripe.example/"]], [["10-5", "4294967295-4294967296"], ["https://bad.example/"]], [["300000-400000"], ["https://apnic.example/"]]]})";
// Lists "lab" alone, so a lookup of any other TLD shows whether this copy or the shipped one
// answered. The opening 40 bytes also serve as a file cut short.
const QByteArray kNewerLabBootstrap = R"({"publication": "2099-01-01T00:00:00Z", "services": [[["lab"], ["https://rdap.lab.example/"]]]})";
// Differs from the newer copy only in its date, so the date is the one thing that could make the
// program treat the two differently.
const QByteArray kOlderLabBootstrap = R"({"publication": "2001-01-01T00:00:00Z", "services": [[["lab"], ["https://rdap.lab.example/"]]]})";
} // namespace

