#pragma once
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"
#include "tools/sxMailDnsReply.h"

#include <QString>
#include <QStringList>

#include <memory>

class QHostAddress;

// The DNS questions of one mail-check run, asked of one server by cxDnsClient: each question is
// asked once per run, whichever thread asks first, and the others wait for that answer. Blocks
// its callers, who run on worker threads. A reader (mxReader) shares the run's questions and
// answers and keeps the records it read, for one check's page. After mxCancel every question
// not yet asked fails at once, and one under way ends within its time limit.
class cxMailDns
{
public:
    // pxServer: server address, port, time limit and flags; its name and type are not used.
    // pxTrustAnchorFile: what mxValidate validates from (empty: the root's anchor).
    explicit cxMailDns(const sxDnsQuestion& pxServer, const QString& pxTrustAnchorFile = QString());
    cxMailDns(cxMailDns&&) = default;
    cxMailDns(const cxMailDns&) = delete;
    cxMailDns& operator=(const cxMailDns&) = delete;

    // Another reader of this run, with none of the records read yet.
    cxMailDns mxReader() const;
    // pxType as in a zone file ("TXT", "MX"); the records of that type alone are in mRecords.
    sxMailDnsReply mxAsk(const QString& pxName, const QString& pxType);
    // What DNSSEC validation says of pxName's pxType records, asked once per run (DANE needs a
    // secure answer); Indeterminate after mxCancel.
    sxDnssecVerdict mxValidate(const QString& pxName, const QString& pxType);
    // Every reader of the run.
    void mxCancel();
    int mxQuestionsAsked() const; // of the run
    // The answer lines this reader was given, each once, in asking order.
    const QStringList& mxRead() const { return mRead; }

    // A TXT record's data in presentation form as one text, its strings joined without blanks
    // (RFC 7208 3.3, RFC 6376 3.6.2.2).
    static QString mxTxtText(const QString& pxRdata);
    // "4.3.2.1.in-addr.arpa." or the nibbles under ip6.arpa.
    static QString mxReverseName(const QHostAddress& pxAddress);

private:
    struct sxRun;
    explicit cxMailDns(std::shared_ptr<sxRun> pxRun);

    std::shared_ptr<sxRun> mRun;
    QStringList mRead;
};
