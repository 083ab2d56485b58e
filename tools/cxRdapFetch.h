#pragma once
#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// One GET of an RDAP server or bootstrap file over HTTPS, within the RDAP limits: every
// address HTTPS (redirects to anything else are refused), at most cMaxRedirects redirects,
// at most cMaxBytes of answer and one time limit for the whole request. Reports once through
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

    void mxGet(const QUrl& pxUrl);

Q_SIGNALS:
    // pxStatus: HTTP status of the last answer, 0 when there was none. pxError is empty for a
    // 200 answer of an RDAP or JSON type and for a 404; otherwise it says what went wrong.
    void mxSig_Done(int pxStatus, QByteArray pxBody, QString pxError);

private:
    void mxRequest();
    void mxOnReadyRead();
    void mxOnFinished();
    void mxOnTimeLimit();
    void mxFinish(int pxStatus, const QString& pxError);

    QNetworkAccessManager* mManager;  // shared, not owned
    QPointer<QNetworkReply> mReply;   // reply of the current hop
    QUrl mUrl;                        // address of the current hop
    int mRedirects = 0;               // redirects followed so far
    int mTimeLimitMs;                 // for the whole request, redirects included, ms
    QTimer mTimeLimit;                // single-shot
    QByteArray mBody;                 // answer of the current hop so far
    bool mDone = false;               // reported
};
