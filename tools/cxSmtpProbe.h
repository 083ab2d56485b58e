#pragma once
#include "tools/sxSmtpSession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSslSocket>
#include <QTimer>

// Talks to port 25 of one mail server address as a sending server would up to the point where
// mail would go: the greeting, EHLO, STARTTLS and its handshake (the name checked is the MX
// host's), QUIT. Never MAIL FROM. The whole conversation has one time limit; a server that
// sends more than it should is cut off. Reports once, by mxSig_Done, and deletes itself.
class cxSmtpProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLimitMs = 10000;           // the whole conversation
    static constexpr int kMaxLineBytes = 2048;       // one reply line (RFC 5321 allows 512)
    static constexpr int kMaxReplyBytes = 64 * 1024; // everything the server sends

    cxSmtpProbe(QObject* pxParent, const QString& pxHost, const QString& pxAddress,
                quint16 pxPort = 25);

Q_SIGNALS:
    void mxSig_Done(sxSmtpSession pxSession);

private:
    enum eStep { eStep_Greeting, eStep_Ehlo, eStep_StartTls, eStep_Quit };

    void mxOnReadable();
    void mxOnReply(int pxCode, const QStringList& pxLines);
    void mxSend(const QByteArray& pxCommand, eStep pxNext);
    void mxOnError(QAbstractSocket::SocketError pxError);
    void mxOnEncrypted();
    void mxEnd(const QString& pxCutOff = QString());

    sxSmtpSession mSession;
    QSslSocket mSocket;
    QTimer mLimit;
    QElapsedTimer mClock;
    eStep mStep = eStep_Greeting;
    QByteArray mBuffer;       // bytes not yet read as lines
    QStringList mReplyLines;  // lines of the reply being read
    int mReceived = 0;        // bytes read so far
    bool mDone = false;
};
