/*
 * Sends one query over a new TLS connection and blocks until the answer is complete, the time runs
 * out or the connection fails. The trust settings come first, then connection and handshake, then
 * the framed query, then the length and the message it announces. One clock, started before
 * connecting, bounds the waits together, so a slow handshake leaves less time for the answer.
 */
#include "dns/cxDnsOverTls.h"

#include "dns/cxDnsTlsTrust.h"

#include <QElapsedTimer>
#include <QSslSocket>

QByteArray cxDnsOverTls::mxExchange(const QByteArray& pxQuery, const sxDnsQuestion& pxQuestion, QString* pxError)
{
    QSslConfiguration configuration;
    if (!cxDnsTlsTrust::mxConfigure(pxQuestion.mTrustFile, &configuration, pxError))
        return {};
    const QString server = pxQuestion.mxAddressText();
    const QString name = pxQuestion.mTlsName.isEmpty() ? pxQuestion.mServerAddress : pxQuestion.mTlsName;
    QElapsedTimer clock;
    clock.start();
    // Never below 0: Qt's wait functions take -1 as no limit, so a spent clock must not turn
    // negative.
    const auto left = [&] { return int(qMax<qint64>(0, pxQuestion.mTimeoutMs - clock.elapsed())); };
    const QString timeout =
        QStringLiteral("No answer from %1 within %2 ms over TLS").arg(server).arg(pxQuestion.mTimeoutMs);
    QSslSocket socket;
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted(pxQuestion.mServerAddress, pxQuestion.mPort, name);
    if (!socket.waitForEncrypted(left())) {
        // Certificate errors are looked at first, as they give a more exact reason than the
        // socket's own error.
        if (!socket.sslHandshakeErrors().isEmpty())
            *pxError = QStringLiteral("The certificate of %1 was refused: %2")
                           .arg(server, cxDnsTlsTrust::mxRefusal(socket.sslHandshakeErrors(), name));
        else if (socket.error() == QAbstractSocket::SocketTimeoutError)
            *pxError = timeout;
        else
            *pxError = QStringLiteral("No TLS connection to %1: %2").arg(server, socket.errorString());
        return {};
    }
    // The length in network order: a query of 300 bytes gets the bytes 1 and 44, since 300 = 1 *
    // 256 + 44.
    QByteArray framed(2, '\0');
    framed[0] = char(pxQuery.size() >> 8);
    framed[1] = char(pxQuery.size() & 0xff);
    framed += pxQuery;
    socket.write(framed);
    socket.flush();
    QByteArray answer;
    int wanted = 2; // the length first, then the message it announces
    while (answer.size() < wanted) {
        // Bytes already buffered are read without a wait: waitForReadyRead reports new data only
        // and could time out over an answer that is already here.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left())) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError)
                *pxError = timeout;
            else if (answer.isEmpty())
                *pxError = QStringLiteral("%1 closed the connection without an answer").arg(server);
            else
                *pxError = QStringLiteral("%1 closed the connection after %2 of %3 bytes of the answer")
                               .arg(server)
                               .arg(answer.size() - 2)
                               .arg(wanted > 2 ? QString::number(wanted - 2) : QStringLiteral("?"));
            return {};
        }
        answer += socket.read(wanted - answer.size());
        // The length bytes 1 and 44 raise wanted from 2 to 302. The casts keep bytes from 0x80 up
        // from turning negative where char is signed.
        if (wanted == 2 && answer.size() == 2)
            wanted = 2 + (quint8(answer[0]) << 8 | quint8(answer[1]));
    }
    socket.disconnectFromHost();
    return answer.mid(2);
}
