/*
 * Runs a Python HTTP server as a child process over a temporary directory and talks to it on
 * loopback. mxStart() has to succeed first, as it learns the port from which mxUrl() builds its
 * addresses. Hit counts and request bodies are asked of the server itself, over the same HTTP
 * interface that the tests use.
 */
#include "kbHttpFixture.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace {
QString labScript(const QString& pxName)
{
    return qEnvironmentVariable("KB_SOURCE_DIR") + QStringLiteral("/lab/") + pxName;
}
}

kbHttpFixture::~kbHttpFixture()
{
    if (mServer.state() != QProcess::NotRunning) {
        mServer.closeWriteChannel(); // the fixture stops when its stdin closes
        if (!mServer.waitForFinished(5000))
            mServer.kill();
        // Also reaps a killed server, so that it is gone before mRoot removes the directory it
        // serves.
        mServer.waitForFinished(5000);
    }
}

bool kbHttpFixture::mxStart(bool pxTls)
{
    mTls = pxTls;
    QStringList arguments{labScript("http-fixture.py"), "--root", mRoot.path(), "--lifetime", "280"};
    if (pxTls) {
        // The CA is made inside mRoot, where mxTrustTestCa() looks for it, and vanishes with the
        // fixture.
        const QString ca = mRoot.path() + "/ca";
        if (QProcess::execute("bash", {labScript("test-ca.sh"), ca, "30"}) != 0) {
            mError = "lab/test-ca.sh failed";
            return false;
        }
        arguments << "--cert" << ca + "/server.pem" << "--key" << ca + "/server.key";
    }
    mServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mServer.start("python3", arguments);
    if (!mServer.waitForStarted(10000) || !mServer.waitForReadyRead(10000)) {
        mError = "http-fixture.py did not start: " + mServer.errorString();
        return false;
    }
    // The server's first output line is its port; toInt() gives 0 for anything that is no number,
    // which counts as a failure.
    mPort = mServer.readLine().trimmed().toInt();
    if (mPort <= 0)
        mError = "http-fixture.py printed no port";
    return mPort > 0;
}

QString kbHttpFixture::mxUrl(const QString& pxPath) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(mTls ? "https" : "http")
        .arg(mPort)
        .arg(pxPath);
}

void kbHttpFixture::mxWriteFile(const QString& pxName, const QByteArray& pxContent) const
{
    QFile file(mRoot.path() + "/" + pxName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(pxContent);
}

QByteArray kbHttpFixture::mxGet(const QString& pxPath) const
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(mxUrl(pxPath))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 10 seconds without a reply; the result is then whatever has arrived,
    // possibly nothing.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray data = reply->readAll();
    delete reply;
    return data;
}

int kbHttpFixture::mxHits(const QString& pxPath) const
{
    // Encoded so that the path stays one query value: "/status/500" becomes "%2Fstatus%2F500". An
    // empty reply reads as 0 hits.
    return mxGet("/hits?path=" + QUrl::toPercentEncoding(pxPath)).toInt();
}

QByteArray kbHttpFixture::mxLastBody(const QString& pxPath) const
{
    return mxGet("/body?path=" + QUrl::toPercentEncoding(pxPath));
}

bool kbHttpFixture::mxTrustTestCa() const
{
    // Finds a certificate only after mxStart(true); with plain HTTP the list is empty.
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(mRoot.path() + "/ca/ca.pem");
    if (ca.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(ca);
    // defaultConfiguration() returned a copy, so the addition counts only once it is set back.
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}
