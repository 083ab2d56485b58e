#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QHostInfo;
class QNetworkAccessManager;
class cxHttp;
struct sxHttpReply;

// One GET of an RDAP server or bootstrap file over HTTPS (cxHttp, a hop at a time), within the
// RDAP limits: every address HTTPS (redirects to anything else are refused), at most
// cMaxRedirects redirects, at most cMaxBytes of answer and one time limit for the whole
// request; with a run's budget, every byte read counts against it. An address a remote answer named is asked only where
// cxRdapLinkPolicy allows, and at the address that was checked. Reports once through
// mxSig_Done, then deletes itself. GUI thread; the manager is shared.
class cxRdapFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr int cMaxRedirects = 5;
    static constexpr qint64 cMaxBytes = 1024 * 1024;
    static constexpr int cTimeLimitMs = 30000; // as for a whois answer

    cxRdapFetch(QObject* pxParent, QNetworkAccessManager* pxManager, int pxTimeLimitMs = cTimeLimitMs);
    ~cxRdapFetch() override;

    // Bytes the answers of the whole run may still have, shared by its fetches.
    void mxSetRunBudget(const std::shared_ptr<qint64>& pxBudget) { mRunBudget = pxBudget; }
    void mxGet(const QUrl& pxUrl);
    // pxLink came in a remote answer; pxNamedServer is the server the bootstrap named.
    void mxGetLink(const QUrl& pxLink, const QUrl& pxNamedServer);

Q_SIGNALS:
    // pxStatus: HTTP status of the last answer, 0 when there was none. pxError is empty for a
    // 200 answer of an RDAP or JSON type and for a 404; otherwise it says what went wrong.
    void mxSig_Done(int pxStatus, QByteArray pxBody, QString pxError);

private:
    void mxRequest();
    void mxOnLookedUp(const QHostInfo& pxInfo);
    void mxSend(const QString& pxCheckedAddress);
    void mxFinishQueued(const QString& pxError);
    void mxOnProgress(qint64 pxReceived);
    bool mxCharge(qint64 pxReceived); // false when the run's budget is spent
    void mxOnReply(const sxHttpReply& pxReply);
    void mxOnTimeLimit();
    void mxFinish(int pxStatus, const QString& pxError, const QByteArray& pxBody = QByteArray());

    QNetworkAccessManager* mManager;  // shared, not owned
    QPointer<cxHttp> mHttp;           // request of the current hop
    QUrl mUrl;                        // address of the current hop
    bool mLink = false;               // the first address came in a remote answer
    QUrl mNamedServer;                // the bootstrap's server, trusted as it is
    int mLookupId = -1;               // host look-up of a link's hop, -1 when none runs
    std::shared_ptr<qint64> mRunBudget; // the run's bytes left, or null
    int mRedirects = 0;               // redirects followed so far
    int mTimeLimitMs;                 // for the whole request, redirects included, ms
    QTimer mTimeLimit;                // single-shot
    qint64 mCharged = 0;              // bytes of the current hop counted against the budget
    bool mDone = false;               // reported
};
