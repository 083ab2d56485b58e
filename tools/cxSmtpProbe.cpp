/*
 * Talks to one SMTP server just long enough to learn about its TLS: greeting, EHLO, STARTTLS,
 * handshake, QUIT. mxOnReadable cuts the bytes into lines and complete replies, mxOnReply picks
 * the next command by mStep, and mxOnEncrypted notes protocol, cipher and certificate chain. One
 * command is outstanding at a time, so mStep tells what the next reply answers. Findings gather in
 * mSession, and each ending goes through mxEnd, which reports once and deletes the object.
 */
#include "tools/cxSmtpProbe.h"

#include "tools/cxRemoteText.h"

#include <QHostAddress>
#include <QSslCipher>
#include <QSslConfiguration>

// Connects at once, after all signals are wired. The limit covers the whole session, connecting
// included, and is not renewed per step. If it expires before a connection stands, the cut-off
// text stays empty and mReach keeps its initial value.
cxSmtpProbe::cxSmtpProbe(QObject* pxParent, const QString& pxHost, const QString& pxAddress,
                         quint16 pxPort)
    : QObject(pxParent)
{
    mSession.mHost = pxHost;
    mSession.mAddress = pxAddress;
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        mxEnd(mSession.mReach == sxSmtpSession::eReach_Talked
                  ? tr("the server did not finish within %1 s").arg(kLimitMs / 1000)
                  : QString());
    });
    connect(&mSocket, &QSslSocket::connected, this, [this] { mSession.mReach = sxSmtpSession::eReach_Talked; });
    connect(&mSocket, &QSslSocket::readyRead, this, &cxSmtpProbe::mxOnReadable);
    connect(&mSocket, &QSslSocket::encrypted, this, &cxSmtpProbe::mxOnEncrypted);
    connect(&mSocket, &QSslSocket::errorOccurred, this,
            &cxSmtpProbe::mxOnError);
    connect(&mSocket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
            [this](const QList<QSslError>& pxErrors) {
                // Recorded and judged by the check, which must see the whole chain.
                for (const QSslError& tError : pxErrors)
                    if (!mSession.mErrors.contains(tError.error()))
                        mSession.mErrors << tError.error();
                // Must be called while sslErrors is being handled; otherwise the socket drops the
                // connection and the handshake never reaches mxOnEncrypted.
                mSocket.ignoreSslErrors();
            });
    // The socket connects to a bare address, so without this the certificate would be compared
    // with the address instead of the host name.
    mSocket.setPeerVerifyName(pxHost);
    // Bounds what the socket holds in memory before mxOnReadable takes it.
    mSocket.setReadBufferSize(kMaxLineBytes * 4);
    mClock.start();
    mLimit.start(kLimitMs);
    mSocket.connectToHost(QHostAddress(pxAddress), pxPort);
}

// A reply may span lines and reads: "250-mail.example" has a hyphen and goes on, "250 STARTTLS"
// has a blank and ends it, and mxOnReply gets 250 with both lines. Both loops test mDone because
// handling a reply can end the session.
void cxSmtpProbe::mxOnReadable()
{
    while (!mDone && mSocket.bytesAvailable() > 0) {
        const QByteArray tBytes = mSocket.read(kMaxLineBytes);
        // Never reset, so the limit applies to the sum of all replies in the session.
        mReceived += tBytes.size();
        if (mReceived > kMaxReplyBytes) {
            mxEnd(tr("the server sent more than %1 KiB without finishing its answer").arg(kMaxReplyBytes / 1024));
            return;
        }
        mBuffer += tBytes;
        int tEnd;
        while (!mDone && (tEnd = mBuffer.indexOf('\n')) >= 0) {
            QByteArray tLine = mBuffer.left(tEnd);
            mBuffer.remove(0, tEnd + 1);
            if (tLine.endsWith('\r'))
                tLine.chop(1);
            const QString tText = cxRemoteText::mxOneLine(cxRemoteText::mxDecode(tLine));
            mReplyLines << tText;
            bool tNumber = false;
            // Code and separator are read from the raw line, since mxOneLine has merged blanks and
            // could have shifted the columns.
            const int tCode = tLine.left(3).toInt(&tNumber);
            // A bare "220" is a complete last line; "220x" is no reply.
            if (!tNumber || tLine.size() < 3 || (tLine.size() > 3 && tLine.at(3) != ' ' && tLine.at(3) != '-')) {
                mxEnd(tr("the server's answer is no SMTP reply"));
                return;
            }
            if (tLine.size() == 3 || tLine.at(3) == ' ') {
                // Taken over and cleared first, so the next reply starts with an empty list.
                const QStringList tReply = mReplyLines;
                mReplyLines.clear();
                mxOnReply(tCode, tReply);
            }
        }
        // Full lines have been cut off by now, so this measures only a line that has not ended
        // yet.
        if (!mDone && mBuffer.size() > kMaxLineBytes) {
            mxEnd(tr("the server sent a line longer than %1 bytes").arg(kMaxLineBytes));
            return;
        }
    }
}

// Leaving the switch by break means there is nothing more to learn and sends QUIT; a return means
// that another action was taken.
void cxSmtpProbe::mxOnReply(int pxCode, const QStringList& pxLines)
{
    switch (mStep) {
    case eStep_Greeting:
        mSession.mGreeting = pxLines;
        if (pxCode != 220) {
            mxSend("QUIT", eStep_Quit);
            return;
        }
        {
            // An address literal names us (RFC 5321 4.1.3): it is what we are, wherever we sit.
            const QHostAddress tSelf = mSocket.localAddress();
            const QString tLiteral = tSelf.protocol() == QAbstractSocket::IPv6Protocol
                                         ? QStringLiteral("[IPv6:%1]").arg(tSelf.toString())
                                         : QStringLiteral("[%1]").arg(tSelf.toString());
            mxSend("EHLO " + tLiteral.toLatin1(), eStep_Ehlo);
        }
        return;
    case eStep_Ehlo:
        if (mSession.mEncrypted)
            break;
        mSession.mEhlo = pxLines;
        // The first line carries the server's own name, so keywords start at index 1. mid(4) cuts
        // the code and separator: "250-STARTTLS" becomes "STARTTLS". With a code other than 250 no
        // line is looked at.
        for (int tIndex = 1; pxCode == 250 && tIndex < pxLines.size(); ++tIndex)
            if (pxLines.at(tIndex).mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
                mSession.mStartTlsOffered = true;
        if (mSession.mStartTlsOffered) {
            mxSend("STARTTLS", eStep_StartTls);
            return;
        }
        break;
    case eStep_StartTls:
        if (pxCode != 220) {
            mSession.mTlsError = tr("the server answered STARTTLS with: %1").arg(pxLines.join(QLatin1Char(' ')));
            break;
        }
        if (!mBuffer.isEmpty()) {
            // Bytes after the 220 would have come before the handshake (RFC 3207 4.2 forbids it).
            mxEnd(tr("the server sent data after its STARTTLS answer"));
            return;
        }
        // mStep stays at eStep_StartTls during the handshake; mxOnError knows a failed handshake
        // by that.
        mSocket.startClientEncryption();
        return;
    case eStep_Quit:
        mxEnd();
        return;
    }
    mxSend("QUIT", eStep_Quit);
}

void cxSmtpProbe::mxSend(const QByteArray& pxCommand, eStep pxNext)
{
    mStep = pxNext;
    mSocket.write(pxCommand + "\r\n");
}

void cxSmtpProbe::mxOnEncrypted()
{
    mSession.mEncrypted = true;
    const QSslCipher tCipher = mSocket.sessionCipher();
    mSession.mCipher = tCipher.name();
    switch (mSocket.sessionProtocol()) {
    case QSsl::TlsV1_0: mSession.mProtocol = QStringLiteral("TLS 1.0"); break;
    case QSsl::TlsV1_1: mSession.mProtocol = QStringLiteral("TLS 1.1"); break;
    case QSsl::TlsV1_2: mSession.mProtocol = QStringLiteral("TLS 1.2"); break;
    case QSsl::TlsV1_3: mSession.mProtocol = QStringLiteral("TLS 1.3"); break;
    default: mSession.mProtocol = tCipher.protocolString(); break;
    }
    mSession.mChain = mSocket.peerCertificateChain();
    // The EHLO after STARTTLS starts a new session (RFC 3207 4.2); QUIT is enough here.
    mxSend("QUIT", eStep_Quit);
}

// Sorts an error by how far the session got: no connection sets mReach, a failed handshake sets
// mTlsError, and other breaks after connecting become the cut-off text.
void cxSmtpProbe::mxOnError(QAbstractSocket::SocketError pxError)
{
    if (mDone)
        return;
    switch (pxError) {
    case QAbstractSocket::ConnectionRefusedError:
        mSession.mReach = sxSmtpSession::eReach_Refused;
        mxEnd();
        return;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::HostNotFoundError:
        if (mSession.mReach != sxSmtpSession::eReach_Talked) {
            mSession.mReach = sxSmtpSession::eReach_Unreachable;
            mxEnd();
            return;
        }
        break;
    case QAbstractSocket::RemoteHostClosedError:
        // Many servers close right after QUIT, so this is a normal end without a cut-off text.
        if (mStep == eStep_Quit) {
            mxEnd();
            return;
        }
        break;
    default:
        break;
    }
    // Also covers a server that closes the connection instead of answering STARTTLS.
    if (mStep == eStep_StartTls && !mSession.mEncrypted) {
        mSession.mTlsError = mSocket.errorString();
        mxEnd();
        return;
    }
    mxEnd(mSession.mReach == sxSmtpSession::eReach_Talked ? mSocket.errorString() : QString());
}

// mDone is set first, so that signals raised by abort find the session closed and cannot report
// again. Deletion waits for the event loop because the call often comes from a signal of mSocket,
// which is a member.
void cxSmtpProbe::mxEnd(const QString& pxCutOff)
{
    if (mDone)
        return;
    mDone = true;
    mLimit.stop();
    mSession.mCutOff = pxCutOff;
    mSession.mMs = mClock.elapsed();
    mSocket.abort();
    emit mxSig_Done(mSession);
    deleteLater();
}
