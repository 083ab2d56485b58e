// The text of SPF records: the grammar of RFC 7208 (terms, prefix lengths, domain-specs,
// modifiers), the macros of its section 7, and the joining of a TXT record's strings.
#include "dns/cxDnsRecordText.h"
#include "tools/cxSpfMacro.h"
#include "tools/cxSpfRecord.h"

#include <QtTest>

// Exercises three static entry points apart from one another: cxSpfRecord::mxRead for the grammar,
// cxSpfMacro::mxExpand for macros and cxDnsRecordText::mxCharacterStrings for TXT strings. No DNS
// query is made; the input is literal text.
class tst_spfRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A row fills either the error or the kinds. An invalid row names just a fragment of the
    // message, so wording around it may change without touching the table.
    void readsRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");   // a part of the fault; empty: valid
        QTest::addColumn<QString>("kinds");   // the terms' kinds, one letter each, when valid
        // a=all i=include A=a m=mx p=ptr 4=ip4 6=ip6 e=exists r=redirect x=exp u=unknown
        QTest::newRow("the smallest") << "v=spf1" << "" << "";
        QTest::newRow("version in capitals, blanks doubled") << "V=SPF1  mx   -all" << "" << "ma";
        // Ten terms give ten letters: \"a\" and \"A:mail...\" both become A, and the two ptr forms
        // both become p, so the optional argument does not change a term's kind.
        QTest::newRow("every mechanism")
            << "v=spf1 all include:_spf.example.net a A:mail.example.net/24 mx/24//64 ptr ptr:example.net "
               "ip4:192.0.2.0/24 ip6:2001:db8::/32 exists:%{i}.bl.example.net"
            << "" << "aiAAmpp46e";
        // An unknown name followed by \"=\" is a valid modifier and is kept as u, in contrast to
        // an unknown mechanism, which makes the record invalid.
        QTest::newRow("modifiers, unknown ones kept") << "v=spf1 -all redirect=_spf.example.net exp=why.example.net moo.cow-1=x"
                                                      << "" << "arxu";
        // The version must end after the 1: a plain prefix test for \"v=spf1\" would accept this
        // text.
        QTest::newRow("not an SPF record") << "v=spf10 -all" << "not an SPF record" << "";
        QTest::newRow("unknown mechanism") << "v=spf1 ipv4:192.0.2.1 -all" << "unknown mechanism" << "";
        QTest::newRow("a term with a qualifier and no name") << "v=spf1 - all" << "unknown mechanism" << "";
        QTest::newRow("octet out of range") << "v=spf1 ip4:192.0.2.300" << "not an IPv4 address" << "";
        // The argument runs on past its first colon, so the whole of 2001:db8::1 is tested as an
        // IPv4 address and refused.
        QTest::newRow("IPv6 in ip4") << "v=spf1 ip4:2001:db8::1" << "not an IPv4 address" << "";
        QTest::newRow("IPv4 in ip6") << "v=spf1 ip6:192.0.2.1" << "not an IPv6 address" << "";
        QTest::newRow("prefix 33") << "v=spf1 ip4:192.0.2.0/33" << "prefix length" << "";
        // Read as a number, 024 would be a valid 24, so the digits themselves have to be checked
        // and not just the range.
        QTest::newRow("prefix with a leading zero") << "v=spf1 a/024" << "prefix length" << "";
        // The double slash introduces the IPv6 length, whose upper limit is 128 and not 32.
        QTest::newRow("IPv6 prefix 129") << "v=spf1 mx//129" << "IPv6 prefix length" << "";
        QTest::newRow("negative prefix") << "v=spf1 ip4:192.0.2.0/-4" << "prefix length" << "";
        // Integer parsers commonly accept a leading plus, which would turn this into a valid 64;
        // the sign has to be refused before the conversion.
        QTest::newRow("signed prefix") << "v=spf1 ip6:2001:db8::/+64" << "prefix length" << "";
        QTest::newRow("empty prefix") << "v=spf1 a:example.net/" << "prefix length" << "";
        QTest::newRow("all with an argument") << "v=spf1 all:example.net" << "takes no argument" << "";
        QTest::newRow("include without a domain") << "v=spf1 include" << "a domain is missing" << "";
        QTest::newRow("include with an empty domain") << "v=spf1 include:" << "not a domain name" << "";
        QTest::newRow("one label is no domain") << "v=spf1 a:localhost" << "not a domain name" << "";
        // An IPv4 address looks like four labels, but its last one, \"1\", is all digits and so
        // cannot be a top-level label.
        QTest::newRow("all-digit top label") << "v=spf1 a:192.0.2.1" << "not a domain name" << "";
        // The top-label check cannot be applied to the text of a macro, as its value is not known
        // until it is expanded.
        QTest::newRow("a macro may end the name") << "v=spf1 exists:%{l}.%{d}" << "" << "e";
        QTest::newRow("macro without brace") << "v=spf1 exists:%{i.example.net" << "without \"}\"" << "";
        QTest::newRow("unknown macro letter") << "v=spf1 exists:%{x}.example.net" << "unknown macro letter" << "";
        // The letter c exists, but just for explanation texts; the expansion rows below show the
        // same split through the explanation flag.
        QTest::newRow("explanation letter outside exp") << "v=spf1 exists:%{c}.example.net" << "unknown macro letter" << "";
        QTest::newRow("lone percent") << "v=spf1 a:50%.example.net" << "is no macro" << "";
        QTest::newRow("two redirects") << "v=spf1 redirect=a.example.net redirect=b.example.net" << "a second \"redirect\"" << "";
        QTest::newRow("two exp") << "v=spf1 exp=a.example.net exp=b.example.net" << "a second \"exp\"" << "";
        // Qualifiers belong to mechanisms. After the \"-\" the rest is looked up as a mechanism
        // name, hence this message and not one about modifiers.
        QTest::newRow("qualifier on a modifier") << "v=spf1 -redirect=a.example.net" << "unknown mechanism" << "";
    }
    void readsRecords()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QString, kinds);
        const sxSpfRecord record = cxSpfRecord::mxRead(text);
        // A faulty record is judged by its message alone; its terms are not compared.
        if (!error.isEmpty()) {
            QVERIFY2(record.mError.contains(error), qPrintable(record.mError));
            return;
        }
        QVERIFY2(record.mError.isEmpty(), qPrintable(record.mError));
        QString seen;
        // mKind is used as an index into this string, so the order of the kinds in the enumeration
        // is part of the test: 0 is all, 2 is a, 10 is unknown. A kind inserted in the middle
        // needs its letter at the same place here.
        for (const sxSpfTerm& term : record.mTerms)
            seen += QStringLiteral("aiAmp46erxu").at(term.mKind);
        QCOMPARE(seen, kinds);
    }

    // Checks the values stored in the terms, which the kinds table above leaves out. One record
    // covers a written and a default prefix and all four qualifiers.
    void readsQualifiersAndNetworks()
    {
        const sxSpfRecord record = cxSpfRecord::mxRead(
            QStringLiteral("v=spf1 ~a:mail.example.net/24//64 ?ip6:2001:db8::/48 -ip4:192.0.2.1 +mx"));
        QVERIFY2(record.mError.isEmpty(), qPrintable(record.mError));
        QCOMPARE(record.mTerms.size(), 4);
        QCOMPARE(record.mTerms.at(0).mQualifier, QLatin1Char('~'));
        QCOMPARE(record.mTerms.at(0).mDomainSpec, QStringLiteral("mail.example.net"));
        QCOMPARE(record.mTerms.at(0).mCidr4, 24);
        QCOMPARE(record.mTerms.at(0).mCidr6, 64);
        QCOMPARE(record.mTerms.at(1).mNetwork, QHostAddress(QStringLiteral("2001:db8::")));
        // A single slash on ip6 sets the IPv6 length, whereas on \"a\" it sets the IPv4 one and
        // the IPv6 length needs the double slash.
        QCOMPARE(record.mTerms.at(1).mCidr6, 48);
        // Without a prefix, ip4 means the one address, so the length becomes 32.
        QCOMPARE(record.mTerms.at(2).mCidr4, 32);
        QCOMPARE(record.mTerms.at(3).mQualifier, QLatin1Char('+'));
    }

    // RFC 7208 7.4's examples, with the sender strong-bad@email.example.com from 192.0.2.3.
    void expandsMacros_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("explanation");
        QTest::addColumn<QString>("expanded"); // empty: a fault
        QTest::newRow("s") << "%{s}" << "192.0.2.3" << false << "strong-bad@email.example.com";
        QTest::newRow("o") << "%{o}" << "192.0.2.3" << false << "email.example.com";
        QTest::newRow("d") << "%{d}" << "192.0.2.3" << false << "email.example.com";
        // The name has three labels; asking for four keeps what there is and is no fault.
        QTest::newRow("d4") << "%{d4}" << "192.0.2.3" << false << "email.example.com";
        QTest::newRow("d3") << "%{d3}" << "192.0.2.3" << false << "email.example.com";
        // The digit counts labels from the right: email.example.com cut to two leaves example.com.
        QTest::newRow("d2") << "%{d2}" << "192.0.2.3" << false << "example.com";
        QTest::newRow("d1") << "%{d1}" << "192.0.2.3" << false << "com";
        QTest::newRow("dr") << "%{dr}" << "192.0.2.3" << false << "com.example.email";
        // Reversal comes before the cut: com.example.email, then its two rightmost labels,
        // example.email. Cutting first would give com.example.
        QTest::newRow("d2r") << "%{d2r}" << "192.0.2.3" << false << "example.email";
        QTest::newRow("l") << "%{l}" << "192.0.2.3" << false << "strong-bad";
        // A delimiter replaces the default dot for splitting, but the parts are joined with dots
        // again: strong-bad becomes strong.bad.
        QTest::newRow("l-") << "%{l-}" << "192.0.2.3" << false << "strong.bad";
        // Without \"-\" as delimiter the local part is a single piece, so reversing it changes
        // nothing.
        QTest::newRow("lr") << "%{lr}" << "192.0.2.3" << false << "strong-bad";
        QTest::newRow("lr-") << "%{lr-}" << "192.0.2.3" << false << "bad.strong";
        // Split at \"-\" and reversed this is bad, strong; the one rightmost part is strong.
        QTest::newRow("l1r-") << "%{l1r-}" << "192.0.2.3" << false << "strong";
        QTest::newRow("ir.v._spf.d2") << "%{ir}.%{v}._spf.%{d2}" << "192.0.2.3" << false << "3.2.0.192.in-addr._spf.example.com";
        QTest::newRow("lr-.lp._spf.d2") << "%{lr-}.lp._spf.%{d2}" << "192.0.2.3" << false << "bad.strong.lp._spf.example.com";
        QTest::newRow("lr-.lp.ir.v._spf.d2") << "%{lr-}.lp.%{ir}.%{v}._spf.%{d2}" << "192.0.2.3" << false
                                            << "bad.strong.lp.3.2.0.192.in-addr._spf.example.com";
        QTest::newRow("ir.v.l1r-.lp._spf.d2") << "%{ir}.%{v}.%{l1r-}.lp._spf.%{d2}" << "192.0.2.3" << false
                                             << "3.2.0.192.in-addr.strong.lp._spf.example.com";
        QTest::newRow("d2.trusted-domains.example.net") << "%{d2}.trusted-domains.example.net" << "192.0.2.3" << false
                                                       << "example.com.trusted-domains.example.net";
        // For IPv6 the i macro gives 32 single hex digits with dots between them, so the final
        // group cb01 comes out first, reversed, as 1.0.b.c.
        QTest::newRow("IPv6 ir.v._spf.d2") << "%{ir}.%{v}._spf.%{d2}" << "2001:db8::cb01" << false
                                          << "1.0.b.c.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6._spf.example.com";
        // The capital letter selects the same value as the small one and escapes it, so \"@\"
        // becomes %40.
        QTest::newRow("upper case is URL-escaped") << "%{S}" << "192.0.2.3" << false << "strong-bad%40email.example.com";
        // Three literals without braces: %% gives a percent sign, %_ a blank and %- the text %20.
        QTest::newRow("escapes") << "a%%b%_c%-d" << "192.0.2.3" << false << "a%b c%20d";
        // With the flag set, c gives the address in its readable form, and the blank between the
        // macros is allowed, unlike in the last row.
        QTest::newRow("c in an explanation") << "%{c} %{h}" << "2001:db8::cb01" << true << "2001:db8::cb01 mx.example.org";
        QTest::newRow("c outside an explanation") << "%{c}" << "192.0.2.3" << false << "";
        QTest::newRow("zero labels kept") << "%{d0}" << "192.0.2.3" << false << "";
        QTest::newRow("unknown delimiter") << "%{d2:}" << "192.0.2.3" << false << "";
        QTest::newRow("blank outside an explanation") << "a b" << "192.0.2.3" << false << "";
    }
    void expandsMacros()
    {
        QFETCH(QString, spec);
        QFETCH(QString, ip);
        QFETCH(bool, explanation);
        QFETCH(QString, expanded);
        // The sender's domain and the domain under evaluation are separate fields. Here they are
        // equal, so %{o} and %{d} expand alike.
        cxSpfMacro::sxContext context;
        context.mSender.mIp = QHostAddress(ip);
        context.mSender.mLocalPart = QStringLiteral("strong-bad");
        context.mSender.mDomain = QStringLiteral("email.example.com");
        context.mSender.mHelo = QStringLiteral("mx.example.org");
        context.mDomain = QStringLiteral("email.example.com");
        QString out;
        QString error;
        const bool ok = cxSpfMacro::mxExpand(spec, context, explanation, &out, &error);
        // An empty expectation demands failure, a filled one success. The message holds both
        // outputs, so an unexpected success shows its text as well.
        QVERIFY2(ok == !expanded.isEmpty(), qPrintable(error + out));
        if (ok)
            QCOMPARE(out, expanded);
    }

    void joinsTxtStrings_data()
    {
        QTest::addColumn<QString>("rdata");
        QTest::addColumn<QByteArray>("joined");
        QTest::newRow("one string") << "\"v=spf1 -all\"" << QByteArray("v=spf1 -all");
        QTest::newRow("split inside a term: no blank added") << "\"v=spf1 ip4:198.51.\" \"100.7 -all\""
                                                             << QByteArray("v=spf1 ip4:198.51.100.7 -all");
        QTest::newRow("escaped quote and backslash") << "\"a\\\"b\\\\c\"" << QByteArray("a\"b\\c");
        // The digits after the backslash are decimal, so \\255 is byte 0xff. The explicit length
        // of 4 is needed because the zero byte would otherwise end the literal after \"x\".
        QTest::newRow("decimal escapes") << "\"x\\000y\\255\"" << QByteArray("x\0y\xff", 4);
        QTest::newRow("empty strings") << "\"\" \"\"" << QByteArray();
        // Outside quotes a blank ends one string and starts the next, and it does not survive the
        // join.
        QTest::newRow("unquoted") << "abc def" << QByteArray("abcdef");
    }
    void joinsTxtStrings()
    {
        QFETCH(QString, rdata);
        QFETCH(QByteArray, joined);
        QCOMPARE(cxDnsRecordText::mxCharacterStrings(rdata).join(), joined);
    }
};

QTEST_APPLESS_MAIN(tst_spfRecord)
#include "tst_spfRecord.moc"
