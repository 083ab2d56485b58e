#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QDnsLookup;

// One blacklist question: the A record of one name under a zone, retried on failure, each try
// within its own time limit, and for a listed name the TXT reason after it. Decides listed
// (a 127.x answer), not listed (the name does not exist) or offline (anything else), reports
// that once and does nothing more. Lives on the GUI thread; its creator deletes it.
class cxDnsBlacklistQuery : public QObject
{
    Q_OBJECT
public:
    enum eVerdict { eVerdict_Listed, eVerdict_NotListed, eVerdict_Offline };

    cxDnsBlacklistQuery(QObject* pxParent, const QString& pxName, int pxTimeoutMs,
                        quint8 pxRetries, bool pxWithReason);

    void mxStart();
    bool mxIsDecided() const { return mDecided; }
    eVerdict mxVerdict() const { return mVerdict; }
    quint32 mxTtl() const { return mTtl; }
    // First string of every TXT record, each followed by "\n"; empty without a reason.
    const QString& mxReason() const { return mReason; }

Q_SIGNALS:
    void mxSig_Decided();

private:
    void mxAsk(int pxType);
    void mxOnFinished();
    void mxOnTimeout();
    void mxDecide(eVerdict pxVerdict);

    QString mName;                 // query name: prefix and zone
    QDnsLookup* mLookup = nullptr; // the try in progress; a fresh object for every try
    QTimer mTimer;                 // limit of one try
    quint8 mRetriesSoFar = 0;
    quint8 mRetriesAllowed;
    bool mWithReason;              // fetch the TXT reason of a listed name
    bool mDecided = false;
    eVerdict mVerdict = eVerdict_Offline;
    quint32 mTtl = 0;              // of the matching A record, s
    QString mReason;
};
