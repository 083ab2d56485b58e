/*
 * Checks the ICMP layer without a socket: checksum, request builder, sequence numbers, IPv4 header
 * length and the three datagram readers. Small helpers put datagrams together in memory; the ICMP
 * part comes from cxIcmpEchoRequest::mxBuild itself, so the reader tests lean on the layout that
 * echoRequestLayout pins down byte by byte. Qt Test runs a slot once for each row its _data slot
 * adds. Rows that must be refused mostly differ from a good datagram in one byte or in length, so
 * that one rule at a time decides.
 */
#include "icmp/cxIcmpChecksum.h"
#include "icmp/cxIcmpDatagramParser.h"
#include "icmp/cxIcmpEchoRequest.h"
#include "icmp/cxSequenceMap.h"
#include "packets/cxIpv4Header.h"

#include <QtTest>

namespace {
// Takes ints, because a literal such as 0xf2 would be a narrowing error in a list of signed chars.
QByteArray bytes(std::initializer_list<int> pxValues)
{
    QByteArray out;
    for (int v : pxValues)
        out.append(char(v));
    return out;
}

// Borrows the array's buffer: the pointer holds only while that array lives unchanged, so callers
// pass a named array, not a temporary kept past the call.
const quint8* data(const QByteArray& pxBytes)
{
    return reinterpret_cast<const quint8*>(pxBytes.constData());
}

// A minimal IPv4 header: version 4, the given header length, TTL, protocol ICMP, source.
QByteArray ipv4Header(int pxHeaderLength, int pxTtl, std::initializer_list<int> pxSource)
{
    // Whatever is not set below stays zero, the total length and header checksum included. Rows
    // built on this still have to parse, so the readers must go by the size they are handed and
    // not by the length field.
    QByteArray header(pxHeaderLength, '\0');
    // The low nibble counts 32-bit words: 20 bytes give 5 and 0x45, 60 give 15 and 0x4f. The
    // length has to be a multiple of 4 and at most 60; 64 would carry into the version nibble and
    // give 0x50.
    header[0] = char(0x40 | (pxHeaderLength / 4));
    header[8] = char(pxTtl);
    header[9] = 1;
    // The source address fills bytes 12 to 15; the destination behind it stays zero.
    int i = 12;
    for (int v : pxSource)
        header[i++] = char(v);
    return header;
}

// Serves for other types as well, since they share the 8-byte header. With identifier and sequence
// 0 it makes the front of an error message, to which a row then appends the quoted packet.
QByteArray echo(int pxType, quint16 pxId, quint16 pxSeq, int pxPayload = 0)
{
    return cxIcmpEchoRequest::mxBuild(quint8(pxType), pxId, pxSeq, quint16(pxPayload));
}
}

class tst_icmp_packets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected value is the complement of the folded sum, as a number with the first byte of
    // each pair high.
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("expected");
        // The worked example of RFC 1071: 0001 f203 f4f5 f6f7 sums to ddf2 (folded).
        QTest::newRow("rfc1071") << bytes({0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7})
                                 << (~0xddf2 & 0xffff);
        // A last odd byte is padded with a zero on its right: 12 counts as 1200, and the result is
        // edff. Padding on the left would give ffed.
        QTest::newRow("odd byte is high") << bytes({0x12}) << (~0x1200 & 0xffff);
        // 0001 + 0200 = 0201, complement fdfe.
        QTest::newRow("odd tail") << bytes({0x00, 0x01, 0x02}) << (~0x0201 & 0xffff);
        // ffff + ffff + 0001 = 1ffff; the first fold gives 10000, only the second gives 0001.
        QTest::newRow("carry folds twice") << bytes({0xff, 0xff, 0xff, 0xff, 0x00, 0x01})
                                           << 0xfffe;
        // No bytes sum to 0, whose complement is ffff.
        QTest::newRow("empty") << QByteArray() << 0xffff;
    }
    void checksum()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, expected);
        // Both sides are brought to int, as QCOMPARE wants one type for the two.
        QCOMPARE(int(cxIcmpChecksum::mxCompute(data(input), std::size_t(input.size()))), expected);
    }

    void echoRequestLayout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("payload");
        QTest::newRow("ipv4, 32 bytes") << 8 << 32;
        QTest::newRow("ipv6, 1 byte") << 128 << 1;
        QTest::newRow("no payload") << 8 << 0;
    }
    void echoRequestLayout()
    {
        QFETCH(int, type);
        QFETCH(int, payload);
        // Four different bytes in identifier and sequence, so that a swap of bytes or of the two
        // fields shows.
        const QByteArray request = echo(type, 0xabcd, 0x1234, payload);
        QCOMPARE(request.size(), 8 + payload);
        QCOMPARE(quint8(request[0]), quint8(type));
        QCOMPARE(quint8(request[1]), quint8(0));
        // Both numbers are in network byte order, the identifier at offset 4 and the sequence at
        // offset 6.
        QCOMPARE(request.mid(4, 4), bytes({0xab, 0xcd, 0x12, 0x34}));
        QCOMPARE(request.mid(8), QByteArray(payload, ' '));
        // A message that carries its own checksum sums to zero.
        QCOMPARE(int(cxIcmpChecksum::mxCompute(data(request), std::size_t(request.size()))), 0);
    }

    void oneBytePayloadIsTheHighByteOfTheLastWord()
    {
        const QByteArray request = echo(8, 1, 1, 1);
        // 0800 0000(checksum) 0001 0001 2000
        const quint32 sum = 0x0800 + 0x0001 + 0x0001 + 0x2000;
        // The sum is 2802, which needs no fold, and its complement d7fd. Were the payload byte
        // taken as the low one, the sum would be 0822.
        QCOMPARE(quint16((quint8(request[2]) << 8) | quint8(request[3])), quint16(~sum));
    }

    // The numbers run from 0 to 65499. A new map starts at 1, so 0 first turns up after a wrap.
    void sequenceWrapsAfter65499()
    {
        cxSequenceMap map;
        QCOMPARE(map.mxNextSequence(), quint16(1));
        // Set by hand to stand just before the end of the range; the next number is one above
        // mCounter. Nothing is inserted, so no number is passed over.
        map.mCounter = 65498;
        QCOMPARE(map.mxNextSequence(), quint16(65499));
        QCOMPARE(map.mxNextSequence(), quint16(0));
        QCOMPARE(map.mxNextSequence(), quint16(1));
    }

    void sequenceMapCreditsTheSenderOnce()
    {
        cxSequenceMap map;
        auto first = QSharedPointer<sxPingStruct>::create();
        auto second = QSharedPointer<sxPingStruct>::create();
        // Record first waits under two numbers, 1 and 3, and second under 2.
        map.mxInsert(1, first);
        map.mxInsert(2, second);
        map.mxInsert(3, first);
        QCOMPARE(map.mxTake(2), second);
        QVERIFY(map.mxTake(2).isNull()); // the second copy of a reply finds nothing
        // With true a single entry of the record goes, so exactly one of 1 and 3 may still be
        // found. The next test shows that it is the lowest.
        map.mxRemove(first.data(), true);
        QVERIFY(map.mxTake(1).isNull() != map.mxTake(3).isNull());
        map.mxInsert(4, second);
        // This drops the last strong reference. The map does not keep a record alive, so entry 4
        // now leads nowhere.
        second.reset();
        QVERIFY(map.mxTake(4).isNull()); // a record that has gone is never handed out
    }

    // After a wrap a number that still waits for its answer is passed over, one whose record
    // has gone is not; a number handed to another record leaves the first one's entries, and a
    // record's removal takes its lowest number or all of its own and nothing else.
    void sequenceMapPassesOverNumbersInUse()
    {
        cxSequenceMap map;
        auto waiting = QSharedPointer<sxPingStruct>::create();
        auto gone = QSharedPointer<sxPingStruct>::create();
        auto other = QSharedPointer<sxPingStruct>::create();
        map.mxInsert(map.mxNextSequence(), waiting); // 1
        map.mxInsert(map.mxNextSequence(), gone);    // 2
        map.mxInsert(map.mxNextSequence(), waiting); // 3
        gone.reset();
        // Back to the end of the range with 1 and 3 held by a live record, and 2 by one that has
        // gone.
        map.mCounter = 65499;
        QCOMPARE(map.mxNextSequence(), quint16(0));
        // 1 is passed over because waiting still holds it; 2 is free again because its record no
        // longer exists.
        QCOMPARE(map.mxNextSequence(), quint16(2));
        map.mxInsert(2, other);
        // 2 now belongs to other and 3 to waiting, so the search goes on to 4.
        QCOMPARE(map.mxNextSequence(), quint16(4));
        map.mxInsert(3, other); // the number of a request given up on, taken again
        // With 3 handed to other, waiting is left with 1 and 5.
        map.mxInsert(5, waiting);
        // Takes 1, the lowest, and leaves 5 for the call with false, which clears all that the
        // record has left.
        map.mxRemove(waiting.data(), true);
        QVERIFY(map.mxTake(1).isNull());
        map.mxRemove(waiting.data(), false);
        QVERIFY(map.mxTake(5).isNull());
        QCOMPARE(map.mxTake(2), other);
        // waiting once held 3, yet its removal must not touch the entry now that it is another
        // record's.
        QCOMPARE(map.mxTake(3), other);
    }

    // The header reader that the engine and the ICMP helper share, at its bounds.
    void ipv4HeaderLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        // 60 bytes is the most a 4-bit count of words can express.
        const QByteArray longest = ipv4Header(60, 64, {127, 0, 0, 1});
        QTest::newRow("without options")
            << ipv4Header(20, 64, {127, 0, 0, 1}) + echo(0, 1, 1) << 20;
        // A header that ends exactly where the data ends is complete; one byte less, in the next
        // row, gives 0, the answer for no usable header.
        QTest::newRow("longest, nothing after it") << longest << 60;
        QTest::newRow("longest, one byte short") << longest.left(59) << 0;
        QTest::newRow("19 bytes") << ipv4Header(20, 64, {127, 0, 0, 1}).left(19) << 0;
        // 0x65 keeps the length nibble at 5, so the version alone is wrong.
        QTest::newRow("version 6") << QByteArray(1, char(0x65)) + longest.mid(1) << 0;
        // 0x44 means 4 words, 16 bytes, which is under the 20 of the smallest header although
        // plenty of data follows.
        QTest::newRow("header length 16") << QByteArray(1, char(0x44)) + longest.mid(1) << 0;
    }
    void ipv4HeaderLength()
    {
        // The fetched variable hides the helper bytes() inside this slot.
        QFETCH(QByteArray, bytes);
        QTEST(int(cxIpv4Header::mxLength(data(bytes), std::size_t(bytes.size()))), "length");
    }

    void parseIpv4_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("ttl");
        QTest::addColumn<QString>("source");

        const QByteArray reply = ipv4Header(20, 61, {10, 0, 3, 2}) + echo(0, 0x1001, 7, 32);
        QTest::newRow("echo reply") << reply << true << 0 << 0x1001 << 7 << 32 << 61
                                    << "10.0.3.2";
        QTest::newRow("source with three-digit and zero digits")
            << ipv4Header(20, 255, {203, 100, 10, 0}) + echo(0, 1, 2, 0) << true << 0 << 1 << 2
            << 0 << 255 << "203.100.10.0";
        QTest::newRow("header with options")
            << ipv4Header(28, 64, {127, 0, 0, 1}) + echo(0, 5, 9, 4) << true << 0 << 5 << 9 << 4
            << 64 << "127.0.0.1";
        // A router quotes the packet it dropped: here a 20-byte IP header and the 8 bytes of the
        // echo request, 28 in all.
        const QByteArray quoted = ipv4Header(20, 1, {10, 0, 1, 9}) + echo(8, 0x2002, 300, 0);
        // Identifier and sequence come from the quoted request, TTL and source from the outer
        // header. The payload is what follows the outer ICMP header, so the 28 bytes of the quote.
        QTest::newRow("time exceeded quotes our request")
            << ipv4Header(20, 64, {10, 0, 1, 1}) + echo(11, 0, 0) + quoted << true << 11
            << 0x2002 << 300 << 28 << 64 << "10.0.1.1";
        // The inner header's own length has to be used. With a fixed 20 the identifier would be
        // read from the request's type and code, as 0x0800 and not 0x2002. The payload is 24 + 8 =
        // 32.
        QTest::newRow("unreachable, inner header with options")
            << ipv4Header(20, 63, {10, 0, 2, 1}) + echo(3, 0, 0)
                   + ipv4Header(24, 1, {10, 0, 1, 9}) + echo(8, 0x2002, 301, 0)
            << true << 3 << 0x2002 << 301 << 32 << 63 << "10.0.2.1";
        // The reader does not filter by type; telling a request from its reply is left to whoever
        // reads mType.
        QTest::newRow("own echo request is parsed as type 8")
            << ipv4Header(20, 64, {127, 0, 0, 1}) + echo(8, 3, 4, 0) << true << 8 << 3 << 4 << 0
            << 64 << "127.0.0.1";
        // In refused rows the columns after false are fillers: the test returns before it compares
        // them, but a row needs a value for each column.
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << 0 << 0 << "";
        QTest::newRow("ip header only") << ipv4Header(20, 64, {1, 2, 3, 4}) << false << 0 << 0
                                        << 0 << 0 << 0 << "";
        // 27 bytes is one short of the 20 + 8 that the two headers take.
        QTest::newRow("icmp header cut") << reply.left(27) << false << 0 << 0 << 0 << 0 << 0
                                         << "";
        QTest::newRow("version 6 nibble") << QByteArray(1, char(0x65)) + reply.mid(1) << false
                                          << 0 << 0 << 0 << 0 << 0 << "";
        QTest::newRow("header length below 20") << QByteArray(1, char(0x44)) + reply.mid(1)
                                                << false << 0 << 0 << 0 << 0 << 0 << "";
        // 0x4f claims a 60-byte header, but only 31 bytes are there.
        QTest::newRow("header length past the end")
            << QByteArray(1, char(0x4f)) + reply.mid(1, 30) << false << 0 << 0 << 0 << 0 << 0
            << "";
        QTest::newRow("time exceeded, quote cut")
            << ipv4Header(20, 64, {10, 0, 1, 1}) + echo(11, 0, 0) + quoted.left(27) << false << 0
            << 0 << 0 << 0 << 0 << "";
        // Long enough for a header and an echo, so it is the quote's version nibble, 6, that has
        // it refused.
        QTest::newRow("time exceeded, quote not ipv4")
            << ipv4Header(20, 64, {10, 0, 1, 1}) + echo(11, 0, 0) + QByteArray(28, '\x60')
            << false << 0 << 0 << 0 << 0 << 0 << "";
    }
    void parseIpv4()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, valid);
        const auto reply =
            cxIcmpDatagramParser::mxParseIpv4(data(datagram), std::size_t(datagram.size()));
        QCOMPARE(reply.has_value(), valid);
        // Must come before the field checks, which would otherwise read an empty optional.
        if (!valid)
            return;
        QTEST(int(reply->mType), "type");
        QTEST(int(reply->mIdentifier), "identifier");
        QTEST(int(reply->mSequence), "sequence");
        QTEST(int(reply->mBytes), "payload");
        QTEST(int(reply->mTtl), "ttl");
        QTEST(reply->mSourceIp, "source");
    }

    void parseIpv6_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("payload");

        const QByteArray quoted = QByteArray(40, '\x60') + echo(128, 0x3003, 77, 32);
        // The data starts at the ICMPv6 header, with no IPv6 header before it. Types come out as
        // their ICMPv4 counterparts, here 129 as 0.
        QTest::newRow("echo reply") << echo(129, 0x3003, 76, 32) << true << 0 << 0x3003 << 76
                                    << 32;
        // Type 3 becomes 11, and the payload is the whole quote: 40 + 8 + 32 = 80.
        QTest::newRow("time exceeded") << echo(3, 0, 0) + quoted << true << 11 << 0x3003 << 77
                                       << 80;
        QTest::newRow("unreachable") << echo(1, 0, 0) + quoted << true << 3 << 0x3003 << 77
                                     << 80;
        QTest::newRow("echo request") << echo(128, 1, 2) << true << 8 << 1 << 2 << 0;
        // Identifier and sequence come from the message's own header here; unlike types 1 and 3,
        // it is accepted without a quote.
        QTest::newRow("parameter problem") << echo(4, 1, 2) << true << 12 << 1 << 2 << 0;
        QTest::newRow("redirect") << echo(137, 1, 2) << true << 5 << 1 << 2 << 0;
        QTest::newRow("unknown type stays") << echo(200, 1, 2) << true << 200 << 1 << 2 << 0;
        QTest::newRow("seven bytes") << echo(129, 1, 2).left(7) << false << 0 << 0 << 0 << 0;
        // 47 bytes hold the quoted IPv6 header and 7 of the 8 bytes of the echo header.
        QTest::newRow("time exceeded, quote cut") << echo(3, 0, 0) + quoted.left(47) << false
                                                  << 0 << 0 << 0 << 0;
    }
    void parseIpv6()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, valid);
        const auto reply =
            cxIcmpDatagramParser::mxParseIpv6(data(datagram), std::size_t(datagram.size()));
        QCOMPARE(reply.has_value(), valid);
        if (!valid)
            return;
        QTEST(int(reply->mType), "type");
        QTEST(int(reply->mIdentifier), "identifier");
        QTEST(int(reply->mSequence), "sequence");
        QTEST(int(reply->mBytes), "payload");
        // Without an IP header there is no TTL or source to read, so both stay at their empty
        // values.
        QCOMPARE(int(reply->mTtl), 0);
        QVERIFY(reply->mSourceIp.isEmpty());
    }

    // What an ICMP datagram socket delivers: the message alone, its identifier the kernel's.
    void parseIcmpv4Message()
    {
        const QByteArray reply = echo(0, 0x0402, 9, 32);
        const auto parsed =
            cxIcmpDatagramParser::mxParseIcmpv4Message(data(reply), std::size_t(reply.size()));
        QVERIFY(parsed.has_value());
        QCOMPARE(int(parsed->mType), 0);
        QCOMPARE(int(parsed->mIdentifier), 0x0402);
        QCOMPARE(int(parsed->mSequence), 9);
        QCOMPARE(int(parsed->mBytes), 32);
        // The whole message lies behind the pointer, so the size argument alone must cause the
        // refusal.
        QVERIFY(!cxIcmpDatagramParser::mxParseIcmpv4Message(data(reply), 7).has_value());
    }

    // Every prefix of a datagram is refused until it holds all the reader needs, then read as
    // what it holds: never a field from past its end. The reader gets an exact-size heap copy,
    // so that a sanitizer or valgrind sees any reading past it, too.
    void everyPrefixIsSafe_data()
    {
        QTest::addColumn<int>("reader");       // 4: IPv4 with its header, 6: ICMPv6, 0: ICMPv4 alone
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("shortest");     // the first prefix length that is read
        QTest::addColumn<int>("headers");      // bytes before the payload that mBytes counts
        QTest::newRow("ipv4 echo reply") << 4 << ipv4Header(20, 64, {10, 0, 3, 2}) + echo(0, 1, 2, 16)
                                         << 28 << 28;
        // 20 + 8 outer bytes, then the longest inner header, 60, and 8 bytes of echo make 96. The
        // payload is counted from byte 28, so the first accepted prefix reports 68.
        QTest::newRow("ipv4 time exceeded, quote with options")
            << 4 << ipv4Header(20, 64, {10, 0, 1, 1}) + echo(11, 0, 0)
                        + ipv4Header(60, 1, {10, 0, 1, 9}) + echo(8, 1, 2, 0)
            << 96 << 28;
        // 8 + 40 + 8 = 56 bytes are needed, of which the last 48 count as payload.
        QTest::newRow("ipv6 time exceeded") << 6 << echo(3, 0, 0) + QByteArray(40, '\x60') + echo(128, 1, 2, 0)
                                            << 56 << 8;
        QTest::newRow("icmpv4 message") << 0 << echo(0, 1, 2, 16) << 8 << 8;
    }
    void everyPrefixIsSafe()
    {
        QFETCH(int, reader);
        QFETCH(QByteArray, datagram);
        QFETCH(int, shortest);
        QFETCH(int, headers);
        // Runs from the empty prefix, where the vector's pointer may be null, up to and including
        // the full datagram.
        for (int n = 0; n <= datagram.size(); ++n) {
            const std::vector<quint8> copy(datagram.constData(), datagram.constData() + n);
            const std::optional<sxIcmpReply> reply =
                reader == 4   ? cxIcmpDatagramParser::mxParseIpv4(copy.data(), copy.size())
                : reader == 6 ? cxIcmpDatagramParser::mxParseIpv6(copy.data(), copy.size())
                              : cxIcmpDatagramParser::mxParseIcmpv4Message(copy.data(), copy.size());
            // Checks both ways: nothing shorter than shortest is accepted, and nothing from there
            // on refused.
            QVERIFY2(reply.has_value() == (n >= shortest), qPrintable(QString("prefix %1").arg(n)));
            if (!reply)
                continue;
            // All rows carry identifier 1 and sequence 2, in the error rows inside the quote, so
            // one check serves all readers. Each further byte must add one to mBytes.
            QVERIFY2(reply->mIdentifier == 1 && reply->mSequence == 2 && reply->mBytes == n - headers,
                     qPrintable(QString("prefix %1: identifier %2, sequence %3, %4 bytes")
                                    .arg(n).arg(reply->mIdentifier).arg(reply->mSequence)
                                    .arg(reply->mBytes)));
        }
    }
};

// Starts a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_icmp_packets)
#include "tst_icmp_packets.moc"
