/*
 * Builds a question's wire form with ldns, carries it over the transport asked for and has
 * cxDnsAnswerReader read the reply. The raw bytes are kept beside the parsed answer, since the
 * check that a reply belongs to the question compares its ID and, letter case aside, its question
 * section with the query's. Failures travel as an error text; if there is one at the end, it
 * replaces the whole answer, while transport and server are filled in either way.
 */
#include "dns/cxDnsClient.h"

#include "dns/cxDnsAnswerReader.h"
#include "dns/cxDnsOverHttps.h"
#include "dns/cxDnsOverTls.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "dns/kbLdns.h"

#include <memory>

namespace {

// One exchange over UDP or TCP; the answer's bytes, or empty with pxError set.
QByteArray exchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion, bool pxTcp,
                    QString* pxError)
{
    const QByteArray address = pxQuestion.mServerAddress.toLatin1();
    ldns_rdf* rawAddress = nullptr;
    // Tried as IPv4 first, then as IPv6; a host name is an error here, as nothing is looked up.
    if (ldns_str2rdf_a(&rawAddress, address.constData()) != LDNS_STATUS_OK
        && ldns_str2rdf_aaaa(&rawAddress, address.constData()) != LDNS_STATUS_OK) {
        *pxError = QStringLiteral("Not a server address: %1").arg(pxQuestion.mServerAddress);
        return {};
    }
    const std::unique_ptr<ldns_rdf, decltype(&ldns_rdf_deep_free)> rdf(rawAddress, &ldns_rdf_deep_free);
    size_t addressSize = 0;
    const std::unique_ptr<sockaddr_storage, decltype(&free)> to(
        ldns_rdf2native_sockaddr_storage(rdf.get(), pxQuestion.mPort, &addressSize), &free);
    const std::unique_ptr<ldns_buffer, decltype(&ldns_buffer_free)> query(
        ldns_buffer_new(size_t(pxQuery.size())), &ldns_buffer_free);
    // ldns sends the bytes written so far, as its own wire writer leaves the buffer.
    ldns_buffer_write(query.get(), pxQuery.constData(), size_t(pxQuery.size()));
    // A timeval holds seconds and microseconds: 2500 ms become 2 s and 500000 µs.
    const timeval limit = {pxQuestion.mTimeoutMs / 1000, (pxQuestion.mTimeoutMs % 1000) * 1000};
    uint8_t* raw = nullptr;
    size_t size = 0;
    const ldns_status status =
        pxTcp ? ldns_tcp_send(&raw, query.get(), to.get(), socklen_t(addressSize), limit, &size)
              : ldns_udp_send(&raw, query.get(), to.get(), socklen_t(addressSize), limit, &size);
    // Owned before the status is looked at, so the bytes are freed on the failure path too; free
    // accepts null.
    const std::unique_ptr<uint8_t, decltype(&free)> answer(raw, &free);
    if (status != LDNS_STATUS_OK || !raw) {
        *pxError = status == LDNS_STATUS_NETWORK_ERR || status == LDNS_STATUS_OK
                       ? QStringLiteral("No answer from %1 within %2 ms%3")
                             .arg(pxQuestion.mxAddressText())
                             .arg(pxQuestion.mTimeoutMs)
                             .arg(pxTcp ? QStringLiteral(" over TCP") : QString())
                       : QStringLiteral("%1: %2").arg(pxQuestion.mxAddressText(),
                                                      QString::fromLatin1(ldns_get_errorstr_by_id(status)));
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(raw), int(size));
}

} // namespace

QByteArray cxDnsClient::mxQueryWire(const sxDnsQuestion& pxQuestion, quint16 pxId)
{
    const ldns_rr_type type = ldns_get_rr_type_by_name(pxQuestion.mType.toLatin1().constData());
    ldns_rdf* name = ldns_dname_new_frm_str(pxQuestion.mName.toUtf8().constData());
    // An unknown type name gives 0. The packet made below takes over the name, so it has to be
    // freed by hand only on this way out.
    if (type == 0 || !name) {
        ldns_rdf_deep_free(name);
        return {};
    }
    const std::unique_ptr<ldns_pkt, decltype(&ldns_pkt_free)> packet(
        ldns_pkt_query_new(name, type, LDNS_RR_CLASS_IN, pxQuestion.mRecursionDesired ? LDNS_RD : 0),
        &ldns_pkt_free);
    ldns_pkt_set_id(packet.get(), pxId);
    // The EDNS settings make ldns write the OPT record that mxAsk subtracts. For "kitebox.test"
    // and type A the wire is 12 bytes of header, 18 of question (14 for the name, 4 for type and
    // class) and 11 of OPT record, 41 in all.
    ldns_pkt_set_edns_udp_size(packet.get(), pxQuestion.mUdpSize);
    ldns_pkt_set_edns_do(packet.get(), pxQuestion.mDnssecOk);
    uint8_t* wire = nullptr;
    size_t size = 0;
    if (ldns_pkt2wire(&wire, packet.get(), &size) != LDNS_STATUS_OK)
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(wire), int(size));
    free(wire);
    return bytes;
}

sxDnsServerAnswer cxDnsClient::mxAsk(const sxDnsQuestion& pxQuestion)
{
    sxDnsQuestion question = pxQuestion; // over HTTPS it learns its server's address
    const bool tls = question.mTransport == sxDnsQuestion::Tls;
    const bool https = question.mTransport == sxDnsQuestion::Https;
    // Over HTTPS the ID is 0, so that caches in between see the same question alike (RFC 8484
    // section 4.1); the connection is the question's own.
    const quint16 id = https ? 0 : quint16(QRandomGenerator::global()->generate());
    const QByteArray query = mxQueryWire(question, id);
    sxDnsServerAnswer answer;
    QString error;
    if (query.isEmpty()) {
        error = QStringLiteral("Not a valid question: %1 %2").arg(question.mName, question.mType);
    } else {
        // The question section follows the 12-byte header; the query's OPT record (11 bytes
        // with the root's name) closes it.
        const int questionSize = query.size() - 12 - 11;
        // Covers the repeat over TCP as well. Each exchange has the full time limit to itself, so
        // mTimeMs can exceed mTimeoutMs.
        QElapsedTimer clock;
        clock.start();
        QByteArray wire = tls     ? cxDnsOverTls::mxExchange(query, question, &error)
                          : https ? cxDnsOverHttps::mxExchange(query, question, &question.mServerAddress, &error)
                                  : exchange(query, question, false, &error);
        // After a failed exchange the wire is empty and the reader reports a malformed answer; the
        // more exact reason in error replaces it below.
        answer = cxDnsAnswerReader::mxRead(wire);
        // Only a readable UDP answer is asked for again. The same query goes out, ID included, so
        // the check below fits either reply. If TCP fails, the truncated answer is given up as
        // well.
        if (!tls && !https && error.isEmpty() && answer.mError.isEmpty() && answer.mFlags.contains(QStringLiteral("tc"))) {
            wire = exchange(query, question, true, &error);
            answer = cxDnsAnswerReader::mxRead(wire);
            answer.mOverTcp = true;
        }
        answer.mTimeMs = clock.elapsed();
        // An answer to another question (a late one, or forged) is no answer to this one.
        if (error.isEmpty() && answer.mError.isEmpty()
            && (quint16(quint8(wire[0]) << 8 | quint8(wire[1])) != id
                || wire.mid(12, questionSize).toLower() != query.mid(12, questionSize).toLower()))
            error = QStringLiteral("%1 answered another question").arg(question.mxAddressText());
    }
    // Starting from an empty record keeps the flags and records of a rejected reply from standing
    // beside the error.
    if (!error.isEmpty()) {
        answer = sxDnsServerAnswer();
        answer.mError = error;
    }
    answer.mTransport = question.mTransport;
    answer.mServerName = question.mServerName;
    // Taken from the local copy, where the HTTPS exchange has stored the address it used; if it
    // got that far with none, the URL names the server.
    answer.mServerAddress = https && question.mServerAddress.isEmpty() ? question.mUrl : question.mxAddressText();
    return answer;
}
