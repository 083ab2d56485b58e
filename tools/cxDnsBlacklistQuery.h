#pragma once
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "dns/sxDnsServerAnswer.h"
#include "tools/cxDnsBlacklistCodes.h"
#include "tools/sxBlacklistResolver.h"
#include "tools/sxBlacklistZoneResult.h"

class cxDnsOutcomeCheck;
class QDnsLookup;

// One blacklist question: the A record of one name under a zone, retried on failure, each try
// within its own time limit, and for an answer the zone's TXT records after it. Decides listed
// (a listing by the zone's return codes), not listed (no A record for the name) or offline
// (anything else, with its cause), reports that once and does nothing more. Through the system
// resolver it asks by the toolkit's lookups, through a named resolver by the run's DNS client.
// Lives on the GUI thread; its creator deletes it.
class cxDnsBlacklistQuery : public QObject
{
    Q_OBJECT
public:
    // Asks pxPrefix + pxZone through pxResolver; without codes only the rules that hold for
    // every zone apply.
    cxDnsBlacklistQuery(QObject* pxParent, const QString& pxPrefix, const QString& pxZone,
                        std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                        const sxBlacklistResolver& pxResolver, int pxTimeoutMs, quint8 pxRetries,
                        bool pxWithTxt);

    void mxStart();
    bool mxIsDecided() const { return mDecided; }
    // The zone, outcome, cause, reason, TTL and raw answers; the entry is the creator's to set.
    // Listed: the reason holds the meanings of the known codes, then the TXT records, one a
    // line; offline: why.
    const sxBlacklistZoneResult& mxResult() const { return mResult; }

Q_SIGNALS:
    void mxSig_Decided();

private:
    void mxAsk(int pxType);
    void mxOnFinished();
    void mxOnTimeout();
    void mxOnOutcome(int pxOutcome);
    void mxOnResolverAnswer(quint64 pxId, const sxDnsServerAnswer& pxAnswer);
    void mxDropOutcomeCheck();
    // A try without usable answer: asked again while retries are left, else offline for
    // pxReason; a TXT follow-up decides without its records.
    void mxNoAnswer(const QString& pxReason);
    // Takes the TXT records, each as its strings; then decides.
    void mxTakeTxt(const QList<QList<QByteArray>>& pxRecords);
    // Reads the A answer; the decision waits for the TXT records where they are asked.
    void mxReadAddresses(const QList<QHostAddress>& pxAnswer, quint32 pxTtl);
    void mxDecide(sxBlacklistZoneResult::eOutcome pxOutcome);
    // Reason of a query that got no usable answer, by QDnsLookup::Error.
    static QString mxNoAnswerReason(int pxError, const QString& pxErrorString);

    QString mName;                 // query name: prefix and zone
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes; // never null
    sxBlacklistResolver mResolver;
    int mType = 0;                 // QDnsLookup::Type of the try in progress
    quint64 mAskedId = 0;          // the named resolver's question in progress
    QDnsLookup* mLookup = nullptr; // the system resolver's try in progress; a fresh object for every try
    bool mLookupDone = false;      // mLookup has answered
    cxDnsOutcomeCheck* mOutcomeCheck = nullptr; // second opinion on an invalid reply
    QTimer mTimer;                 // limit of one try
    quint8 mRetriesSoFar = 0;
    quint8 mRetriesAllowed;
    bool mWithTxt;                 // fetch the TXT records of a name that has an A answer
    bool mDecided = false;
    sxBlacklistZoneResult::eOutcome mPending = sxBlacklistZoneResult::eOutcome_Offline; // of the A answer, while the TXT follow-up runs
    sxBlacklistZoneResult mResult;
};
