#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "tools/cxDnsBlacklistCodes.h"

class cxDnsOutcomeCheck;
class QDnsLookup;

// One blacklist question: the A record of one name under a zone, retried on failure, each try
// within its own time limit, and for a listed name the TXT reason after it. Decides listed
// (a listing by the zone's return codes), not listed (the name does not exist) or offline
// (anything else, with its reason), reports that once and does nothing more. Lives on the GUI
// thread; its creator deletes it.
class cxDnsBlacklistQuery : public QObject
{
    Q_OBJECT
public:
    enum eVerdict { eVerdict_Listed, eVerdict_NotListed, eVerdict_Offline };

    // Asks pxPrefix + pxZone; without codes only the rules that hold for every zone apply.
    cxDnsBlacklistQuery(QObject* pxParent, const QString& pxPrefix, const QString& pxZone,
                        std::shared_ptr<const cxDnsBlacklistCodes> pxCodes, int pxTimeoutMs,
                        quint8 pxRetries, bool pxWithReason);

    void mxStart();
    bool mxIsDecided() const { return mDecided; }
    eVerdict mxVerdict() const { return mVerdict; }
    quint32 mxTtl() const { return mTtl; }
    // What the answer is no listing for (offline, non-empty). Listed: the meanings of the
    // known codes, each followed by "\n", then every TXT record, its strings joined without
    // blanks, each followed by "\n"; empty without either.
    const QString& mxReason() const { return mReason; }

Q_SIGNALS:
    void mxSig_Decided();

private:
    void mxAsk(int pxType);
    void mxOnFinished();
    void mxOnTimeout();
    void mxDecide(eVerdict pxVerdict);
    void mxOnOutcome(int pxOutcome);
    void mxDropOutcomeCheck();
    // Reason of a query that got no usable answer, by QDnsLookup::Error.
    static QString mxNoAnswerReason(int pxError, const QString& pxErrorString);

    QString mName;                 // query name: prefix and zone
    QString mZone;
    std::shared_ptr<const cxDnsBlacklistCodes> mCodes; // never null
    QDnsLookup* mLookup = nullptr; // the try in progress; a fresh object for every try
    cxDnsOutcomeCheck* mOutcomeCheck = nullptr; // second opinion on an invalid reply
    QTimer mTimer;                 // limit of one try
    quint8 mRetriesSoFar = 0;
    quint8 mRetriesAllowed;
    bool mWithReason;              // fetch the TXT reason of a listed name
    bool mDecided = false;
    eVerdict mVerdict = eVerdict_Offline;
    quint32 mTtl = 0;              // of the matching A record, s
    QString mReason;
};
