/*
 * Compares the answers of a zone's servers and describes each difference in a sentence. The first
 * server whose SOA question did not fail is the reference, and every other such server is held
 * against it: first the serial, then the NS set, then the answers type by type. Record sets are
 * normalised to sorted lines before they are compared, so order and TTL do not count.
 */
#include "dns/cxDnsServerComparison.h"

#include "dns/cxDnsSerial.h"

namespace {

using tServer = sxDnsAuthoritativeAnswers::sxServer;

QString serverText(const tServer& pxServer)
{
    return QStringLiteral("%1 (%2)").arg(pxServer.mName, pxServer.mAddress);
}

// The records without their TTLs and signatures, in one order: what two servers must agree on.
QStringList recordSet(const QStringList& pxRecords)
{
    QStringList set;
    for (const QString& record : pxRecords) {
        QStringList fields = record.split(QLatin1Char(' '));
        if (fields.size() < 4 || fields.at(3) == QLatin1String("RRSIG"))
            continue;
        fields.removeAt(1);
        set << fields.join(QLatin1Char(' ')).toLower();
    }
    set.sort();
    return set;
}

bool soaSerial(const sxDnsServerAnswer& pxAnswer, quint32* pxSerial)
{
    // Takes the first record that reads as a SOA; others in the answer, such as its signature, are
    // passed over.
    for (const QString& record : pxAnswer.mAnswer)
        if (cxDnsServerComparison::mxSerial(record, pxSerial))
            return true;
    return false;
}

} // namespace

bool cxDnsServerComparison::mxSerial(const QString& pxRecord, quint32* pxSerial)
{
    // NAME TTL CLASS SOA MNAME RNAME SERIAL REFRESH RETRY EXPIRE MINIMUM
    const QStringList fields = pxRecord.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Four leading fields and the seven of the SOA data make 11. With any other count or type
    // pxSerial is left untouched.
    if (fields.size() != 11 || fields.at(3) != QLatin1String("SOA"))
        return false;
    bool read = false;
    *pxSerial = fields.at(6).toUInt(&read);
    return read;
}

QStringList cxDnsServerComparison::mxDifferences(const sxDnsAuthoritativeAnswers& pxAnswers)
{
    // A pointer into pxAnswers, which also serves below to recognise the reference itself and skip
    // it.
    const tServer* first = nullptr;
    for (const tServer& server : pxAnswers.mServers)
        if (server.mSoa.mError.isEmpty()) {
            first = &server;
            break;
        }
    // With no usable server there is nothing to compare. An empty list therefore means either
    // agreement or no reference at all.
    if (!first)
        return {};
    QStringList differences;
    quint32 firstSerial = 0;
    const bool firstHasSerial = soaSerial(first->mSoa, &firstSerial);
    for (const tServer& server : pxAnswers.mServers) {
        if (&server == first || !server.mSoa.mError.isEmpty())
            continue;
        quint32 serial = 0;
        // Exactly one of the two has a serial. Which one follows from firstHasSerial, and the
        // sentence is worded accordingly.
        if (soaSerial(server.mSoa, &serial) != firstHasSerial) {
            differences << QStringLiteral("SOA at %1 %2 where %3 %4")
                               .arg(serverText(server), firstHasSerial ? QStringLiteral("is missing") : QStringLiteral("is given"),
                                    serverText(*first), firstHasSerial ? QStringLiteral("gives one") : QStringLiteral("gives none"));
        } else if (firstHasSerial && serial != firstSerial) {
            // This server's serial goes first, so the relation describes it and not the reference.
            // Serials wrap: 5 against 4294967290 is 11 ahead modulo 2^32 and so newer.
            const cxDnsSerial::eOrder order = cxDnsSerial::mxCompare(serial, firstSerial);
            const QString relation = order == cxDnsSerial::Newer   ? QStringLiteral("newer than")
                                     : order == cxDnsSerial::Older ? QStringLiteral("older than")
                                                                   : QStringLiteral("not comparable with");
            differences << QStringLiteral("SOA serial %1 at %2 is %3 %4 at %5")
                               .arg(serial).arg(serverText(server), relation).arg(firstSerial).arg(serverText(*first));
        }
        // A failed NS question on either side says nothing about the set, so it is not reported as
        // a difference.
        if (server.mNs.mError.isEmpty() && first->mNs.mError.isEmpty()
            && recordSet(server.mNs.mAnswer) != recordSet(first->mNs.mAnswer))
            differences << QStringLiteral("NS set at %1 differs from that at %2").arg(serverText(server), serverText(*first));
        // Answers belong to types by index. The loop stops at the shortest of the three lists, so
        // a server with fewer answers is compared only as far as it got.
        for (int i = 0; i < pxAnswers.mTypes.size() && i < server.mAnswers.size() && i < first->mAnswers.size(); ++i) {
            const sxDnsServerAnswer& answer = server.mAnswers.at(i);
            const sxDnsServerAnswer& firstAnswer = first->mAnswers.at(i);
            // The serial says it for SOA; a failed question is named as a failure.
            if (pxAnswers.mTypes.at(i) == QLatin1String("SOA") || !answer.mError.isEmpty() || !firstAnswer.mError.isEmpty())
                continue;
            // Different response codes are reported by themselves; the record sets are compared
            // only when the codes agree.
            if (answer.mRcode != firstAnswer.mRcode)
                differences << QStringLiteral("%1 answer at %2 is %3 where %4 gives %5")
                                   .arg(pxAnswers.mTypes.at(i), serverText(server), answer.mRcode, serverText(*first),
                                        firstAnswer.mRcode);
            else if (recordSet(answer.mAnswer) != recordSet(firstAnswer.mAnswer))
                differences << QStringLiteral("%1 answer at %2 differs from that at %3")
                                   .arg(pxAnswers.mTypes.at(i), serverText(server), serverText(*first));
        }
    }
    return differences;
}
