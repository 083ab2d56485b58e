/*
 * Finds a name's zone and its name servers through the system's resolvers, then questions each
 * server address directly. The first stage goes from the SOA record to the zone, its NS set and
 * the addresses; each step needs the one before, and one that finds nothing ends the work with
 * mError set. The second stage fills in, per server, the SOA, the NS set and one answer for each
 * type, with a verdict beside it when validators are given. The exchanges through cxDnsClient run
 * one after another on the calling thread.
 */
#include "dns/cxDnsAuthoritative.h"

#include "dns/cxDnsClient.h"
#include "dns/cxDnsSystemServers.h"
#include "dns/cxDnssecValidators.h"

namespace {

const int kMostServers = 16; // addresses asked at most, whatever the NS set holds

QString withFinalDot(const QString& pxName)
{
    return pxName.endsWith(QLatin1Char('.')) ? pxName : pxName + QLatin1Char('.');
}

// The fields of one record in presentation form: NAME TTL CLASS TYPE DATA...
QStringList fields(const QString& pxRecord)
{
    return pxRecord.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// pxType of pxName through the first of the system's servers that answers.
sxDnsServerAnswer askSystem(const QList<sxDnsQuestion>& pxServers, const QString& pxName, const QString& pxType)
{
    sxDnsServerAnswer answer;
    for (sxDnsQuestion question : pxServers) {
        question.mName = pxName;
        question.mType = pxType;
        answer = cxDnsClient::mxAsk(question);
        // Only mError counts here, so a SERVFAIL or NXDOMAIN also ends the search. When no server
        // answers, the last one's failure is returned.
        if (answer.mError.isEmpty())
            break;
    }
    return answer;
}

// The data of the records of pxType in pxRecords ("ns1.kitebox.test." of an NS record).
QStringList recordData(const QStringList& pxRecords, const QString& pxType)
{
    QStringList data;
    for (const QString& record : pxRecords) {
        const QStringList recordFields = fields(record);
        // Field 3 is the type and the data starts at field 4: "kitebox.test. 3600 IN NS
        // ns1.kitebox.test." gives "ns1.kitebox.test.". Records of another type, such as a CNAME
        // on the way to an address, are skipped.
        if (recordFields.size() >= 5 && recordFields.at(3) == pxType)
            data << recordFields.mid(4).join(QLatin1Char(' '));
    }
    return data;
}

// The zone pxName lies in: the owner of the SOA record in the answer to its SOA question.
QString zoneOf(const sxDnsServerAnswer& pxAnswer, const QString& pxName)
{
    // For a name below the top of its zone the SOA record comes in the authority section, so both
    // sections are searched.
    for (const QStringList* section : {&pxAnswer.mAnswer, &pxAnswer.mAuthority})
        for (const QString& record : *section) {
            const QStringList recordFields = fields(record);
            if (recordFields.size() < 4 || recordFields.at(3) != QLatin1String("SOA"))
                continue;
            const QString owner = recordFields.at(0).toLower();
            if (owner == QLatin1String(".") || withFinalDot(pxName).toLower() == owner
                || withFinalDot(pxName).toLower().endsWith(QLatin1Char('.') + owner))
                return owner;
        }
    return {};
}

// The reason for a message: without an error it is the response code, which can be "NOERROR" when
// the records were merely absent.
QString failure(const sxDnsServerAnswer& pxAnswer)
{
    return pxAnswer.mError.isEmpty() ? pxAnswer.mRcode : pxAnswer.mError;
}

} // namespace

sxDnsAuthoritativeAnswers cxDnsAuthoritative::mxAsk(const sxDnsQuestion& pxQuestion, const QStringList& pxTypes,
                                                    cxDnssecValidators* pxValidators,
                                                    const QString& pxTrustAnchorFile)
{
    sxDnsAuthoritativeAnswers answers;
    answers.mTypes = pxTypes;
    sxDnsQuestion systemQuestion = pxQuestion;
    // These lookups need the records alone, not their signatures.
    systemQuestion.mDnssecOk = false;
    QList<sxDnsQuestion> system = cxDnsSystemServers::mxQuestions(systemQuestion, &answers.mError);
    for (sxDnsQuestion& server : system)
        server.mServerName = server.mServerAddress;
    if (system.isEmpty())
        return answers;
    const sxDnsServerAnswer soa = askSystem(system, pxQuestion.mName, QStringLiteral("SOA"));
    answers.mZone = soa.mError.isEmpty() ? zoneOf(soa, pxQuestion.mName) : QString();
    if (answers.mZone.isEmpty()) {
        answers.mError = QStringLiteral("The zone of %1 was not found: %2")
                             .arg(pxQuestion.mName, soa.mError.isEmpty() ? soa.mRcode : soa.mError);
        return answers;
    }
    const sxDnsServerAnswer ns = askSystem(system, answers.mZone, QStringLiteral("NS"));
    QStringList names = recordData(ns.mAnswer, QStringLiteral("NS"));
    if (names.isEmpty()) {
        answers.mError = QStringLiteral("No NS set of %1: %2").arg(answers.mZone, failure(ns));
        return answers;
    }
    // A resolver may give the set in changing order; sorting lists the servers alike each time.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    for (const QString& name : qAsConst(names)) {
        for (const QString& type : {QStringLiteral("A"), QStringLiteral("AAAA")}) {
            for (const QString& address : recordData(askSystem(system, name, type).mAnswer, type)) {
                // The limit counts addresses, not names: a server with one IPv4 and one IPv6
                // address takes two of the 16 places.
                if (answers.mServers.size() >= kMostServers)
                    break;
                sxDnsAuthoritativeAnswers::sxServer server;
                server.mName = name.endsWith(QLatin1Char('.')) ? name.chopped(1) : name;
                server.mAddress = address;
                answers.mServers << server;
            }
        }
    }
    if (answers.mServers.isEmpty()) {
        answers.mError = QStringLiteral("No address for any name server of %1").arg(answers.mZone);
        return answers;
    }
    for (sxDnsAuthoritativeAnswers::sxServer& server : answers.mServers) {
        sxDnsQuestion question = pxQuestion;
        question.mServerName = server.mName;
        question.mServerAddress = server.mAddress;
        question.mPort = 53;
        // Without recursion the server is to answer from its own data rather than ask others.
        question.mRecursionDesired = false;
        question.mName = answers.mZone;
        question.mType = QStringLiteral("SOA");
        server.mSoa = cxDnsClient::mxAsk(question);
        const bool answering = server.mSoa.mError.isEmpty();
        question.mType = QStringLiteral("NS");
        // The SOA question doubles as a probe: when it fails, its failure stands in for the NS set
        // and for each type, and no further time limits are waited out.
        server.mNs = answering ? cxDnsClient::mxAsk(question) : server.mSoa;
        question.mName = pxQuestion.mName;
        for (const QString& type : pxTypes) {
            question.mType = type;
            // One entry per type even on failure, so that mAnswers stays in step with mTypes;
            // mVerdicts does too when there are validators, and is otherwise left empty.
            server.mAnswers << (answering ? cxDnsClient::mxAsk(question) : server.mSoa);
            if (pxValidators)
                server.mVerdicts << (answering && server.mAnswers.last().mError.isEmpty()
                                         ? pxValidators->mxValidate(question, pxTrustAnchorFile)
                                         : sxDnssecVerdict());
        }
    }
    return answers;
}
