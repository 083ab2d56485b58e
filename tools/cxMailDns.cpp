/*
 * Asks DNS questions for worker threads and shares the answers within one run. Readers made by
 * mxReader point to the same sxRun, where once() keeps one future for each question: the first
 * asker does the work and the others block on its result. mRead belongs to the single reader and
 * has no lock, so each thread needs a reader of its own.
 */
#include "tools/cxMailDns.h"

#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidators.h"
#include "dns/cxDnsRecordText.h"
#include "tools/cxRemoteText.h"

#include <QHostAddress>

#include <atomic>
#include <future>
#include <map>
#include <mutex>

// Held by shared_ptr from every reader, so it lives until the last one is gone, even if the object
// that began the run has been deleted.
struct cxMailDns::sxRun
{
    sxDnsQuestion mServer;
    std::atomic<bool> mCancelled{false};
    std::atomic<int> mAsked{0};
    std::mutex mLock; // guards mReplies
    std::map<QString, std::shared_future<sxMailDnsReply>> mReplies; // by "name. TYPE", lower-case name
    QString mTrustAnchorFile;
    cxDnssecValidators mValidators; // each key and DS record on the way asked once a run
    std::map<QString, std::shared_future<sxDnssecVerdict>> mVerdicts; // as mReplies, under mLock
};

namespace {

// Sets the reason alone and leaves mStatus at the default of sxMailDnsReply, which has to read as
// a failure for the callers.
sxMailDnsReply failure(const QString& pxWhy)
{
    sxMailDnsReply reply;
    reply.mError = pxWhy;
    return reply;
}

sxMailDnsReply askServer(const sxDnsQuestion& pxServer, const QString& pxName, const QString& pxType)
{
    sxDnsQuestion question = pxServer;
    question.mName = pxName;
    question.mType = pxType;
    const sxDnsServerAnswer answer = cxDnsClient::mxAsk(question);
    if (!answer.mError.isEmpty())
        return failure(answer.mError);
    if (answer.mRcode == QLatin1String("SERVFAIL"))
        return failure(QStringLiteral("Server failure (SERVFAIL)"));
    if (answer.mRcode == QLatin1String("REFUSED"))
        return failure(QStringLiteral("Refused by the server (REFUSED)"));
    sxMailDnsReply reply;
    if (answer.mRcode == QLatin1String("NXDOMAIN")) {
        reply.mStatus = sxMailDnsReply::eStatus_NoName;
        return reply;
    }
    if (answer.mRcode != QLatin1String("NOERROR"))
        return failure(answer.mRcode);
    // mLines keeps the whole answer, aliases included, while mRecords gets only the type asked
    // for. An A question answered by one CNAME and one A line gives two lines and one record; with
    // the CNAME alone the status is eStatus_NoRecords.
    reply.mLines = answer.mAnswer;
    for (const QString& line : answer.mAnswer) {
        const cxDnsRecordText::sxRecord record = cxDnsRecordText::mxRecord(line);
        if (record.mValid && record.mType == pxType)
            reply.mRecords << record.mData;
    }
    reply.mStatus = reply.mRecords.isEmpty() ? sxMailDnsReply::eStatus_NoRecords : sxMailDnsReply::eStatus_Records;
    return reply;
}

// The value under pxKey: made by pxMake on the first asker's thread, waited for by the others.
template <typename T, typename F>
T once(std::mutex& pxLock, std::map<QString, std::shared_future<T>>& pxValues, const QString& pxKey, F pxMake)
{
    std::promise<T> promise;
    std::shared_future<T> future;
    bool ours = false;
    {
        std::lock_guard<std::mutex> guard(pxLock);
        auto found = pxValues.find(pxKey);
        if (found == pxValues.end()) {
            future = promise.get_future().share();
            // The future goes into the map before its value exists, so a second asker finds it and
            // waits instead of asking again.
            pxValues.emplace(pxKey, future);
            ours = true;
        } else {
            future = found->second;
        }
    }
    // Runs without the lock, so a slow question holds up only those who want the same key. pxMake
    // must not ask for its own key, as it would wait for itself.
    if (ours)
        promise.set_value(pxMake());
    return future.get();
}

} // namespace

cxMailDns::cxMailDns(const sxDnsQuestion& pxServer, const QString& pxTrustAnchorFile) : mRun(std::make_shared<sxRun>())
{
    mRun->mServer = pxServer;
    mRun->mTrustAnchorFile = pxTrustAnchorFile;
}

cxMailDns::cxMailDns(std::shared_ptr<sxRun> pxRun) : mRun(std::move(pxRun)) {}

cxMailDns cxMailDns::mxReader() const
{
    return cxMailDns(mRun);
}

void cxMailDns::mxCancel()
{
    mRun->mCancelled = true;
}

int cxMailDns::mxQuestionsAsked() const
{
    return mRun->mAsked;
}

sxMailDnsReply cxMailDns::mxAsk(const QString& pxName, const QString& pxType)
{
    // Tested before the lookup: after a cancel even questions already answered fail, and this
    // failure is not stored as the question's reply.
    if (mRun->mCancelled)
        return failure(QStringLiteral("Cancelled"));
    // Name and type are brought to one form for the key, so "Example.org" with "mx" and
    // "example.org." with "MX" share the entry "example.org. MX".
    QString name = pxName.toLower();
    if (!name.endsWith(QLatin1Char('.')))
        name += QLatin1Char('.');
    const QString type = pxType.toUpper();
    const sxMailDnsReply reply = once(mRun->mLock, mRun->mReplies, name + QLatin1Char(' ') + type, [&] {
        // Counted inside the maker, so a reply taken over from another asker adds nothing.
        // Validations are not counted.
        ++mRun->mAsked;
        return askServer(mRun->mServer, name, type);
    });
    // Also done for replies that another reader asked for, so that each reader lists everything
    // its own check relied on.
    for (const QString& line : reply.mLines)
        if (!mRead.contains(line))
            mRead << line;
    return reply;
}

sxDnssecVerdict cxMailDns::mxValidate(const QString& pxName, const QString& pxType)
{
    if (mRun->mCancelled)
        return sxDnssecVerdict();
    QString name = pxName.toLower();
    if (!name.endsWith(QLatin1Char('.')))
        name += QLatin1Char('.');
    const QString type = pxType.toUpper();
    return once(mRun->mLock, mRun->mVerdicts, name + QLatin1Char(' ') + type, [&] {
        sxDnsQuestion question = mRun->mServer;
        question.mName = name;
        question.mType = type;
        question.mDnssecOk = true;
        return mRun->mValidators.mxValidate(question, mRun->mTrustAnchorFile);
    });
}

QString cxMailDns::mxTxtText(const QString& pxRdata)
{
    return cxRemoteText::mxTxtRecord(cxDnsRecordText::mxCharacterStrings(pxRdata));
}

QString cxMailDns::mxReverseName(const QHostAddress& pxAddress)
{
    QString name;
    if (pxAddress.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 value = pxAddress.toIPv4Address();
        for (int shift = 0; shift < 32; shift += 8)
            name += QString::number((value >> shift) & 0xff) + QLatin1Char('.');
        return name + QStringLiteral("in-addr.arpa.");
    }
    const Q_IPV6ADDR bytes = pxAddress.toIPv6Address();
    // Goes from the last byte to the first and puts the low nibble before the high one, so a final
    // byte of 0x53 gives "3.5." and 2001:db8::53 ends in "8.b.d.0.1.0.0.2.ip6.arpa.".
    for (int index = 15; index >= 0; --index) {
        name += QString::number(bytes[index] & 0x0f, 16) + QLatin1Char('.');
        name += QString::number(bytes[index] >> 4, 16) + QLatin1Char('.');
    }
    return name + QStringLiteral("ip6.arpa.");
}
