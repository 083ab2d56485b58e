/*
 * Evaluates SPF (RFC 7208) in two ways: for one sender, giving the verdict a receiver would reach,
 * and for a domain's record as a whole, giving findings about it. Both run the same recursive
 * walk, which reads a domain's TXT record, tries its terms from left to right and enters the
 * records that include and redirect name. One walk object carries the counters, the printed tree
 * and the findings through all levels, so the limits hold for the whole evaluation and not for
 * each record. The record check afterwards runs a separate sender evaluation for each MX address.
 */
#include "tools/cxSpfEvaluator.h"

#include "tools/cxMailDns.h"
#include "tools/cxSpfMacro.h"
#include "tools/cxSpfRecord.h"

#include <QDateTime>

namespace {

using sxResult = sxSpfVerdict::eResult;

// A walk through a domain's records: one check_host(), or every term of the record's checks.
struct sxWalk
{
    // Every level of the recursion works on this one object by reference. A new evaluation needs a
    // new one, or its counts would start where the last ended.
    sxWalk(cxMailDns& pxDns, const sxSpfSender& pxSender, bool pxEveryTerm)
        : mDns(pxDns), mSender(pxSender), mEveryTerm(pxEveryTerm)
    {
    }
    cxMailDns& mDns;
    sxSpfSender mSender;   // the address is null when every term is walked
    bool mEveryTerm;       // the record's checks: no term matches but "all"
    int mLookups = 0;
    // Lookups whose answer held nothing; they have a limit of their own besides that on mLookups.
    int mVoids = 0;
    QStringList mTree;
    sxMailFindings mFindings;
    QString mExplanation;
    QString mRecord;       // the first record read
    bool mRecordRead = false; // the domain's own record is one valid record
    QStringList mChain;    // domains being evaluated, for the walk of every term
};

// What one term or record came to.
struct sxOutcome
{
    // NoMatch moves on to the next term, Match lets the term's qualifier decide the result, and
    // Result ends the record at once. The mResult of a Match is only a filler and is not read.
    enum eKind { eKind_NoMatch, eKind_Match, eKind_Result } mKind = eKind_NoMatch;
    sxResult mResult = sxResult::eResult_Neutral; // eKind_Result
    QString mReason;
};

sxOutcome result(sxResult pxResult, const QString& pxReason)
{
    return {sxOutcome::eKind_Result, pxResult, pxReason};
}

// The walk of every term stops counting here, so that a loop of includes ends.
constexpr int cWalkCap = 50;

QString lookupsText(int pxCount)
{
    return pxCount == 1 ? QStringLiteral("1 DNS lookup") : QStringLiteral("%1 DNS lookups").arg(pxCount);
}

// A multi-label name with labels of 1 to 63 characters (RFC 7208 4.3).
bool validDomain(const QString& pxName)
{
    // The final dot is dropped before the length is measured, so it does not count towards the
    // 253. "localhost" fails with one label, and "a..example" fails on its empty middle label.
    QString name = pxName;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const QStringList labels = name.split(QLatin1Char('.'));
    if (labels.size() < 2 || name.size() > 253)
        return false;
    for (const QString& label : labels)
        if (label.isEmpty() || label.size() > 63)
            return false;
    return true;
}

bool isIpv4(const QHostAddress& pxIp)
{
    return pxIp.protocol() == QAbstractSocket::IPv4Protocol;
}

// Brings names to one form, lower case and without the root dot, so that they can be compared with
// == and endsWith and looked up in the chain.
QString withoutDot(QString pxName)
{
    if (pxName.endsWith(QLatin1Char('.')))
        pxName.chop(1);
    return pxName.toLower();
}

class cxWalker
{
public:
    explicit cxWalker(sxWalk& pxWalk) : mWalk(pxWalk) {}

    // pxDepth is 0 for the domain asked about and grows by one with each include or redirect; it
    // sets the indentation and marks the domain's own record. pxExplain is false inside an
    // include, whose exp= must not speak for the outer domain.
    sxOutcome mxCheckHost(const QString& pxDomain, int pxDepth, bool pxExplain);

private:
    sxOutcome mxTerm(const sxSpfTerm& pxTerm, const QString& pxDomain, int pxDepth);
    sxOutcome mxAddresses(const QString& pxName, int pxCidr4, int pxCidr6, const QString& pxWhat,
                          bool pxCountVoid);
    sxOutcome mxPtr(const QString& pxTarget);
    QStringList mxValidatedNames();
    // The term's target name, or a result that ends the term (a macro fault).
    bool mxTarget(const sxSpfTerm& pxTerm, const QString& pxDomain, QString* pxTarget, sxOutcome* pxFault);
    bool mxLookupOverLimit();
    bool mxVoidOverLimit();
    void mxFinding(sxMailFinding::eLevel pxLevel, const QString& pxText);
    QString mxExplanation(const sxSpfRecord& pxRecord, const QString& pxDomain);
    cxSpfMacro::sxContext mxContext(const QString& pxDomain);

    sxWalk& mWalk;
};

void cxWalker::mxFinding(sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    // A record reached by two includes would report the same thing twice, so a text already
    // present is dropped, whatever its level.
    for (const sxMailFinding& known : mWalk.mFindings)
        if (known.mText == pxText)
            return;
    mWalk.mFindings << sxMailFinding{pxLevel, QStringLiteral("SPF"), pxText};
}

// Counts first and then compares, so the call itself is the lookup and must be made once for each
// counted term. The count may equal the limit; the one after it trips. The walk of every term
// keeps counting past the limit, so that the real total can be reported.
bool cxWalker::mxLookupOverLimit()
{
    ++mWalk.mLookups;
    return !mWalk.mEveryTerm && mWalk.mLookups > cxSpfEvaluator::cLookupLimit;
}

// Like mxLookupOverLimit this counts on every call, so callers test for an empty answer first and
// reach it only through &&, an if or a conditional.
bool cxWalker::mxVoidOverLimit()
{
    ++mWalk.mVoids;
    return !mWalk.mEveryTerm && mWalk.mVoids > cxSpfEvaluator::cVoidLimit;
}

cxSpfMacro::sxContext cxWalker::mxContext(const QString& pxDomain)
{
    cxSpfMacro::sxContext context;
    context.mSender = mWalk.mSender;
    context.mDomain = pxDomain;
    context.mNow = QDateTime::currentSecsSinceEpoch();
    // Asks DNS only when it is called, so building a context costs no PTR question. The domain is
    // captured by value, because the callback belongs to a context that is returned from here.
    context.mValidatedName = [this, pxDomain] {
        // %{p} (7.3): a validated name in the domain if there is one, else any, else "unknown".
        const QStringList names = mxValidatedNames();
        // The added dot keeps the comparison to whole labels: mail.example.com is in example.com,
        // badexample.com is not.
        for (const QString& name : names)
            if (name == pxDomain || name.endsWith(QLatin1Char('.') + pxDomain))
                return name;
        return names.isEmpty() ? QStringLiteral("unknown") : names.first();
    };
    return context;
}

// On false, pxFault holds what the term came to: NoMatch when the name cannot be known without a
// message, PermError when the macro cannot be expanded. On true only pxTarget is set. A term
// without a domain uses the domain whose record is being read, which inside an include is the
// included one.
bool cxWalker::mxTarget(const sxSpfTerm& pxTerm, const QString& pxDomain, QString* pxTarget,
                        sxOutcome* pxFault)
{
    if (pxTerm.mDomainSpec.isEmpty()) {
        *pxTarget = pxDomain;
        return true;
    }
    if (mWalk.mEveryTerm && cxSpfMacro::mxNamesSender(pxTerm.mDomainSpec)) {
        *pxFault = sxOutcome{}; // depends on the message: nothing to ask without one
        return false;
    }
    QString expanded;
    QString error;
    if (!cxSpfMacro::mxExpand(pxTerm.mDomainSpec, mxContext(pxDomain), false, &expanded, &error)) {
        *pxFault = result(sxResult::eResult_PermError,
                          QStringLiteral("\"%1\": %2 (RFC 7208 7.1)").arg(pxTerm.mText, error));
        return false;
    }
    expanded = withoutDot(expanded);
    // Longer than 253: labels go from the left until it fits (7.3).
    while (expanded.size() > 253 && expanded.contains(QLatin1Char('.')))
        expanded = expanded.section(QLatin1Char('.'), 1);
    *pxTarget = expanded;
    return true;
}

sxOutcome cxWalker::mxAddresses(const QString& pxName, int pxCidr4, int pxCidr6, const QString& pxWhat,
                                bool pxCountVoid)
{
    QStringList types;
    if (mWalk.mEveryTerm)
        types << QStringLiteral("A") << QStringLiteral("AAAA");
    else
        types << (isIpv4(mWalk.mSender.mIp) ? QStringLiteral("A") : QStringLiteral("AAAA"));
    bool empty = true;
    for (const QString& type : types) {
        const sxMailDnsReply reply = mWalk.mDns.mxAsk(pxName, type);
        if (reply.mStatus == sxMailDnsReply::eStatus_Failure)
            return result(sxResult::eResult_TempError,
                          QStringLiteral("%1: %2 %3 not answered: %4 (RFC 7208 5)").arg(pxWhat, pxName, type, reply.mError));
        // Stays true only if all the types asked came back void, so a name with A but no AAAA
        // records is not a void lookup, and a name with neither counts as one and not two.
        empty = empty && reply.mxVoid();
        if (mWalk.mEveryTerm)
            continue;
        for (const QString& text : reply.mRecords) {
            const QHostAddress address(text.trimmed());
            const int cidr = isIpv4(address) ? pxCidr4 : pxCidr6;
            if (mWalk.mSender.mIp.isInSubnet(address, cidr))
                return {sxOutcome::eKind_Match, sxResult::eResult_Neutral,
                        QStringLiteral("%1 is an address of %2").arg(mWalk.mSender.mIp.toString(), pxName)};
        }
    }
    // The order matters: mxVoidOverLimit adds to the count, so it may run only for an empty answer
    // that the caller wants counted.
    if (empty && pxCountVoid && mxVoidOverLimit())
        return result(sxResult::eResult_PermError,
                      QStringLiteral("more than %1 void lookups (RFC 7208 4.6.4)").arg(cxSpfEvaluator::cVoidLimit));
    return {};
}

QStringList cxWalker::mxValidatedNames()
{
    QStringList validated;
    const sxMailDnsReply names = mWalk.mDns.mxAsk(cxMailDns::mxReverseName(mWalk.mSender.mIp), QStringLiteral("PTR"));
    const QString type = isIpv4(mWalk.mSender.mIp) ? QStringLiteral("A") : QStringLiteral("AAAA");
    // At most 10 names are looked at; the rest are ignored (5.5, 4.6.4).
    for (const QString& raw : names.mRecords.mid(0, cxSpfEvaluator::cNameLimit)) {
        const QString name = withoutDot(raw.trimmed());
        const sxMailDnsReply addresses = mWalk.mDns.mxAsk(name, type);
        for (const QString& text : addresses.mRecords)
            if (QHostAddress(text.trimmed()) == mWalk.mSender.mIp) {
                validated << name;
                break;
            }
    }
    return validated;
}

sxOutcome cxWalker::mxPtr(const QString& pxTarget)
{
    for (const QString& name : mxValidatedNames())
        if (name == pxTarget || name.endsWith(QLatin1Char('.') + pxTarget))
            return {sxOutcome::eKind_Match, sxResult::eResult_Neutral,
                    QStringLiteral("%1 has the validated name %2").arg(mWalk.mSender.mIp.toString(), name)};
    return {};
}

// Terms that need no DNS are settled in the first switch. The others first have their target name
// worked out, then ask in the second. The caller has already counted the term as a lookup, so only
// void answers are counted here.
sxOutcome cxWalker::mxTerm(const sxSpfTerm& pxTerm, const QString& pxDomain, int pxDepth)
{
    const QHostAddress& ip = mWalk.mSender.mIp;
    switch (pxTerm.mKind) {
    case sxSpfTerm::eKind_All:
        if (pxTerm.mQualifier == QLatin1Char('+'))
            mxFinding(sxMailFinding::eLevel_Problem,
                      QStringLiteral("\"%1\" at %2 lets every server on the internet send for it (RFC 7208 5.1)")
                          .arg(pxTerm.mText, pxDomain));
        else if (pxTerm.mQualifier == QLatin1Char('?'))
            mxFinding(sxMailFinding::eLevel_Warning,
                      QStringLiteral("\"%1\" at %2 says nothing about other servers (RFC 7208 5.1)")
                          .arg(pxTerm.mText, pxDomain));
        return {sxOutcome::eKind_Match, sxResult::eResult_Neutral, QStringLiteral("every address matches")};
    case sxSpfTerm::eKind_Ip4:
    case sxSpfTerm::eKind_Ip6: {
        const int cidr = pxTerm.mKind == sxSpfTerm::eKind_Ip4 ? pxTerm.mCidr4 : pxTerm.mCidr6;
        // The address is null when every term is walked, so no network matches then and the walk
        // goes on to the next term.
        if (!ip.isNull() && ip.protocol() == pxTerm.mNetwork.protocol() && ip.isInSubnet(pxTerm.mNetwork, cidr))
            return {sxOutcome::eKind_Match, sxResult::eResult_Neutral,
                    QStringLiteral("%1 is in %2/%3").arg(ip.toString(), pxTerm.mNetwork.toString()).arg(cidr)};
        return {};
    }
    default:
        break;
    }
    QString target;
    sxOutcome fault;
    if (!mxTarget(pxTerm, pxDomain, &target, &fault))
        return fault;
    switch (pxTerm.mKind) {
    case sxSpfTerm::eKind_A:
        return mxAddresses(target, pxTerm.mCidr4, pxTerm.mCidr6, pxTerm.mText, true);
    case sxSpfTerm::eKind_Mx: {
        const sxMailDnsReply reply = mWalk.mDns.mxAsk(target, QStringLiteral("MX"));
        if (reply.mStatus == sxMailDnsReply::eStatus_Failure)
            return result(sxResult::eResult_TempError,
                          QStringLiteral("%1: MX of %2 not answered: %3 (RFC 7208 5)").arg(pxTerm.mText, target, reply.mError));
        if (reply.mxVoid() && mxVoidOverLimit())
            return result(sxResult::eResult_PermError,
                          QStringLiteral("more than %1 void lookups (RFC 7208 4.6.4)").arg(cxSpfEvaluator::cVoidLimit));
        // Too many hosts is an error for a sender, but the walk of every term notes it and goes
        // on, so that one fault does not hide those behind it.
        if (reply.mRecords.size() > cxSpfEvaluator::cNameLimit) {
            const QString why = QStringLiteral("\"%1\" at %2 names %3 MX hosts, the limit is %4 (RFC 7208 4.6.4)")
                                    .arg(pxTerm.mText, pxDomain).arg(reply.mRecords.size()).arg(cxSpfEvaluator::cNameLimit);
            if (!mWalk.mEveryTerm)
                return result(sxResult::eResult_PermError, why);
            mxFinding(sxMailFinding::eLevel_Problem, why);
        }
        // Without a sender there is nothing to compare, so the addresses of the MX hosts are not
        // asked for.
        if (mWalk.mEveryTerm)
            return {};
        for (const QString& record : reply.mRecords) {
            // A record reads "10 mail.example.com.", and the second field without its dot is the
            // host. A null MX, "0 .", leaves an empty name.
            const QString exchange = withoutDot(record.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty));
            if (exchange.isEmpty())
                continue; // a null MX names no host
            // Void answers for the single hosts are not counted, only one for the MX question
            // itself. The first host that matches or cannot be looked up ends the term, so later
            // hosts are not asked.
            const sxOutcome found = mxAddresses(exchange, pxTerm.mCidr4, pxTerm.mCidr6, pxTerm.mText, false);
            if (found.mKind != sxOutcome::eKind_NoMatch)
                return found;
        }
        return {};
    }
    case sxSpfTerm::eKind_Ptr:
        mxFinding(sxMailFinding::eLevel_Warning,
                  QStringLiteral("\"%1\" at %2: ptr is slow and unreliable and should not be used (RFC 7208 5.5)")
                      .arg(pxTerm.mText, pxDomain));
        return mWalk.mEveryTerm ? sxOutcome{} : mxPtr(target);
    case sxSpfTerm::eKind_Exists: {
        // Always an A question, whatever the sender's family (5.7).
        const sxMailDnsReply reply = mWalk.mDns.mxAsk(target, QStringLiteral("A"));
        if (reply.mStatus == sxMailDnsReply::eStatus_Failure)
            return result(sxResult::eResult_TempError,
                          QStringLiteral("%1: A of %2 not answered: %3 (RFC 7208 5)").arg(pxTerm.mText, target, reply.mError));
        // The void count goes up in the condition, so an empty answer is NoMatch until the limit
        // is passed and PermError after that.
        if (reply.mxVoid())
            return mxVoidOverLimit() ? result(sxResult::eResult_PermError,
                                              QStringLiteral("more than %1 void lookups (RFC 7208 4.6.4)").arg(cxSpfEvaluator::cVoidLimit))
                                     : sxOutcome{};
        if (mWalk.mEveryTerm)
            return {};
        // What the A records contain plays no part; that there are some is the match.
        return {sxOutcome::eKind_Match, sxResult::eResult_Neutral, QStringLiteral("%1 exists").arg(target)};
    }
    case sxSpfTerm::eKind_Include: {
        // Runs the whole check for the other domain on the same counters, so its lookups use up
        // the same limit.
        const sxOutcome inner = mxCheckHost(target, pxDepth + 1, false);
        if (inner.mKind != sxOutcome::eKind_Result)
            return inner;
        // Include asks whether the other domain would pass the sender and does not take over its
        // verdict. Pass is a match; Fail, SoftFail and Neutral are no match, so an inner "-all"
        // does not reject mail for the outer domain. A target without a record is an error of the
        // record that names it.
        switch (inner.mResult) {
        case sxResult::eResult_Pass:
            return {sxOutcome::eKind_Match, sxResult::eResult_Neutral,
                    QStringLiteral("%1 passes at %2").arg(ip.toString(), target)};
        case sxResult::eResult_TempError:
            return inner;
        case sxResult::eResult_None:
            return result(sxResult::eResult_PermError,
                          QStringLiteral("\"%1\" at %2: %3 (RFC 7208 5.2)").arg(pxTerm.mText, pxDomain, inner.mReason));
        case sxResult::eResult_PermError:
            return inner;
        default:
            return {};
        }
    }
    default:
        return {};
    }
}

// The exp= name is expanded and asked for TXT, and the text found is expanded in turn. Neither
// question is added to the lookup count. No answer, or more than one record, gives an empty
// string.
QString cxWalker::mxExplanation(const sxSpfRecord& pxRecord, const QString& pxDomain)
{
    // Any fault here leaves the explanation out and the result as it is (6.2).
    QString name;
    QString error;
    if (!cxSpfMacro::mxExpand(pxRecord.mTerms.at(pxRecord.mExp).mDomainSpec, mxContext(pxDomain), false, &name, &error))
        return QString();
    const sxMailDnsReply reply = mWalk.mDns.mxAsk(withoutDot(name), QStringLiteral("TXT"));
    if (reply.mRecords.size() != 1)
        return QString();
    QString text;
    if (!cxSpfMacro::mxExpand(cxMailDns::mxTxtText(reply.mRecords.first()), mxContext(pxDomain), true, &text, &error))
        return QString();
    return text;
}

// Returns a Result on every path, including Neutral when nothing matched. Calls itself through
// include and redirect, and each call adds its lines to the shared tree.
sxOutcome cxWalker::mxCheckHost(const QString& pxDomain, int pxDepth, bool pxExplain)
{
    const QString domain = withoutDot(pxDomain);
    const QString indent(pxDepth * 4, QLatin1Char(' ')); // below the include's line
    if (!validDomain(domain))
        return result(sxResult::eResult_None, QStringLiteral("\"%1\" is not a domain name (RFC 7208 4.3)").arg(domain));
    if (mWalk.mEveryTerm) {
        // The chain holds only domains still being evaluated, so this finds real loops (a includes
        // b, b includes a) and not one domain included twice side by side.
        if (mWalk.mChain.contains(domain)) {
            mxFinding(sxMailFinding::eLevel_Problem,
                      QStringLiteral("%1 includes itself: %2 (RFC 7208 4.6.4)").arg(domain, (mWalk.mChain << domain).join(QStringLiteral(" → "))));
            return result(sxResult::eResult_PermError, QStringLiteral("%1 includes itself").arg(domain));
        }
        // Tested on entering a record, so a long record may carry the count past the cap, and the
        // next one entered with 51 or more ends the walk. It stops chains that never repeat a name
        // or that branch widely, which the loop test above does not catch.
        if (mWalk.mLookups > cWalkCap)
            return result(sxResult::eResult_PermError, QStringLiteral("more than %1 DNS lookups").arg(cWalkCap));
    }
    // This question is not counted itself; the include or redirect that led here was counted as a
    // term.
    const sxMailDnsReply reply = mWalk.mDns.mxAsk(domain, QStringLiteral("TXT"));
    if (reply.mStatus == sxMailDnsReply::eStatus_Failure)
        return result(sxResult::eResult_TempError,
                      QStringLiteral("TXT of %1 not answered: %2 (RFC 7208 4.4)").arg(domain, reply.mError));
    QStringList records;
    for (const QString& data : reply.mRecords) {
        const QString text = cxMailDns::mxTxtText(data);
        if (cxSpfRecord::mxIsSpf(text))
            records << text;
    }
    if (records.isEmpty())
        return result(sxResult::eResult_None, QStringLiteral("%1 has no SPF record (RFC 7208 4.5)").arg(domain));
    // The outermost domain is read first, so this keeps its record and not one from an include.
    if (mWalk.mRecord.isEmpty())
        mWalk.mRecord = records.first();
    // Added before the checks for several records and for syntax, so that the tree shows a record
    // that is then refused.
    mWalk.mTree << indent + domain + QStringLiteral(": ") + records.join(QStringLiteral(" | "));
    if (records.size() > 1)
        return result(sxResult::eResult_PermError,
                      QStringLiteral("%1 has %2 SPF records, one is allowed (RFC 7208 4.5)").arg(domain).arg(records.size()));
    const sxSpfRecord record = cxSpfRecord::mxRead(records.first());
    if (!record.mError.isEmpty())
        return result(sxResult::eResult_PermError,
                      QStringLiteral("the record of %1 is not valid: %2 (RFC 7208 4.6)").arg(domain, record.mError));
    if (pxDepth == 0)
        mWalk.mRecordRead = true;
    mWalk.mChain << domain;
    // From here on every way out must go through finish, which takes the domain off the chain. A
    // plain return would leave it there, and a later include of the same domain would look like a
    // loop.
    const auto finish = [this](const sxOutcome& pxOutcome) {
        mWalk.mChain.removeLast();
        return pxOutcome;
    };
    static const QString qualifiers = QStringLiteral("+?-~");
    // Runs parallel to the characters above: "+" is Pass, "?" Neutral, "-" Fail, "~" SoftFail.
    // Changing the order of one means changing the other.
    static const sxResult qualified[] = {sxResult::eResult_Pass, sxResult::eResult_Neutral,
                                         sxResult::eResult_Fail, sxResult::eResult_SoftFail};
    // Indexed by the term's kind, so the entries must follow the order of the sxSpfTerm kinds that
    // come before eKind_Redirect; ip4 and ip6 share 5.6.
    static const char* const sections[] = {"5.1", "5.2", "5.3", "5.4", "5.5", "5.6", "5.6", "5.7"};
    for (const sxSpfTerm& term : record.mTerms) {
        // Modifiers are no mechanisms and do not match: redirect is followed only after the loop,
        // and exp is read only on a Fail.
        if (term.mKind >= sxSpfTerm::eKind_Redirect)
            continue;
        // The line's index is kept because an include adds lines below it before its own count is
        // known. An include counts 1, and an "a" inside it 1 more, so its line ends in "2 DNS
        // lookups".
        const int line = mWalk.mTree.size();
        const int before = mWalk.mLookups;
        mWalk.mTree << indent + QStringLiteral("  ") + term.mText;
        if (term.mxCountsLookup() && mxLookupOverLimit())
            return finish(result(sxResult::eResult_PermError,
                                 QStringLiteral("more than %1 DNS lookups, at \"%2\" of %3 (RFC 7208 4.6.4)")
                                     .arg(cxSpfEvaluator::cLookupLimit).arg(term.mText, domain)));
        const sxOutcome outcome = mxTerm(term, domain, pxDepth);
        if (mWalk.mLookups > before)
            mWalk.mTree[line] += QStringLiteral(" — ") + lookupsText(mWalk.mLookups - before);
        if (outcome.mKind == sxOutcome::eKind_Result)
            return finish(outcome);
        if (outcome.mKind == sxOutcome::eKind_NoMatch)
            continue;
        const sxResult matched = qualified[qualifiers.indexOf(term.mQualifier)];
        const QString reason = QStringLiteral("%1 matched \"%2\" of %3: %4 (RFC 7208 %5)")
                                   .arg(mWalk.mSender.mIp.toString(), term.mText, domain, outcome.mReason,
                                        QLatin1String(sections[term.mKind]));
        if (matched == sxResult::eResult_Fail && pxExplain && record.mExp >= 0 && !mWalk.mEveryTerm)
            mWalk.mExplanation = mxExplanation(record, domain);
        return finish(result(matched, reason));
    }
    // Reached only when no term matched. "all" matches every address, so a record that contains it
    // does not follow its redirect.
    if (record.mRedirect >= 0) {
        const sxSpfTerm& redirect = record.mTerms.at(record.mRedirect);
        const int line = mWalk.mTree.size();
        const int before = mWalk.mLookups;
        mWalk.mTree << indent + QStringLiteral("  ") + redirect.mText;
        if (mxLookupOverLimit())
            return finish(result(sxResult::eResult_PermError,
                                 QStringLiteral("more than %1 DNS lookups, at \"%2\" of %3 (RFC 7208 4.6.4)")
                                     .arg(cxSpfEvaluator::cLookupLimit).arg(redirect.mText, domain)));
        QString target;
        sxOutcome fault;
        // A NoMatch fault means that the target depends on the message. There is no next term to
        // go on to, so it becomes Neutral with no reason.
        if (!mxTarget(redirect, domain, &target, &fault))
            return finish(fault.mKind == sxOutcome::eKind_Result ? fault : result(sxResult::eResult_Neutral, QString()));
        // The redirected domain's record and its exp= take this one's place (6.1, 6.2).
        sxOutcome outcome = mxCheckHost(target, pxDepth + 1, pxExplain);
        mWalk.mTree[line] += QStringLiteral(" — ") + lookupsText(mWalk.mLookups - before);
        // A redirect to a domain without a record is an error here, as the redirecting record then
        // has no policy at all.
        if (outcome.mKind == sxOutcome::eKind_Result && outcome.mResult == sxResult::eResult_None)
            outcome = result(sxResult::eResult_PermError,
                             QStringLiteral("\"%1\" of %2: %3 (RFC 7208 6.1)").arg(redirect.mText, domain, outcome.mReason));
        return finish(outcome);
    }
    return finish(result(sxResult::eResult_Neutral,
                         QStringLiteral("no term of %1 matched %2 (RFC 7208 4.7)").arg(domain, mWalk.mSender.mIp.toString())));
}

sxSpfVerdict verdictOf(const sxWalk& pxWalk, const sxOutcome& pxOutcome)
{
    sxSpfVerdict verdict;
    verdict.mResult = pxOutcome.mResult;
    verdict.mReason = pxOutcome.mReason;
    // An explanation belongs to a Fail, so it is handed on with no other result.
    verdict.mExplanation = verdict.mResult == sxResult::eResult_Fail ? pxWalk.mExplanation : QString();
    verdict.mRecord = pxWalk.mRecord;
    verdict.mLookups = pxWalk.mLookups;
    verdict.mVoidLookups = pxWalk.mVoids;
    verdict.mTree = pxWalk.mTree;
    return verdict;
}

} // namespace

cxSpfEvaluator::cxSpfEvaluator(cxMailDns& pxDns) : mDns(pxDns) {}

// Works on a copy of the sender in the walk, so the address and domain put right below do not
// reach the caller's object. Findings noted on the way are not passed on; the verdict carries only
// the result, reason, counts and tree.
sxSpfVerdict cxSpfEvaluator::mxCheckHost(const sxSpfSender& pxSender)
{
    sxWalk walk(mDns, pxSender, false);
    bool mapped = false;
    const quint32 v4 = pxSender.mIp.toIPv4Address(&mapped);
    if (mapped)
        walk.mSender.mIp = QHostAddress(v4); // IPv4-mapped IPv6 counts as IPv4 (5)
    // Mail with an empty return path, such as a bounce, has no sender domain, so the HELO name is
    // checked in its place.
    if (walk.mSender.mDomain.isEmpty())
        walk.mSender.mDomain = pxSender.mHelo;
    cxWalker walker(walk);
    return verdictOf(walk, walker.mxCheckHost(walk.mSender.mDomain, 0, true));
}

// Walks the record with no sender, turns what was met into findings, then tests each MX address as
// a real sender. The lookup total is that of the walk, which goes past the limit a sender check
// stops at.
sxSpfVerdict cxSpfEvaluator::mxCheckRecord(const QString& pxDomain, const QVector<QHostAddress>& pxMxAddresses)
{
    sxSpfSender nobody;
    nobody.mDomain = pxDomain;
    sxWalk walk(mDns, nobody, true);
    cxWalker walker(walk);
    const sxOutcome outcome = walker.mxCheckHost(pxDomain, 0, false);
    sxSpfVerdict verdict = verdictOf(walk, outcome);
    const QString topic = QStringLiteral("SPF");
    sxMailFindings& findings = verdict.mFindings;
    if (outcome.mResult == sxResult::eResult_None) {
        findings << sxMailFinding{sxMailFinding::eLevel_Warning, topic,
                                  QStringLiteral("No SPF record: receivers cannot tell which servers send for %1 (RFC 7208 4.5)").arg(withoutDot(pxDomain))};
        return verdict;
    }
    if (outcome.mResult == sxResult::eResult_PermError)
        findings << sxMailFinding{sxMailFinding::eLevel_Problem, topic, QStringLiteral("permerror: ") + outcome.mReason};
    else if (outcome.mResult == sxResult::eResult_TempError)
        findings << sxMailFinding{sxMailFinding::eLevel_Warning, topic, QStringLiteral("temperror: ") + outcome.mReason};
    // If the domain's own record could not be read as one valid record, its counts would mean
    // nothing. An error deeper down, in an include, still lets them be reported.
    if (!walk.mRecordRead)
        return verdict;
    if (walk.mLookups > cLookupLimit)
        findings << sxMailFinding{sxMailFinding::eLevel_Problem, topic,
                                  QStringLiteral("%1, the limit is %2 (RFC 7208 4.6.4)").arg(lookupsText(walk.mLookups)).arg(cLookupLimit)};
    else
        findings << sxMailFinding{sxMailFinding::eLevel_Ok, topic,
                                  QStringLiteral("%1 of %2 DNS lookups (RFC 7208 4.6.4)").arg(walk.mLookups).arg(cLookupLimit)};
    if (walk.mVoids > cVoidLimit)
        findings << sxMailFinding{sxMailFinding::eLevel_Warning, topic,
                                  QStringLiteral("%1 void lookups, the limit is %2 (RFC 7208 4.6.4)").arg(walk.mVoids).arg(cVoidLimit)};
    findings << walk.mFindings;
    // With either error the MX addresses are not tried; the error is already among the findings.
    if (outcome.mResult == sxResult::eResult_PermError || outcome.mResult == sxResult::eResult_TempError)
        return verdict;
    int authorised = 0;
    for (const QHostAddress& address : pxMxAddresses) {
        sxSpfSender sender;
        sender.mIp = address;
        sender.mDomain = pxDomain;
        // No message exists, so the domain stands in for the HELO name as well.
        sender.mHelo = pxDomain;
        const sxSpfVerdict mx = mxCheckHost(sender);
        if (mx.mResult == sxResult::eResult_Pass)
            ++authorised;
        else
            findings << sxMailFinding{sxMailFinding::eLevel_Warning, topic,
                                      QStringLiteral("MX %1 may not send for the domain: %2, %3")
                                          .arg(address.toString(), sxSpfVerdict::mxResultName(mx.mResult), mx.mReason)};
    }
    // An empty list would give 0 == 0, so at least one address must have passed before this is
    // said.
    if (authorised > 0 && authorised == pxMxAddresses.size())
        findings << sxMailFinding{sxMailFinding::eLevel_Ok, topic, QStringLiteral("Every MX address may send for the domain (pass)")};
    return verdict;
}
