/*
 * Runs cxHttp against local servers, one plain and two with TLS, and checks what it reports, what
 * the servers saw and what is left on disk. Most tests build a request with request() or
 * download() and pass it to run(), which starts a cxHttp, lets cxWatch record its signals and
 * waits until the object has deleted itself. Others start the object themselves or call the
 * blocking mxExchange. The servers, the network manager and the download directory are shared, so
 * hit counts add up over the tests, and a new test asking for an already counted path can upset an
 * older one. initTestCase must come first, because the data functions build their addresses from
 * the running servers.
 */
#include "kbFileSizeLimit.h"
#include "kbHttpFixture.h"
#include "http/cxHttp.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslCertificate>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
// What one request reported, kept by value so that it can be read after the cxHttp object is gone.
struct sxResult
{
    int mCount = 0; // how many times the object reported
    QNetworkReply::NetworkError mError = QNetworkReply::NoError;
    QString mReply, mErrorText, mStatusCode, mHeaders;
    int mCertificate = 0, mTotalMs = 0, mFirstByteMs = 0;
    double mKbs = 0;
    qint64 mProgress = -2, mProgressTotal = -2; // the last progress reported; -2: none
};

// Watches one cxHttp until it has deleted itself, collecting what it reported.
class cxWatch
{
public:
    // Must be constructed before mxStart, which can report a failure before it returns. The
    // connections have no context object and last as long as the cxHttp does, so the watch has to
    // outlive the request.
    explicit cxWatch(cxHttp* pxHttp) : mHttp(pxHttp)
    {
        QObject::connect(pxHttp, &cxHttp::mxSig_HttpResult, [this](const sxHttpReply& r) {
            // Counted rather than flagged, so that a second report for the same request shows up.
            mResult.mCount++;
            mResult.mError = r.mFailure.mError;
            mResult.mReply = r.mxText();
            mResult.mErrorText = r.mFailure.mText;
            // Status 0 means no HTTP answer came and becomes a null string instead of "0".
            mResult.mStatusCode = r.mStatus ? QString::number(r.mStatus) : QString();
            mResult.mHeaders = r.mHeaderValues;
            mResult.mCertificate = r.mCertificateDays;
            mResult.mTotalMs = r.mTotalMs;
            mResult.mFirstByteMs = r.mFirstByteMs;
            mResult.mKbs = r.mThroughputKbs;
        });
        QObject::connect(pxHttp, &cxHttp::mxSig_Progress, [this](qint64 pxDone, qint64 pxTotal) {
            mResult.mProgress = pxDone;
            mResult.mProgressTotal = pxTotal;
        });
    }
    // Runs the event loop, which both the transfer and the deferred deletion need, until the
    // object is gone. Returns false if that takes longer than 60 s.
    bool mxWait() { return QTest::qWaitFor([this] { return mHttp.isNull(); }, 60000); }
    sxResult mResult;

private:
    // Becomes null by itself when the object is destroyed, which is what mxWait looks for.
    QPointer<cxHttp> mHttp;
};

// pxRetries counts the attempts after the first, so 3 allows four requests. The idle limit is
// given in seconds and stored in milliseconds: 30 becomes 30000.
sxHttpRequest request(const QString& pxUrl, int pxRetries, int pxIdleSeconds = 30)
{
    sxHttpRequest request;
    request.mUrl = QUrl(pxUrl, QUrl::TolerantMode);
    request.mRetries = pxRetries;
    request.mIdleLimitMs = pxIdleSeconds * 1000;
    return request;
}

// A path in mDownloadPath sends the body to that file, and the reply's text then stays empty.
sxHttpRequest download(const QString& pxUrl, const QString& pxPath, int pxRetries)
{
    sxHttpRequest asked = request(pxUrl, pxRetries);
    asked.mDownloadPath = pxPath;
    return asked;
}
}

class tst_http : public QObject
{
    Q_OBJECT
    kbHttpFixture mHttp;
    kbHttpFixture mTls;        // its CA is trusted by this process
    kbHttpFixture mUntrusted;  // its CA is not
    QTemporaryDir mDownloads;
    QString mSecret;           // a local file no redirect may read
    QNetworkAccessManager mManager;

    // Shorthand for run() with the options most tests vary. pxTimeout is the idle limit in
    // seconds, not a limit on the whole transfer.
    sxResult get(const QString& pxUrl, int pxRetries, int pxTimeout = 30,
                 bool pxHeaders = false, bool pxCertificate = false,
                 const QString& pxUser = QString(), const QString& pxPassword = QString())
    {
        sxHttpRequest asked = request(pxUrl, pxRetries, pxTimeout);
        asked.mCollectHeaders = pxHeaders;
        asked.mCheckCertificate = pxCertificate;
        asked.mUser = pxUser;
        asked.mPassword = pxPassword;
        return run(asked);
    }

    // Starts the request and blocks until it has ended. The cxHttp is not deleted here because it
    // deletes itself; without pxManager it uses the shared mManager.
    sxResult run(const sxHttpRequest& pxRequest, QNetworkAccessManager* pxManager = nullptr)
    {
        cxHttp* http = new cxHttp(this, pxManager ? pxManager : &mManager);
        cxWatch watch(http);
        http->mxStart(pxRequest);
        // QVERIFY returns without a value and so cannot be used in a function that returns one; a
        // warning is logged instead, and the callers' checks of the result decide.
        if (!watch.mxWait())
            qWarning("the request object did not delete itself");
        return watch.mResult;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(mHttp.mxStart(), qPrintable(mHttp.mxError()));
        // The argument true makes the server speak TLS.
        QVERIFY2(mTls.mxStart(true), qPrintable(mTls.mxError()));
        QVERIFY2(mUntrusted.mxStart(true), qPrintable(mUntrusted.mxError()));
        // Trust is added for this CA alone, so handshakes with mUntrusted still fail unless a
        // request brings that CA itself.
        QVERIFY(mTls.mxTrustTestCa());
        // The length is given because the text holds a zero byte: 5 letters, the zero and 10 more
        // characters make 16. Reading it as text stops at the zero, hence the "hello" in the tests
        // below.
        mHttp.mxWriteFile("body.txt", QByteArray("hello\0after zero", 16));
        mHttp.mxWriteFile("pkg.bin", QByteArray(300000, 'p'));
        mTls.mxWriteFile("body.txt", "tls");
        mSecret = mDownloads.filePath("secret");
        QFile secret(mSecret);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
    }

    void timedOutAttemptIsRetried()
    {
        // The first request to this path gets no timely answer, so the 1 s idle limit ends it and
        // the second attempt succeeds.
        const sxResult r = get(mHttp.mxUrl("/stall-once/k1/body.txt"), 3, 1);
        QCOMPARE(r.mCount, 1);
        QVERIFY2(r.mError == QNetworkReply::NoError, qPrintable(r.mErrorText));
        QCOMPARE(r.mReply, QString("hello"));
        // One timed-out attempt and one good one. The two retries still allowed are not used after
        // a success.
        QCOMPARE(mHttp.mxHits("/stall-once/k1/body.txt"), 2);
    }

    void failuresRetriedUpToLimit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorText");
        // An empty errorText means that the text is not compared, just the error code.
        QTest::newRow("500, limit 3") << "/status/500" << 3
                                      << int(QNetworkReply::InternalServerError) << QString();
        QTest::newRow("404, limit 0") << "/status/404" << 0
                                      << int(QNetworkReply::ContentNotFoundError) << QString();
        QTest::newRow("silent, limit 1") << "/silent" << 1 << int(QNetworkReply::TimeoutError)
                                         << QString("Connection timeout");
    }
    void failuresRetriedUpToLimit()
    {
        QFETCH(QString, path);
        QFETCH(int, retries);
        QFETCH(int, error);
        QFETCH(QString, errorText);
        // The 1 s idle limit keeps the silent row short: two attempts take about 2 s.
        const sxResult r = get(mHttp.mxUrl(path), retries, 1);
        QCOMPARE(r.mCount, 1);
        QCOMPARE(int(r.mError), error);
        if (!errorText.isEmpty())
            QCOMPARE(r.mErrorText, errorText);
        // The first attempt plus the retries, so limit 3 gives 4 hits. The count is absolute and
        // holds because no earlier test asks for these paths.
        QCOMPARE(mHttp.mxHits(path), retries + 1);
        // A failed request reports 0 certificate days and -1 for the timings and the throughput,
        // so neither can be taken for a measurement.
        QCOMPARE(r.mCertificate, 0);
        QCOMPARE(r.mTotalMs, -1);
        QCOMPARE(r.mFirstByteMs, -1);
        QCOMPARE(r.mKbs, -1.0);
    }

    void failureKeepsBodyAndStatus()
    {
        // An HTTP error still hands over the server's body and status, so callers can show what
        // the server said.
        const sxResult r = get(mHttp.mxUrl("/status/500"), 0);
        QCOMPARE(r.mReply, QString("status body"));
        QCOMPARE(r.mStatusCode, QString("500"));
        QVERIFY(!r.mErrorText.isEmpty());
    }

    void relativeRedirectRestartsDownloadEmpty()
    {
        QTemporaryDir dir;
        // The name comes from the address asked for, not from the redirect's target.
        QFile stale(dir.filePath("redirect"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(400000, 's')); // longer than the package: must be truncated
        stale.close();

        // Retry limit 0: the redirect must not be counted as a retry.
        const sxResult r = run(download(mHttp.mxUrl("/redirect?to=files/pkg.bin"), stale.fileName(), 0));
        QCOMPARE(r.mCount, 1);
        QVERIFY2(r.mError == QNetworkReply::NoError, qPrintable(r.mErrorText));
        // The body went to the file, so the reply has no text.
        QCOMPARE(r.mReply, QString());
        QCOMPARE(r.mTotalMs, -1);
        QCOMPARE(r.mKbs, -1.0);
        // A successful request that asked for no certificate check gets this constant, not the 0
        // of a failure.
        QCOMPARE(r.mCertificate, sxHttpReply::cNoCertificateCheck);
        QVERIFY(stale.open(QIODevice::ReadOnly));
        // The redirect answer has a body of its own, which must not end up in front of the
        // package. Comparing the whole file also finds a leftover tail of the 400000 stale bytes.
        QVERIFY2(stale.readAll() == QByteArray(300000, 'p'), "file is not exactly the package");
        // Hits are counted by path without the query. The relative target was resolved against
        // /redirect, which gives /files/pkg.bin.
        QCOMPARE(mHttp.mxHits("/redirect"), 1);
        // Both numbers are those of the package alone; the redirect answer adds nothing to them.
        QCOMPARE(r.mProgressTotal, 300000);
        QCOMPARE(r.mProgress, 300000);
    }

    // Every answer of a hostile or broken server ends the request with its own message, once,
    // without retrying what a retry cannot mend; a download leaves no file behind.
    void hostileAnswersEndWithTheirMessage_data()
    {
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("sizeLimit");  // bytes, -1: the default
        QTest::addColumn<int>("totalSeconds");  // -1: the default
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<qint64>("fileSizeLimit"); // bytes this process may write, 0: any
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("hitsPath");  // asked exactly once, whatever the retry limit
        const QString secret = "file://" + mSecret;
        const QString tlsBody = mTls.mxUrl("/files/body.txt");
        const QString plainBody = mHttp.mxUrl("/files/body.txt");
        const QString goodSha = QCryptographicHash::hash(QByteArray(300000, 'p'),
                                                         QCryptographicHash::Sha256).toHex();
        // The target is percent-encoded so that its colon and slashes stay inside the query value.
        QTest::newRow("redirect to file:")
            << false << mHttp.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(secret)) << -1ll
            << -1 << "" << 0ll << int(QNetworkReply::ProtocolUnknownError)
            << "Redirect refused: " + secret + " is not an http or https address." << "/redirect";
        // The expected digest is that of the secret file itself. If the file were read, the digest
        // would match, so the refusal of the redirect is the one thing that can make this row
        // pass.
        QTest::newRow("download redirected to file:")
            << true << mHttp.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(secret)) << -1ll
            << -1 << QString(QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex())
            << 0ll << int(QNetworkReply::ProtocolUnknownError)
            << "Redirect refused: " + secret + " is not an http or https address." << "/redirect";
        // No server is asked, so hitsPath is empty and the hit check is skipped.
        QTest::newRow("first address file:")
            << false << secret << -1ll << -1 << "" << 0ll << int(QNetworkReply::ProtocolUnknownError)
            << "Only http and https addresses are fetched, not " + secret << "";
        QTest::newRow("https redirected to http")
            << false << mTls.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(plainBody)) << -1ll
            << -1 << "" << 0ll << int(QNetworkReply::InsecureRedirectError)
            << "Redirect refused: " + plainBody + " would leave the encrypted connection."
            << "/redirect";
        // /chain/n redirects to /chain/n-1, so /chain/10 takes exactly ten redirects to reach
        // /chain/0, the last number allowed.
        QTest::newRow("10 redirects are followed to the end")
            << false << mHttp.mxUrl("/chain/10") << -1ll << -1 << "" << 0ll
            << int(QNetworkReply::NoError) << "" << "/chain/0";
        // One redirect more fails. The chain is not started again although three retries are
        // allowed, so /chain/11 is hit once.
        QTest::newRow("11 redirects")
            << false << mHttp.mxUrl("/chain/11") << -1ll << -1 << "" << 0ll
            << int(QNetworkReply::TooManyRedirectsError)
            << "Too many redirects: more than 10 were followed." << "/chain/11";
        // A byte arrives about every quarter second, so the idle limit of 30 s does not end this
        // transfer. All 1000 bytes would take some 250 s; the total limit stops it after 2 s.
        QTest::newRow("trickling body")
            << false << mHttp.mxUrl("/trickle/1000") << -1ll << 2 << "" << 0ll
            << int(QNetworkReply::TimeoutError) << "The transfer did not finish within 2 seconds."
            << "/trickle/1000";
        QTest::newRow("trickling download")
            << true << mHttp.mxUrl("/trickle/1000") << -1ll << 2 << "" << 0ll
            << int(QNetworkReply::TimeoutError) << "The transfer did not finish within 2 seconds."
            << "/trickle/1000";
        QTest::newRow("announced body over the cap")
            << false << mHttp.mxUrl("/big/70000") << 65536ll << -1 << "" << 0ll
            << int(QNetworkReply::UnknownContentError)
            << "The reply is larger than the 64 KiB accepted." << "/big/70000";
        // Without an announced length the size shows only while the bytes arrive, so the cap has
        // to be checked during reading as well.
        QTest::newRow("unannounced body over the cap")
            << false << mHttp.mxUrl("/big-close/4000000") << 65536ll << -1 << "" << 0ll
            << int(QNetworkReply::UnknownContentError)
            << "The reply is larger than the 64 KiB accepted." << "/big-close/4000000";
        QTest::newRow("unannounced download over the cap")
            << true << mHttp.mxUrl("/big-close/4000000") << 262144ll << -1 << "" << 0ll
            << int(QNetworkReply::UnknownContentError)
            << "The download is larger than the 256 KiB accepted." << "/big-close/4000000";
        // The announced 50 GiB is enough for a refusal, whatever amount really follows.
        QTest::newRow("download announced over the cap")
            << true << mHttp.mxUrl("/claim/53687091200") << 262144ll << -1 << "" << 0ll
            << int(QNetworkReply::UnknownContentError)
            << "The download is larger than the 256 KiB accepted." << "/claim/53687091200";
        // 64 hex digits are a well-formed SHA-256 digest, so it is the comparison that fails here
        // and not the format.
        QTest::newRow("digest mismatch")
            << true << mHttp.mxUrl("/files/pkg.bin") << -1ll << -1 << QString(64, 'a') << 0ll
            << int(QNetworkReply::UnknownContentError)
            << "The download does not match its SHA-256 digest." << "/files/pkg.bin";
        // The process may write files of up to 1 000 000 bytes, so the write fails partway through
        // the 3 000 000 byte body. The last words of the message are the system's own error text.
        QTest::newRow("disk full")
            << true << mHttp.mxUrl("/big/3000000") << -1ll << -1 << "" << 1000000ll
            << int(QNetworkReply::OperationCanceledError)
            << "The file " + mDownloads.filePath("out.bin") + " cannot be written: File too large"
            << "/big/3000000";
        // Going from http to https gains encryption and is allowed, unlike the opposite direction
        // above.
        QTest::newRow("http redirected to https is followed")
            << false << mHttp.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(tlsBody)) << -1ll
            << -1 << "" << 0ll << int(QNetworkReply::NoError) << "" << "/redirect";
        // QCryptographicHash's hex is lower case, so the upper-case digest shows that case is
        // ignored.
        QTest::newRow("matching digest")
            << true << mHttp.mxUrl("/files/pkg.bin") << -1ll << -1 << goodSha.toUpper() << 0ll
            << int(QNetworkReply::NoError) << "" << "/files/pkg.bin";
    }
    void hostileAnswersEndWithTheirMessage()
    {
        QFETCH(bool, download);
        QFETCH(QString, url);
        QFETCH(qint64, sizeLimit);
        QFETCH(int, totalSeconds);
        QFETCH(QString, sha256);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(int, error);
        QFETCH(QString, errorText);
        QFETCH(QString, hitsPath);
        // Several rows share a path, so the hits are compared with the count before the run. Both
        // servers are added up because a row does not say which of them it uses.
        const int hitsBefore = hitsPath.isEmpty() ? 0 : mHttp.mxHits(hitsPath) + mTls.mxHits(hitsPath);
        const QString file = mDownloads.filePath("out.bin");

        // The :: is needed because the local bool download hides the function. Three retries are
        // allowed so that a single hit proves that none was made.
        sxHttpRequest asked = download ? sxHttpRequest(::download(url, file, 3)) : request(url, 3);
        // With -1 the request keeps its own default limit.
        if (sizeLimit >= 0)
            asked.mSizeLimitBytes = sizeLimit;
        if (totalSeconds >= 0)
            asked.mTimeLimitMs = totalSeconds * 1000;
        asked.mExpectedSha256 = sha256.toLatin1();
        sxResult r;
        {
            // The limit applies to the whole process, so the object holding it lives for this one
            // run and is gone before the results are compared and logged.
            std::unique_ptr<kbFileSizeLimit> full;
            if (fileSizeLimit > 0)
                full.reset(new kbFileSizeLimit(rlim_t(fileSizeLimit)));
            r = run(asked);
        }
        QCOMPARE(r.mCount, 1);
        // The text is compared before the code because it says more when a row fails.
        QCOMPARE(r.mErrorText, errorText);
        QCOMPARE(int(r.mError), error);
        if (!hitsPath.isEmpty())
            QCOMPARE(mHttp.mxHits(hitsPath) + mTls.mxHits(hitsPath) - hitsBefore, 1);
        if (download && error != int(QNetworkReply::NoError))
            QVERIFY2(!QFile::exists(file), "the partial download was left behind");
        // The rows share one file name. A file left by a successful row would make a later failing
        // download look as if it had left its part behind.
        QFile::remove(file);
    }

    void failedDownloadRemovesFile()
    {
        QTemporaryDir dir;
        // The error answer may have a body too, and after the last attempt no file may remain of
        // it.
        const sxResult r = run(download(mHttp.mxUrl("/status/503"), dir.filePath("out.bin"), 1));
        QCOMPARE(r.mError, QNetworkReply::ServiceUnavailableError);
        QVERIFY(!QFile::exists(dir.filePath("out.bin")));
    }

    void uncreatableFileFailsAtOnce_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        // Paths that fail even for root.
        QTest::newRow("under a device") << "/dev/null/update" << "pkg.bin";
        QTest::newRow("missing directory") << "/proc/kitebox-missing" << "pkg.bin";
        // The address ends in a slash and has no file name, so the path is the directory itself,
        // which cannot be opened for writing.
        QTest::newRow("no name in the address") << QDir::tempPath() << "";
    }
    void uncreatableFileFailsAtOnce()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        // Not done through run(), which returns after the event loop has turned; the first checks
        // must come before that.
        cxHttp* http = new cxHttp(this, &mManager);
        cxWatch watch(http);
        const QString url = name.isEmpty() ? mHttp.mxUrl("/files/") : mHttp.mxUrl("/files/pkg.bin");
        // The name is the given one or, without one, the address's.
        http->mxStart(download(url, QDir(directory).filePath(name.isEmpty() ? QUrl(url).fileName() : name), 3));
        QCOMPARE(watch.mResult.mCount, 1); // before any event loop turn
        QCOMPARE(watch.mResult.mError, QNetworkReply::OperationCanceledError);
        // This failure puts its message into the reply's text and leaves the error text empty, the
        // other way round from the refusals above.
        QCOMPARE(watch.mResult.mReply, QString("Error: File cannot be created."));
        QCOMPARE(watch.mResult.mErrorText, QString());
        // The report came at once, but the object deletes itself only when the event loop runs.
        QVERIFY(watch.mxWait());
        // Still one report: the three retries allowed are not used for a file that cannot be
        // created.
        QCOMPARE(watch.mResult.mCount, 1);
    }

    void successReportsTimingsAndHeaders()
    {
        // The headers come with the first of four bytes, the last byte 0.75 s after them: the
        // first meta-data are timed well before the end.
        const sxResult plain = get(mHttp.mxUrl("/trickle/4"), 0);
        QCOMPARE(plain.mReply, QString("tttt"));
        QCOMPARE(plain.mCertificate, sxHttpReply::cNoCertificateCheck);
        QCOMPARE(plain.mStatusCode, QString("200"));
        QCOMPARE(plain.mHeaders, QString());
        // The last byte comes 750 ms after the headers, so a first-byte time at least 500 ms below
        // the total shows that the two are measured separately and leaves 250 ms for delays.
        QVERIFY2(plain.mTotalMs >= 750 && plain.mFirstByteMs >= 0
                     && plain.mFirstByteMs < plain.mTotalMs - 500,
                 qPrintable(QString("total %1 ms, first byte %2 ms").arg(plain.mTotalMs)
                                .arg(plain.mFirstByteMs)));
        QCOMPARE(plain.mKbs, 0.0); // whole KiB only: four bytes count as none

        const sxResult headers = get(mHttp.mxUrl("/headers"), 0, 30, true);
        // The collected values form one text with a space after each, the last one included.
        QCOMPARE(headers.mHeaders, QString("A B "));
        QCOMPARE(headers.mReply, QString("headers"));
    }

    void postSendsFormData()
    {
        sxHttpRequest asked = request(mHttp.mxUrl("/files/body.txt"), 0);
        asked.mMethod = sxHttpRequest::ePost;
        asked.mContentType = "application/x-www-form-urlencoded";
        asked.mBody = "OS=linux&BIT=64&APP=kitebox";
        QCOMPARE(run(asked).mReply, QString("hello"));
        // The server must get the body byte for byte, with & and = unescaped.
        QCOMPARE(mHttp.mxLastBody("/files/body.txt"), QByteArray("OS=linux&BIT=64&APP=kitebox"));
    }

    void credentials_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("error");
        QTest::newRow("accepted") << "secret" << int(QNetworkReply::NoError);
        QTest::newRow("refused") << "wrong" << int(QNetworkReply::AuthenticationRequiredError);
    }
    void credentials()
    {
        QFETCH(QString, password);
        QFETCH(int, error);
        // Refused credentials end in one report with the authentication error, even with a retry
        // allowed.
        const sxResult r = get(mHttp.mxUrl("/auth"), 1, 30, false, false, "kb", password);
        QCOMPARE(r.mCount, 1);
        QCOMPARE(int(r.mError), error);
    }

    void certificateDays()
    {
        mTls.mxWriteFile("body.txt", "tls");
        const sxResult checked = get(mTls.mxUrl("/files/body.txt"), 0, 30, false, true);
        QVERIFY2(checked.mError == QNetworkReply::NoError, qPrintable(checked.mErrorText));
        QCOMPARE(checked.mReply, QString("tls"));
        // Whole days are counted, so the number drops by one as soon as part of a day has passed,
        // and both values are right.
        QVERIFY2(checked.mCertificate == 29 || checked.mCertificate == 30,
                 qPrintable(QString::number(checked.mCertificate)));

        // The same https address without the check gives the constant, so the days are reported on
        // request and not for every TLS connection.
        const sxResult unchecked = get(mTls.mxUrl("/files/body.txt"), 0, 30, false, false);
        QCOMPARE(unchecked.mCertificate, sxHttpReply::cNoCertificateCheck);
    }

    void untrustedCertificateFails()
    {
        mUntrusted.mxWriteFile("body.txt", "tls");
        const sxResult r = get(mUntrusted.mxUrl("/files/body.txt"), 1, 30, false, true);
        QCOMPARE(r.mCount, 1);
        QCOMPARE(r.mError, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(r.mReply, QString());
        // The check was asked for, but the handshake failed, so there are no days to report and
        // the failure value 0 stays.
        QCOMPARE(r.mCertificate, 0);
    }

    void endsQuietlyWhenItsManagerGoes()
    {
        // A manager of its own, since deleting the shared one would break the other tests.
        auto* manager = new QNetworkAccessManager;
        cxHttp* http = new cxHttp(this, manager);
        cxWatch watch(http);
        http->mxStart(request(mHttp.mxUrl("/silent"), 3, 1));
        // The silent server keeps the request open, so the manager goes in mid-transfer and takes
        // its network reply with it.
        delete manager;
        QVERIFY(watch.mxWait());
        // Neither a result nor an error is reported and no retry follows; the object just goes
        // away.
        QCOMPARE(watch.mResult.mCount, 0);
    }

    void ownManagerWhenNoneGiven()
    {
        // With a null manager the object has to bring its own, and the request must still work and
        // end as usual.
        cxHttp* http = new cxHttp(this, nullptr);
        cxWatch watch(http);
        sxHttpRequest asked = request(mHttp.mxUrl("/files/body.txt"), 0);
        asked.mMethod = sxHttpRequest::eHead;
        http->mxStart(asked);
        QVERIFY(watch.mxWait());
        QCOMPARE(watch.mResult.mError, QNetworkReply::NoError);
        QCOMPARE(watch.mResult.mReply, QString()); // HEAD: no body
    }

    // None hands the 3xx answer back; same-origin follows while scheme, host and port stay;
    // limited follows up to its count.
    void redirectPolicies_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("maxRedirects");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("body");
        const QString tlsBody = mTls.mxUrl("/files/body.txt");
        // An empty path gives scheme, host and port alone, the form in which the refusal names the
        // origin.
        const QString origin = mHttp.mxUrl("");
        // The server sends a relative target, but the reply's location is the full address. The
        // redirect's own body is handed over as well.
        QTest::newRow("none: the 302 is the reply")
            << int(sxHttpRequest::eNoRedirect) << 10 << mHttp.mxUrl("/redirect?to=files/body.txt")
            << int(QNetworkReply::NoError) << "" << 302 << mHttp.mxUrl("/files/body.txt")
            << "REDIRECT BODY THAT MUST NOT END UP IN A FILE";
        // Once a redirect has been followed, the reply is that of the target: status 200 and an
        // empty location.
        QTest::newRow("same origin: followed")
            << int(sxHttpRequest::eSameOrigin) << 10 << mHttp.mxUrl("/redirect?to=files/body.txt")
            << int(QNetworkReply::NoError) << "" << 200 << "" << "hello";
        // The TLS server has another scheme and port. The refusal is an error, yet status,
        // location and body of the 302 remain readable.
        QTest::newRow("same origin: another port refused")
            << int(sxHttpRequest::eSameOrigin) << 10
            << mHttp.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(tlsBody))
            << int(QNetworkReply::ProtocolUnknownError)
            << "Redirect refused: " + tlsBody + " leads away from " + origin + "." << 302 << tlsBody
            << "REDIRECT BODY THAT MUST NOT END UP IN A FILE";
        // /chain/3 leads to 2 and then to 1, which uses up both redirects. The answer of /chain/1
        // points to /chain/0, and that is the location reported.
        QTest::newRow("limited to 2: the third fails")
            << int(sxHttpRequest::eLimited) << 2 << mHttp.mxUrl("/chain/3")
            << int(QNetworkReply::TooManyRedirectsError) << "Too many redirects: more than 2 were followed."
            << 302 << mHttp.mxUrl("/chain/0") << "";
    }
    void redirectPolicies()
    {
        QFETCH(int, policy);
        QFETCH(int, maxRedirects);
        QFETCH(QString, url);
        sxHttpRequest asked = request(url, 0);
        asked.mRedirects = sxHttpRequest::eRedirects(policy);
        asked.mMaxRedirects = maxRedirects;
        const int followedBefore = mHttp.mxHits("/files/body.txt");
        sxHttpReply reply;
        cxHttp* http = new cxHttp(this, &mManager);
        // Connected directly because cxWatch does not keep the location. The reply is copied,
        // since the object is gone by the time it is read.
        connect(http, &cxHttp::mxSig_HttpResult, this, [&reply](const sxHttpReply& r) { reply = r; });
        QPointer<cxHttp> watched(http);
        http->mxStart(asked);
        QVERIFY(QTest::qWaitFor([&] { return watched.isNull(); }, 30000));
        QTEST(int(reply.mFailure.mError), "error");
        QTEST(reply.mFailure.mText, "errorText");
        QTEST(reply.mStatus, "status");
        QTEST(reply.mLocation.toString(), "location");
        QTEST(reply.mxText(), "body");
        // With no redirect allowed the target must not be asked at all, so its hit count has to
        // stay as it was.
        if (policy == sxHttpRequest::eNoRedirect)
            QCOMPARE(mHttp.mxHits("/files/body.txt"), followedBefore);
    }

    // Connected to the address given, while the certificate is checked against the address's
    // host, which no look-up could find.
    void connectAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("nameRefused");
        // The fixture's address supplies the port and path; only the host is replaced.
        QUrl plain(mHttp.mxUrl("/files/body.txt"));
        plain.setHost("kitebox.invalid");
        QUrl named(mTls.mxUrl("/files/body.txt"));
        named.setHost("localhost"); // the certificate names it
        QUrl other = named;
        other.setHost("other.invalid");
        QTest::newRow("http") << plain.toString() << int(QNetworkReply::NoError) << "hello" << false;
        QTest::newRow("https, the name the certificate has")
            << named.toString() << int(QNetworkReply::NoError) << "tls" << false;
        QTest::newRow("https, a name it has not")
            << other.toString() << int(QNetworkReply::SslHandshakeFailedError) << "" << true;
    }
    void connectAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, nameRefused);
        sxHttpRequest asked = request(url, 0);
        asked.mConnectAddress = "127.0.0.1";
        // Blocks until the exchange is over and returns the reply, so no object has to be watched
        // here.
        sxHttpReply reply = cxHttp::mxExchange(asked);
        QTEST(int(reply.mFailure.mError), "error");
        QTEST(reply.mxText(), "body");
        // A failed handshake alone could also come from an untrusted CA. Looking for the host name
        // error proves that the name was the reason.
        bool mismatch = false;
        for (const QSslError& e : reply.mTlsErrors)
            mismatch |= e.error() == QSslError::HostNameMismatch;
        QCOMPARE(mismatch, nameRefused);
    }

    // A request's own trust: the untrusted fixture's CA for this request alone; blocking on a
    // thread without an event loop, which the client brings and ends itself.
    void ownTrustOnAWorkerThread_data()
    {
        QTest::addColumn<bool>("trust");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("body");
        QTest::newRow("its CA given") << true << int(QNetworkReply::NoError) << "tls";
        QTest::newRow("the system's trust") << false << int(QNetworkReply::SslHandshakeFailedError) << "";
    }
    void ownTrustOnAWorkerThread()
    {
        QFETCH(bool, trust);
        mUntrusted.mxWriteFile("body.txt", "tls");
        sxHttpRequest asked = request(mUntrusted.mxUrl("/files/body.txt"), 0);
        if (trust) {
            // Starts from the process's default settings and adds the CA to this copy, so other
            // requests do not gain the trust. mTls must be set before it is used through the
            // arrow.
            asked.mTls = QSslConfiguration::defaultConfiguration();
            asked.mTls->addCaCertificates(QSslCertificate::fromPath(mUntrusted.mxRoot() + "/ca/ca.pem"));
        }
        sxHttpReply reply;
        // The thread works on reply and asked by reference, so both must outlive it.
        std::unique_ptr<QThread> worker(QThread::create([&] { reply = cxHttp::mxExchange(asked); }));
        worker->start();
        // The reply may be read only after the thread has ended; this wait guarantees that or
        // fails the test after 30 s.
        QVERIFY(worker->wait(30000));
        QTEST(int(reply.mFailure.mError), "error");
        QTEST(reply.mxText(), "body");
        // TLS errors are listed exactly when the CA was not given.
        QCOMPARE(reply.mTlsErrors.isEmpty(), trust);
    }
};

// Creates the application object that the event loop and the network classes need.
QTEST_MAIN(tst_http)
#include "tst_http.moc"
