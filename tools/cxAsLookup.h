#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QQueue>

#include "tools/sxAsHop.h"
#include "tools/sxAsOriginZones.h"

class QDnsLookup;
class QNetworkAccessManager;
struct sxRdapResult;

// Asks an origin service who announces an address and what its ASes are called, beside the runs
// that show them: each question goes to the system's resolver, whose work runs on the toolkit's
// own threads, at most a few at once, each within its own time limit. Where the service says
// nothing of an address or an AS, RDAP is asked (the address's network, whose registry may name
// its origin ASes, and the AS's autnum object). One question per address and per AS: answers are
// kept for their TTL while the program runs (at most a bounded number), and a question under way
// is never asked twice. Lives on the window's thread.
class cxAsLookup : public QObject
{
    Q_OBJECT
public:
    struct sxLimits {
        int mTimeoutMs = 5000;     // each question's limit
        int mInFlight = 4;         // questions under way at once; the rest wait their turn
        int mEntries = 4096;       // addresses and ASes kept each
        int mRetryAfterMs = 60000; // how long a time-out or failure is kept before asking again
        int mNegativeMs = 300000;  // how long "no origin" is kept (the answer's TTL is not known)
        int mRdapMs = 3600000;     // how long what RDAP said is kept
    };
    // Where RDAP is asked; without a manager it is not.
    struct sxRdapSource {
        QNetworkAccessManager* mManager = nullptr; // shared, not owned
        QString mDataDir;       // the program's own bootstrap copies
        QString mBootstrapBase; // the current bootstrap files, ending with "/"
    };
    cxAsLookup(QObject* pxParent, const sxAsOriginZones& pxZones, const sxLimits& pxLimits);
    cxAsLookup(QObject* pxParent, const sxAsOriginZones& pxZones)
        : cxAsLookup(pxParent, pxZones, sxLimits())
    {
    }

    // What is known of pxAddress now; asks when nothing valid is kept. A hop still being asked
    // (eState_Asking) is completed later by mxSig_Found.
    sxAsHop mxLookUp(const QHostAddress& pxAddress);

    void mxUseRdap(const sxRdapSource& pxSource) { mRdap = pxSource; }

    // Figures: the DNS questions asked so far (origins and names).
    quint64 mxQuestionsAsked() const { return mQuestionsAsked; }

Q_SIGNALS:
    // Every question about the address has been answered or given up.
    void mxSig_Found(QString pxAddress, sxAsHop pxHop);

private:
    struct sxHopEntry {
        sxAsHop mHop;
        qint64 mExpiresMs = 0;  // on mClock
        int mNamesMissing = 0;  // names still to come before the hop is found
        sxAsHop::eState mZoneSaid = sxAsHop::eState_Asking; // while RDAP is asked: the service's outcome
    };
    struct sxNameEntry {
        sxAsName mName;
        qint64 mExpiresMs = 0;
        bool mAsking = true;
        QStringList mWaiting;   // addresses whose hop waits for this name
    };
    struct sxQuestion {
        QString mName;          // the DNS name
        QString mAddress;       // an origin question: the address; else empty
        quint32 mAsn = 0;       // a name question: the AS
    };

    void mxAsk(const sxQuestion& pxQuestion);
    void mxNext();
    void mxOnAnswer(QDnsLookup* pxLookup, const sxQuestion& pxQuestion, bool pxTimedOut);
    void mxOnOrigin(const sxQuestion& pxQuestion, QDnsLookup* pxLookup, bool pxTimedOut);
    void mxOnName(const sxQuestion& pxQuestion, QDnsLookup* pxLookup, bool pxTimedOut);
    void mxAskNames(const QString& pxAddress);
    void mxOnRdapNetwork(const QString& pxAddress, const sxRdapResult& pxResult);
    void mxOnRdapName(quint32 pxAsn, const sxRdapResult& pxResult);
    void mxNameKnown(quint32 pxAsn);
    void mxNeedName(const QString& pxAddress, quint32 pxAsn);
    void mxGiveName(const QString& pxAddress, const sxAsName& pxName);
    void mxFinish(const QString& pxAddress);
    qint64 mxExpiry(const QDnsLookup* pxLookup, bool pxTimedOut) const;

    sxAsOriginZones mZones;
    sxLimits mLimits;
    sxRdapSource mRdap;
    QElapsedTimer mClock;
    QHash<QString, sxHopEntry> mHops;   // by plain address text
    QHash<quint32, sxNameEntry> mNames; // by AS number
    QQueue<sxQuestion> mWaiting;        // questions beyond the in-flight limit
    int mInFlight = 0;
    quint64 mQuestionsAsked = 0;
};
