#pragma once
#include <QAbstractSocket>
#include <QByteArray>
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "tools/cxWhoisText.h"
#include "tools/sxWhoisResult.h"

struct sxRdapResult;
class cxHostLookupPool;
class cxQTcpSocketPlus;

// One whois query: asks the root whois server and follows the referrals from there (the
// responsible registry, a thin registry's registrar, a regional registry's national one), at
// most five and never back to a server already asked; when that chain yields no registry
// answer, it asks RDAP (cxRdapQuery). Reports once through mxSig_Result with the answers and
// the row summary, then deletes itself. Lives on the GUI thread.
class cxWhois : public QObject
{
    Q_OBJECT
public:
    cxWhois(QObject* pxParent, bool pxDomainMode, const QString& pxEntry, cxHostLookupPool* pxPool,
            qint32 pxStartDelayMs);

    static const int kAnswerLimitBytes = 1024 * 1024; // the rest of a longer answer is dropped
    static constexpr int kRunLimitBytes = 8 * 1024 * 1024; // all answers of one run together

    // The answer bytes that the queries of one run may still keep, shared by them all (GUI
    // thread only). A query without one is held to its own limit alone.
    using tRunBudget = std::shared_ptr<qint64>;
    static tRunBudget mxNewRunBudget() { return std::make_shared<qint64>(kRunLimitBytes); }
    void mxSetRunBudget(const tRunBudget& pxBudget) { mRunBudget = pxBudget; }
    static const int kAnswerTimeoutMs = 30000;        // for an answer that never ends
    // Says that the run's answers reached kRunLimitBytes, where an answer was cut.
    static QString mxRunLimitNote();

public Q_SLOTS:
    void mxStartPrepareDomain();
    void mxOnHostLookupResult(QHostInfo pxQHostInfo);
    void mxOnReverseHostLookupResult(QHostInfo pxQHostInfo);
    void mxStartFinal();
    void mxTimeout();
    void mxConnected();
    void mxFinished();
    void mxProcessResult(bool pxSuccessful);
    void mxCloseNoSuccess();

Q_SIGNALS:
    void mxSig_Result(const sxWhoisResult& pxResult);

private:
    void mxOnProbeResult(bool pxSuccessful, QAbstractSocket::SocketError pxSocketError,
                         const QString& pxErrorString);
    void mxAskRdap(bool pxPortSuccessful);
    void mxOnRdapResult(const sxRdapResult& pxResult);
    void mxReport();
    void mxReadAvailable();
    bool mxReadAnswer(); // true when a limit is reached
    void mxConnectStep(int pxStep, const QString& pxServer);
    void mxConnectStep(int pxStep, const sxWhoisReferral& pxServer);
    // "host" or "host:port" in lower case, naming a server in the asked list and the page.
    static QString mxServerKey(const sxWhoisReferral& pxServer);
    void mxDropProbe();
    QString mxTakeAnswer();
    void mxKeepAnswer(const QString& pxAnswer); // files the current step's answer

    cxHostLookupPool* mPool;            // name lookups
    cxQTcpSocketPlus* mProbe = nullptr; // connection of the current step
    qint32 mStep = 0;                   // 1 = root server, 2 = its referral, 3 and on = further ones
    QString mRootAnswer;                // the root server's answer (plain text)
    QString mResultText;                // collected answers beyond the root (plain text)
    sxWhoisResult mResult;              // what is reported; its mQuery is sent to the servers
    QTimer mStartTimer;                 // delays the start
    QTimer mTimeoutTimer;               // limit of one connection attempt, repeating
    QTimer mAnswerTimer;                // limit of one answer once the query is sent
    quint8 mReconnectsSoFar = 0;
    quint8 mReconnectsAllowed = 2;
    qint32 mTimeoutMs = 10000;          // per connection attempt
    tRunBudget mRunBudget;              // shared with the other queries of the run, or null
    sxWhoisReferral mReferralServer;    // server named in the root server's answer
    sxWhoisReferral mServer;            // server of the current step
    QStringList mAsked;                 // servers asked so far (mxServerKey), in order
    QByteArray mAnswer;                 // the current step's answer so far
    bool mQuerySent = false;            // the current step is connected and has sent its query
    // Why the current step's latest attempt failed: eNoConnection while nothing more is known.
    sxWhoisResult::eFailure mProbeFailure = sxWhoisResult::eNoConnection;
    QString mProbeError;                // the system's words for an eSocketError
    qint32 mLookupId = 0;               // the pool request this query waits for
    bool mRdapAsked = false;            // the RDAP look-up runs; port 43 is done
    bool mPortSuccessful = false;       // outcome of port 43, used when RDAP has no service
    bool mDone = false;                 // reported; nothing more happens
};
