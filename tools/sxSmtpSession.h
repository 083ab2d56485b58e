#pragma once
#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>

// One SMTP conversation with one mail server address (cxSmtpProbe): what the server said and
// what its TLS handshake showed. Kitebox says EHLO, STARTTLS and QUIT only.
struct sxSmtpSession
{
    enum eReach {
        eReach_Talked,      // connected and spoke (mEnded tells whether all went to the end)
        eReach_Refused,     // the address refused the connection
        eReach_TimedOut,    // no connection within the limit: dropped somewhere on the way
        eReach_Unreachable  // no route, or the network said the host is unreachable
    };

    QString mHost;              // the MX host name
    QString mAddress;           // the address connected to
    eReach mReach = eReach_TimedOut;
    QString mCutOff;            // why the conversation ended early (plain text); empty if it did not
    QStringList mGreeting;      // the 220 greeting's lines, as read (reply codes included)
    QStringList mEhlo;          // the EHLO answer's lines
    bool mStartTlsOffered = false;
    bool mEncrypted = false;    // the STARTTLS handshake succeeded
    QString mTlsError;          // why it did not, when STARTTLS was offered
    QString mProtocol;          // "TLS 1.3"
    QString mCipher;            // the cipher suite's name
    QList<QSslCertificate> mChain; // as the server presented it, its own certificate first
    QList<QSslError::SslError> mErrors; // what the system's verification of that chain found
    qint64 mMs = 0;             // from connecting to the end, ms
};
