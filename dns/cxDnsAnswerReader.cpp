/*
 * Turns the bytes of a DNS message into an answer record with the help of ldns. The message is
 * parsed once into a packet: its header gives the response code and flags, its OPT record the EDNS
 * values and extended errors, and the answer and authority sections become lines of text. When
 * parsing fails, the record carries just the size and the error. The helpers copy what they need
 * into Qt strings, so the result does not point into the packet, which is freed on return.
 */
#include "dns/cxDnsAnswerReader.h"

#include "dns/kbLdns.h"

#include <memory>

namespace {

// RFC 8914 section 4 and the IANA registry of extended DNS error codes.
QString extendedErrorName(quint16 pxCode)
{
    static const char* const names[] = {
        "Other Error", "Unsupported DNSKEY Algorithm", "Unsupported DS Digest Type",
        "Stale Answer", "Forged Answer", "DNSSEC Indeterminate", "DNSSEC Bogus",
        "Signature Expired", "Signature Not Yet Valid", "DNSKEY Missing", "RRSIGs Missing",
        "No Zone Key Bit Set", "NSEC Missing", "Cached Error", "Not Ready", "Blocked",
        "Censored", "Filtered", "Prohibited", "Stale NXDomain Answer", "Not Authoritative",
        "Not Supported", "No Reachable Authority", "Network Error", "Invalid Data",
        "Signature Expired before Valid", "Too Early", "Unsupported NSEC3 Iterations Value",
        "Unable to conform to policy", "Synthesized", "Invalid Query Type"};
    // The code is the index, so the order of the table is the numbering: 6 gives "DNSSEC Bogus",
    // 30 the last entry, and 31 is already "Unknown".
    if (pxCode < sizeof(names) / sizeof(names[0]))
        return QString::fromLatin1(names[pxCode]);
    return QStringLiteral("Unknown");
}

// The response codes' names as dig prints them (RFC 6895 section 2.3).
QString rcodeName(int pxCode)
{
    static const char* const names[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP",
                                        "REFUSED", "YXDOMAIN", "YXRRSET", "NXRRSET", "NOTAUTH",
                                        "NOTZONE"};
    static const char* const extended[] = {"BADVERS", "BADKEY", "BADTIME", "BADMODE",
                                           "BADNAME", "BADALG", "BADTRUNC", "BADCOOKIE"};
    if (pxCode < 11)
        return QString::fromLatin1(names[pxCode]);
    // The second table starts at 16, hence the offset: 16 is "BADVERS", 23 "BADCOOKIE". The gap
    // from 11 to 15 and the codes from 24 up become "RESERVED11" and the like.
    if (pxCode >= 16 && pxCode < 24)
        return QString::fromLatin1(extended[pxCode - 16]);
    return QStringLiteral("RESERVED%1").arg(pxCode);
}

// Takes over a string ldns has allocated: it is copied, then freed, so pxText must not be used
// afterwards. Trimming drops the line break that ldns puts after a record.
QString takeText(char* pxText)
{
    const QString text = QString::fromUtf8(pxText).trimmed();
    free(pxText);
    return text;
}

QStringList sectionLines(const ldns_rr_list* pxSection)
{
    QStringList lines;
    for (size_t i = 0; i < ldns_rr_list_rr_count(pxSection); ++i) {
        // Without ldns's comments (key tags, NSEC3 hashes): the form of the type's RFC.
        char* text = ldns_rr2str_fmt(ldns_output_format_nocomments, ldns_rr_list_rr(pxSection, i));
        // A record that ldns cannot print is left out. Tabs become blanks because
        // cxDnsAuthoritative splits these lines into fields at blanks.
        if (text)
            lines << takeText(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
    }
    return lines;
}

QStringList extendedErrors(ldns_pkt* pxPacket)
{
    QStringList errors;
    ldns_edns_option_list* options = ldns_pkt_edns_get_option_list(pxPacket);
    // A null option list ends the loop before its count is asked for.
    for (size_t i = 0; options && i < ldns_edns_option_list_get_count(options); ++i) {
        const ldns_edns_option* option = ldns_edns_option_list_get_option(options, i);
        const size_t size = ldns_edns_get_size(option);
        // An extended error starts with a two-byte code, so a shorter option is skipped before
        // data[0] and data[1] are read.
        if (ldns_edns_get_code(option) != LDNS_EDNS_EDE || size < 2)
            continue;
        const uint8_t* data = ldns_edns_get_data(option);
        // The code is in network byte order: the bytes 0 and 6 give 6, shown as "6 (DNSSEC
        // Bogus)".
        const quint16 code = quint16(data[0] << 8 | data[1]);
        QString error = QStringLiteral("%1 (%2)").arg(code).arg(extendedErrorName(code));
        // EXTRA-TEXT is UTF-8 without a terminating NUL (RFC 8914 section 2), though some
        // servers add one; control characters become blanks, so that it stays one line.
        QString extra = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), int(size - 2));
        for (QChar& character : extra)
            if (character.unicode() < 0x20 || character.unicode() == 0x7f)
                character = QLatin1Char(' ');
        // Drops the blanks at both ends, among them the one a trailing NUL has become; a text of
        // nothing else leaves the error without a colon.
        extra = extra.simplified();
        if (!extra.isEmpty())
            error += QStringLiteral(": ") + extra;
        errors << error;
    }
    return errors;
}

} // namespace

sxDnsServerAnswer cxDnsAnswerReader::mxRead(const QByteArray& pxWire)
{
    sxDnsServerAnswer answer;
    answer.mSize = pxWire.size();
    ldns_pkt* raw = nullptr;
    const ldns_status status = ldns_wire2pkt(
        &raw, reinterpret_cast<const uint8_t*>(pxWire.constData()), size_t(pxWire.size()));
    if (status != LDNS_STATUS_OK) {
        answer.mError = QStringLiteral("Malformed answer: %1")
                            .arg(QString::fromLatin1(ldns_get_errorstr_by_id(status)));
        return answer;
    }
    // From here on the packet is freed on every way out.
    const std::unique_ptr<ldns_pkt, decltype(&ldns_pkt_free)> packet(raw, &ldns_pkt_free);
    // The extended RCODE's upper bits travel in the OPT record (RFC 6891 section 6.1.3).
    const int rcode = ldns_pkt_get_rcode(packet.get())
                      | (ldns_pkt_edns(packet.get()) ? ldns_pkt_edns_extended_rcode(packet.get()) << 4 : 0);
    // With 0 in the header and 1 in the OPT record the code is 1 << 4 | 0 = 16, "BADVERS".
    answer.mRcode = rcodeName(rcode);
    const struct
    {
        bool set;
        const char* name;
    } flags[] = {{ldns_pkt_qr(packet.get()), "qr"}, {ldns_pkt_aa(packet.get()), "aa"},
                 {ldns_pkt_tc(packet.get()), "tc"}, {ldns_pkt_rd(packet.get()), "rd"},
                 {ldns_pkt_ra(packet.get()), "ra"}, {ldns_pkt_ad(packet.get()), "ad"},
                 {ldns_pkt_cd(packet.get()), "cd"}};
    for (const auto& flag : flags)
        if (flag.set)
            answer.mFlags << QString::fromLatin1(flag.name);
    if (ldns_pkt_edns(packet.get())) {
        answer.mEdnsVersion = ldns_pkt_edns_version(packet.get());
        answer.mEdnsUdpSize = ldns_pkt_edns_udp_size(packet.get());
        answer.mExtendedErrors = extendedErrors(packet.get());
    }
    answer.mAnswer = sectionLines(ldns_pkt_answer(packet.get()));
    answer.mAuthority = sectionLines(ldns_pkt_authority(packet.get()));
    return answer;
}
