#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The lab's HTTP(S) fixture (lab/http-fixture.py) on loopback, serving files the test writes.
//
//   kbHttpFixture http;                       // plain HTTP
//   QVERIFY2(http.mxStart(), qPrintable(http.mxError()));
//   http.mxWriteFile("v.txt", "...");         // then GET/POST http.mxUrl("/files/v.txt")
//   QCOMPARE(http.mxHits("/status/500"), 4);
//
// With TLS, mxStart(true) makes a test CA (lab/test-ca.sh) and serves with its certificate;
// mxTrustTestCa() adds that CA to this process's default TLS configuration only.
class kbHttpFixture
{
public:
    kbHttpFixture() = default;
    ~kbHttpFixture();

    bool mxStart(bool pxTls = false);
    QString mxError() const { return mError; }
    QString mxUrl(const QString& pxPath) const;
    QString mxRoot() const { return mRoot.path(); }
    void mxWriteFile(const QString& pxName, const QByteArray& pxContent) const;
    int mxHits(const QString& pxPath) const;           // requests seen for a path
    QByteArray mxLastBody(const QString& pxPath) const; // body of its last request
    bool mxTrustTestCa() const;

private:
    QByteArray mxGet(const QString& pxPath) const;

    QTemporaryDir mRoot;
    QProcess mServer;
    bool mTls = false;
    int mPort = 0;
    QString mError;
};
