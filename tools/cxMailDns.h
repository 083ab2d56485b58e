#pragma once
#include "dns/sxDnsQuestion.h"
#include "tools/sxMailDnsReply.h"

#include <QString>

#include <atomic>
#include <future>
#include <map>
#include <mutex>

// The DNS questions of one mail-check run, asked of one server by cxDnsClient: each question is
// asked once per run, whichever thread asks first, and the others wait for that answer. Blocks
// its callers, who run on worker threads; after mxCancel every question not yet asked fails at
// once, and one under way ends within its time limit.
class cxMailDns
{
public:
    // pxServer: server address, port, time limit and flags; its name and type are not used.
    explicit cxMailDns(const sxDnsQuestion& pxServer);
    cxMailDns(const cxMailDns&) = delete;
    cxMailDns& operator=(const cxMailDns&) = delete;

    // pxType as in a zone file ("TXT", "MX"); the records of that type alone are returned.
    sxMailDnsReply mxAsk(const QString& pxName, const QString& pxType);
    void mxCancel() { mCancelled = true; }
    int mxQuestionsAsked() const { return mAsked; }
    // A TXT record's data in presentation form as one text, its strings joined without blanks
    // (RFC 7208 3.3, RFC 6376 3.6.2.2).
    static QString mxTxtText(const QString& pxRdata);

private:
    sxMailDnsReply mxAskServer(const QString& pxName, const QString& pxType);

    const sxDnsQuestion mServer;
    std::atomic<bool> mCancelled{false};
    std::atomic<int> mAsked{0};
    std::mutex mLock; // guards mReplies
    std::map<QString, std::shared_future<sxMailDnsReply>> mReplies; // by "name TYPE", lower case
};
