// The ICMP helper's readers: the parent's request lines, the raw sockets' datagrams, the rate.
#include "icmp/cxIcmpEchoRequest.h"
#include "icmphelper/cxHelperOutstanding.h"
#include "icmphelper/cxHelperRateLimit.h"
#include "icmphelper/cxHelperReplyReader.h"
#include "icmphelper/cxHelperRequestParser.h"

#include <QtTest>

#include <arpa/inet.h>

#include <cstring>

using exResult = cxHelperRequestParser::exResult;
// Qt Test keeps table cells as QVariant, so the enum has to be a registered metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(exResult)

namespace {
// The pointer borrows the array's buffer and holds only while that array lives unchanged; the
// length has to travel separately.
const std::uint8_t* data(const QByteArray& pxBytes)
{
    return reinterpret_cast<const std::uint8_t*>(pxBytes.constData());
}

// The length is spelled out because the second byte is zero: built from the bare literal, the
// array would end after 0xcb.
const QByteArray kDestination4("\xcb\x00\x71\x09", 4); // 203.0.113.9
const QByteArray kDestination6 = QByteArray::fromHex("20010db8000000000000000000000009");

// An IPv4 header of 20 bytes: TTL, protocol, source 192.0.2.1, destination 203.0.113.9.
QByteArray ipv4Header(int pxTtl, int pxProtocol = 1)
{
    // Fields not set below stay zero, the total length among them, so the byte counts the tests
    // expect follow from the size of the array and not from the header.
    QByteArray header(20, '\0');
    // The high half is version 4, the low half the header length in 32-bit words: 5 * 4 = 20
    // bytes, which is where the ICMP message begins.
    header[0] = 0x45;
    header[8] = char(pxTtl);
    header[9] = char(pxProtocol);
    header[12] = char(192);
    header[14] = 2;
    header[15] = 1;
    // Replacing four bytes by four overwrites them in place; a destination of another length would
    // shift the header's size away from 20.
    header.replace(16, 4, kDestination4);
    return header;
}

// An IPv6 header of 40 bytes with the given next header, destination 2001:db8::9.
QByteArray ipv6Header(int pxNextHeader = 58)
{
    QByteArray header(40, '\0');
    header[0] = 0x60;
    header[6] = char(pxNextHeader);
    // The destination fills bytes 24 to 39, the end of the header; the source before it stays all
    // zero.
    header.replace(24, 16, kDestination6);
    return header;
}

// "SEQUENCE ADDRESS[%SCOPE]@MS" of a request or an answer, as the table tests write them.
struct sxExchange
{
    std::uint16_t mSequence = 0;
    int mFamily = 0;
    std::uint8_t mAddress[16] = {};
    std::uint32_t mScopeId = 0;
    std::uint64_t mAtNs = 0;
};
// For example, "7 fe80::1%2@10" gives sequence 7, family AF_INET6, address fe80::1, scope 2 and
// the time 7'010'000'000 ns.
sxExchange exchange(const QString& pxText)
{
    sxExchange out;
    out.mSequence = std::uint16_t(pxText.section(' ', 0, 0).toUInt());
    const QString where = pxText.section(' ', 1).section('@', 0, 0);
    const QByteArray address = where.section('%', 0, 0).toLatin1();
    // A colon occurs only in IPv6 text, so it decides the family, which in turn tells inet_pton
    // whether to write 4 or 16 bytes; after an IPv4 address the other 12 stay zero.
    out.mFamily = address.contains(':') ? AF_INET6 : AF_INET;
    inet_pton(out.mFamily, address.constData(), out.mAddress);
    // Without a '%' the section is empty and converts to 0, which stands for no known interface.
    out.mScopeId = where.section('%', 1).toUInt();
    // Times count from a base of 7 seconds, so "@0" is not the clock value 0 and can't be mistaken
    // for an unset time.
    out.mAtNs = 7'000'000'000ull + pxText.section('@', 1).toULongLong() * 1'000'000ull;
    return out;
}

// Also serves for error messages: their header is 8 bytes long too, with other fields where an
// echo has its identifier and sequence, so the tables pass 0 for both.
QByteArray icmp(int pxType, int pxCode, quint16 pxId, quint16 pxSeq, int pxPayload = 0)
{
    QByteArray message = cxIcmpEchoRequest::mxBuild(quint8(pxType), pxId, pxSeq, quint16(pxPayload));
    // The code is byte 1 of the message. It is written after the build and nothing is recomputed
    // from it, so the result is input for the readers, not a message to send.
    message[1] = char(pxCode);
    return message;
}
} // namespace

// Qt Test runs each slot ending in _data first and then the slot of the same name once per row, so
// a row's columns must match the QFETCH names and types. The slots build their own parser result,
// request store or limiter, and no state passes between rows. Times are handed in as numbers,
// which lets an hour pass without waiting.
class tst_icmpHelper : public QObject
{
    Q_OBJECT
private slots:
    // Rows that expect a failure carry zeros in the last five columns; requestLine() returns
    // before fetching them.
    void requestLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<exResult>("result");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("hopLimit");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("scope");
        const exResult ok = exResult::Ok, bad = exResult::Malformed, family = exResult::Family,
                       range = exResult::Range;
        QTest::newRow("ipv4") << QByteArray("echo 192.0.2.7 64 1 56") << ok << AF_INET << 64 << 1 << 56 << 0;
        QTest::newRow("ipv6") << QByteArray("echo 2001:db8::7 1 65535 0") << ok << AF_INET6 << 1 << 65535 << 0 << 0;
        QTest::newRow("ipv6 scope") << QByteArray("echo fe80::1%2 255 0 8") << ok << AF_INET6 << 255 << 0 << 8 << 2;
        // An IPv4 packet holds at most 65535 bytes: less 20 for the header and 8 for ICMP, 65507
        // remain for the payload.
        QTest::newRow("largest ipv4 payload") << QByteArray("echo 192.0.2.7 9 1 65507") << ok << AF_INET << 9 << 1 << 65507 << 0;
        QTest::newRow("ipv4 payload over") << QByteArray("echo 192.0.2.7 9 1 65508") << range << 0 << 0 << 0 << 0 << 0;
        // IPv6 doesn't count its own header in the 16-bit length, so only the 8 ICMP bytes come
        // off: 65535 - 8 = 65527. The limit therefore depends on the family, which has to be known
        // before the payload is judged.
        QTest::newRow("largest ipv6 payload") << QByteArray("echo ::1 9 1 65527") << ok << AF_INET6 << 9 << 1 << 65527 << 0;
        QTest::newRow("ipv6 payload over") << QByteArray("echo ::1 9 1 65528") << range << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("hop limit 0") << QByteArray("echo 192.0.2.7 0 1 1") << range << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("hop limit 256") << QByteArray("echo 192.0.2.7 256 1 1") << range << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("sequence 65536") << QByteArray("echo 192.0.2.7 1 65536 1") << range << 0 << 0 << 0 << 0 << 0;
        // The value would be 1 and in range; it is the sixth digit that makes the field malformed,
        // where 65536 with five digits is a range error.
        QTest::newRow("six digits") << QByteArray("echo 192.0.2.7 1 000001 1") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("sign") << QByteArray("echo 192.0.2.7 +1 1 1") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("other verb") << QByteArray("timestamp 192.0.2.7 64 1 0") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("raw bytes asked for") << QByteArray("send 192.0.2.7 64 1 0 0d000000") << bad << 0 << 0 << 0 << 0 << 0;
        // One field too many: a request can't choose the ICMP identifier.
        QTest::newRow("identifier asked for") << QByteArray("echo 192.0.2.7 64 4660 1 0") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("missing field") << QByteArray("echo 192.0.2.7 64 1") << bad << 0 << 0 << 0 << 0 << 0;
        // Exactly one blank separates fields, so a second one makes an empty field instead of
        // being skipped.
        QTest::newRow("two blanks") << QByteArray("echo  192.0.2.7 64 1 0") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("trailing blank") << QByteArray("echo 192.0.2.7 64 1 0 ") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("carriage return") << QByteArray("echo 192.0.2.7 64 1 0\r") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << QByteArray("") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("host name") << QByteArray("echo localhost 64 1 0") << family << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("ipv4 shorthand") << QByteArray("echo 127.1 64 1 0") << family << 0 << 0 << 0 << 0 << 0;
        // A scope is a nonzero interface number, and only for IPv6: a name, 0 and a scope behind
        // an IPv4 address all give Family.
        QTest::newRow("scope by name") << QByteArray("echo fe80::1%lo 64 1 0") << family << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("scope 0") << QByteArray("echo fe80::1%0 64 1 0") << family << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("ipv4 with scope") << QByteArray("echo 192.0.2.7%2 64 1 0") << family << 0 << 0 << 0 << 0 << 0;
        // The result is Malformed and not Family: the length of the address field is refused
        // before its content is judged.
        QTest::newRow("over long") << QByteArray("echo " + QByteArray(100, '1') + " 64 1 0") << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("nul after the address") << QByteArray("echo 192.0.2.7\0 64 1 0", 22) << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("nul inside the address") << QByteArray("echo 192.0.2\0.7 64 1 0", 22) << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("nul after an ipv6 scope") << QByteArray("echo fe80::1%2\0 64 1 0", 22) << bad << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("nul ending the line") << QByteArray("echo 192.0.2.7 64 1 0\0", 22) << bad << 0 << 0 << 0 << 0 << 0;
    }
    void requestLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(exResult, result);
        sxHelperRequest request;
        // The size goes along with the pointer, since a line may contain NUL bytes and its end
        // can't be found by searching for one.
        QCOMPARE(cxHelperRequestParser::mxParse(line.constData(), std::size_t(line.size()), request), result);
        if (result != exResult::Ok)
            return;
        QFETCH(int, family);
        QFETCH(int, hopLimit);
        QFETCH(int, sequence);
        QFETCH(int, payload);
        QFETCH(int, scope);
        QCOMPARE(request.mFamily, family);
        QCOMPARE(int(request.mHopLimit), hopLimit);
        QCOMPARE(int(request.mSequence), sequence);
        QCOMPARE(int(request.mPayloadBytes), payload);
        QCOMPARE(int(request.mScopeId), scope);
        // The expected address is taken from the line itself, the second field without its scope,
        // so the table needs no column for it.
        const QByteArray address = line.split(' ').at(1).split('%').at(0);
        char expected[16] = {};
        QCOMPARE(inet_pton(family, address.constData(), expected), 1);
        // The parser fills a different member for each family; comparing the wrong one would test
        // untouched bytes.
        const void* parsed = family == AF_INET ? static_cast<const void*>(&request.mAddress4)
                                               : static_cast<const void*>(&request.mAddress6);
        QVERIFY(std::memcmp(parsed, expected, family == AF_INET ? 4 : 16) == 0);
    }

    // Only answers to echo requests pass; pxType -1: nothing passes.
    void datagram_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("ttl");
        // 20 + 8 = 28 bytes, and 40 + 8 = 48 for IPv6: the payload sizes the error rows below
        // expect.
        const QByteArray quoted4 = ipv4Header(1) + icmp(8, 0, 77, 5);
        const QByteArray quoted6 = ipv6Header() + icmp(128, 0, 77, 5);
        QTest::newRow("v4 echo reply") << false << ipv4Header(61) + icmp(0, 0, 77, 5, 56) << 0 << 0 << 77 << 5 << 56 << 61;
        // The TTL expected is 63 from the outer header, not the 1 in the quoted one; identifier 77
        // and sequence 5 come from the quoted request, as the error's own are 0.
        QTest::newRow("v4 time exceeded") << false << ipv4Header(63) + icmp(11, 0, 0, 0) + quoted4 << 11 << 0 << 77 << 5 << 28 << 63;
        QTest::newRow("v4 unreachable") << false << ipv4Header(62) + icmp(3, 1, 0, 0) + quoted4 << 3 << 1 << 77 << 5 << 28 << 62;
        QTest::newRow("v4 echo request") << false << ipv4Header(64) + icmp(8, 0, 77, 5) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v4 timestamp reply") << false << ipv4Header(64) + icmp(14, 0, 77, 5, 12) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v4 error quoting a timestamp") << false << ipv4Header(63) + icmp(11, 0, 0, 0) + ipv4Header(1) + icmp(13, 0, 77, 5) << -1 << 0 << 0 << 0 << 0 << 0;
        // The quoted bytes after the header look like an echo request, but protocol 17 says UDP,
        // so the protocol has to be checked before they are read as ICMP.
        QTest::newRow("v4 error quoting UDP") << false << ipv4Header(63) + icmp(3, 3, 0, 0) + ipv4Header(1, 17) + icmp(8, 0, 77, 5) << -1 << 0 << 0 << 0 << 0 << 0;
        // 27 bytes are one short of the quoted header and the 8 bytes of the echo header, so the
        // sequence would be incomplete.
        QTest::newRow("v4 error cut short") << false << ipv4Header(63) + icmp(11, 0, 0, 0) + quoted4.left(27) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v4 header only") << false << ipv4Header(63) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v6 echo reply") << true << icmp(129, 0, 77, 5, 3) << 129 << 0 << 77 << 5 << 3 << 0;
        // Type numbers differ by family: 3 is time exceeded here but unreachable in IPv4, hence
        // two readers.
        QTest::newRow("v6 time exceeded") << true << icmp(3, 0, 0, 0) + quoted6 << 3 << 0 << 77 << 5 << 48 << 0;
        QTest::newRow("v6 unreachable") << true << icmp(1, 4, 0, 0) + quoted6 << 1 << 4 << 77 << 5 << 48 << 0;
        QTest::newRow("v6 echo request") << true << icmp(128, 0, 77, 5) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v6 error quoting UDP") << true << icmp(1, 4, 0, 0) + ipv6Header(17) + icmp(128, 0, 77, 5) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v6 error cut short") << true << icmp(3, 0, 0, 0) + quoted6.left(47) << -1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("v6 neighbour solicitation") << true << icmp(135, 0, 77, 5, 16) << -1 << 0 << 0 << 0 << 0 << 0;
    }
    void datagram()
    {
        QFETCH(bool, ipv6);
        QFETCH(QByteArray, datagram);
        QFETCH(int, type);
        const std::size_t length = std::size_t(datagram.size());
        const std::optional<sxHelperReply> reply =
                ipv6 ? cxHelperReplyReader::mxReadIpv6(data(datagram), length)
                     : cxHelperReplyReader::mxReadIpv4(data(datagram), length);
        // Type -1 stands for an empty optional; the remaining columns are fetched only when there
        // is a reply.
        QCOMPARE(reply.has_value(), type >= 0);
        if (!reply)
            return;
        QFETCH(int, code);
        QFETCH(int, identifier);
        QFETCH(int, sequence);
        QFETCH(int, bytes);
        QFETCH(int, ttl);
        QCOMPARE(int(reply->mType), type);
        QCOMPARE(int(reply->mCode), code);
        QCOMPARE(int(reply->mIdentifier), identifier);
        QCOMPARE(int(reply->mSequence), sequence);
        QCOMPARE(int(reply->mBytes), bytes);
        QCOMPARE(int(reply->mHopLimit), ttl);
        if (!ipv6)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply->mSource), 4), QByteArray("\xc0\x00\x02\x01", 4));
        // An error tells where the request it quotes went; an echo reply comes from there.
        const bool echoReply = type == 0 || type == 129;
        QCOMPARE(reply->mQuoted, !echoReply);
        if (!echoReply)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply->mQuotedDestination), ipv6 ? 16 : 4),
                     ipv6 ? kDestination6 : kDestination4);
    }

    // An answer passes when it matches a request still waiting, once. Requests and answers as
    // "SEQUENCE ADDRESS[%SCOPE]@MS"; an answer's scope is where it came from (none: not known).
    void outstandingRequests_data()
    {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("passes");
        const QString expiry = QString::number(cxHelperOutstanding::ExpiryNs / 1'000'000);
        // One millisecond more than the expiry, the smallest step the text form can express; an
        // answer exactly at the expiry still passes.
        const QString pastExpiry = QString::number(cxHelperOutstanding::ExpiryNs / 1'000'000 + 1);
        QTest::newRow("v4 answer passes once") << QStringList{"7 192.0.2.7@0"} << QStringList{"7 192.0.2.7@10", "7 192.0.2.7@11"} << "yn";
        QTest::newRow("v6 answer passes once") << QStringList{"7 2001:db8::7@0"} << QStringList{"7 2001:db8::7@10", "7 2001:db8::7@11"} << "yn";
        QTest::newRow("sequence never sent") << QStringList{"7 192.0.2.7@0"} << QStringList{"8 192.0.2.7@10", "7 192.0.2.7@10"} << "ny";
        // Sequence 0 from an all-zero address is what an unused, zeroed entry would look like, so
        // such an entry must not count as a waiting request.
        QTest::newRow("nothing sent") << QStringList{} << QStringList{"0 0.0.0.0@10", "0 ::@10"} << "nn";
        QTest::newRow("other destination") << QStringList{"7 192.0.2.7@0"} << QStringList{"7 192.0.2.8@10", "7 192.0.2.7@10"} << "ny";
        QTest::newRow("v6 other destination") << QStringList{"7 2001:db8::7@0"} << QStringList{"7 2001:db8::8@10", "7 2001:db8::7@10"} << "ny";
        QTest::newRow("other family, same first bytes") << QStringList{"7 2001:db8::@0"} << QStringList{"7 32.1.13.184@10"} << "n";
        QTest::newRow("link-local from its interface") << QStringList{"7 fe80::1%2@0"} << QStringList{"7 fe80::1%2@10"} << "y";
        QTest::newRow("link-local from another interface") << QStringList{"7 fe80::1%2@0"} << QStringList{"7 fe80::1%3@10", "7 fe80::1%2@10"} << "ny";
        // An answer without a scope matches a request with one; a scope that is known must be
        // equal, as the row before shows.
        QTest::newRow("error quoting a link-local request") << QStringList{"7 fe80::1%2@0"} << QStringList{"7 fe80::1@10"} << "y";
        QTest::newRow("answer at the expiry") << QStringList{"7 192.0.2.7@0"} << QStringList{"7 192.0.2.7@" + expiry} << "y";
        QTest::newRow("answer past the expiry") << QStringList{"7 192.0.2.7@0"} << QStringList{"7 192.0.2.7@" + pastExpiry} << "n";
        // The second request restarts the wait at the expiry time, so an answer 1 ms later is only
        // 1 ms old.
        QTest::newRow("a request sent again waits anew") << QStringList{"7 192.0.2.7@0", "7 192.0.2.7@" + expiry} << QStringList{"7 192.0.2.7@" + pastExpiry} << "y";
        // Both requests use sequence 7, and one sequence holds one request: the answer from .7 is
        // refused once .8 has taken its place.
        QTest::newRow("a newer request replaces the older") << QStringList{"7 192.0.2.7@0", "7 192.0.2.8@5"} << QStringList{"7 192.0.2.7@10", "7 192.0.2.8@10"} << "ny";
        QTest::newRow("sequences wait apart") << QStringList{"0 192.0.2.7@0", "65535 2001:db8::7@0"} << QStringList{"65535 2001:db8::7@10", "0 192.0.2.7@10"} << "yy";
    }
    void outstandingRequests()
    {
        QFETCH(QStringList, requests);
        QFETCH(QStringList, answers);
        QFETCH(QString, passes);
        cxHelperOutstanding outstanding;
        // The requests are all added before the first answer is taken, so a row can't show an
        // answer arriving between two sends.
        for (const QString& text : requests) {
            const sxExchange request = exchange(text);
            outstanding.mxAdd(request.mSequence, request.mFamily, request.mAddress, request.mScopeId, request.mAtNs);
        }
        QString got;
        for (const QString& text : answers) {
            const sxExchange answer = exchange(text);
            // mxTake both decides and uses up the request on a match, so the order of the answers
            // matters.
            got += outstanding.mxTake(answer.mSequence, answer.mFamily, answer.mAddress, answer.mScopeId, answer.mAtNs) ? 'y' : 'n';
        }
        QCOMPARE(got, passes);
    }

    void rateLimitRefillsOverTime()
    {
        cxHelperRateLimit limit;
        const std::uint64_t start = 5'000'000'000;
        // A new limiter starts full: Burst sends pass at one and the same instant. They are 8
        // bytes, an ICMP header without payload, so that the count runs out and not the bytes.
        for (std::uint32_t i = 0; i < cxHelperRateLimit::Burst; ++i)
            QVERIFY(limit.mxTake(start, 8));
        QVERIFY(!limit.mxTake(start, 8));
        // A thousandth of a second later, Rate / 1000 sends more, and no more than that.
        const std::uint64_t later = start + 1'000'000;
        for (std::uint32_t i = 0; i < cxHelperRateLimit::Rate / 1000; ++i)
            QVERIFY(limit.mxTake(later, 8));
        QVERIFY(!limit.mxTake(later, 8));
        // A long pause refills the bucket to its burst, not beyond.
        const std::uint64_t muchLater = later + 3600'000'000'000ull;
        for (std::uint32_t i = 0; i < cxHelperRateLimit::Burst; ++i)
            QVERIFY(limit.mxTake(muchLater, 8));
        QVERIFY(!limit.mxTake(muchLater, 8));
    }

    // Steps "MS:BYTES" (a send of BYTES at MS milliseconds) and whether each passes.
    void rateLimitCountsBytes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("passes");
        const QString largest = QString::number(8 + cxHelperRequestParser::MaxPayload6);
        // The division rounds down to the number of whole messages that fit. The loop below runs
        // to fit inclusive, adding one more message, the one that must be refused.
        const int fit = int(cxHelperRateLimit::ByteBurst / (8 + cxHelperRequestParser::MaxPayload6));
        QStringList burst;
        for (int i = 0; i <= fit; ++i)
            burst << "0:" + largest;
        QTest::newRow("largest messages stop at the byte burst")
            << burst << QString(fit, 'y') + "n";
        // One send's worth of bytes and one send left: a message refused for its bytes leaves
        // the send to the next message that fits.
        QStringList lastSend{"0:" + QString::number(cxHelperRateLimit::ByteBurst - 8 * (cxHelperRateLimit::Burst - 1))};
        for (std::uint32_t i = 0; i < cxHelperRateLimit::Burst - 2; ++i)
            lastSend << "0:8";
        QTest::newRow("a refused message takes no send")
            << (lastSend + QStringList{"0:9", "0:8", "0:8"})
            << QString(int(cxHelperRateLimit::Burst) - 1, 'y') + "nyn";
        // One millisecond brings back ByteRate / 1000 bytes. A message one byte larger is refused
        // and takes nothing, so the exact amount still passes at the same instant.
        QTest::newRow("bytes refill at the byte rate")
            << QStringList{"0:" + QString::number(cxHelperRateLimit::ByteBurst), "0:8",
                           "1:" + QString::number(cxHelperRateLimit::ByteRate / 1000 + 1),
                           "1:" + QString::number(cxHelperRateLimit::ByteRate / 1000)}
            << "ynny";
        QTest::newRow("a long pause refills to the burst, not beyond")
            << QStringList{"0:" + QString::number(cxHelperRateLimit::ByteBurst),
                           "3600000:" + QString::number(cxHelperRateLimit::ByteBurst), "3600000:8"}
            << "yyn";
        // Waiting can't help a message larger than the full bucket; the 8 bytes after it show that
        // its refusal left the bucket as it was.
        QTest::newRow("more than the burst never passes")
            << QStringList{"0:" + QString::number(cxHelperRateLimit::ByteBurst + 1), "0:8"} << "ny";
    }
    void rateLimitCountsBytes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, passes);
        cxHelperRateLimit limit;
        QString got;
        for (const QString& step : steps) {
            // Steps count from a base of 5 seconds: "1:8" is a send at 5'001'000'000 ns. Within a
            // row the times never go back.
            const std::uint64_t at = 5'000'000'000ull + step.section(':', 0, 0).toULongLong() * 1'000'000ull;
            got += limit.mxTake(at, step.section(':', 1).toUInt()) ? 'y' : 'n';
        }
        QCOMPARE(got, passes);
    }
};

// The readers need neither an application object nor an event loop, so the main function creates
// none.
QTEST_APPLESS_MAIN(tst_icmpHelper)
#include "tst_icmpHelper.moc"
