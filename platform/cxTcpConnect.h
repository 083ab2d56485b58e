#pragma once
#include <QHostAddress>
#include <QString>

// A TCP connection attempt on a non-blocking socket of the system's own, so that how it ended
// is read from the system's error code: a refusal, an unreachable host or network that an ICMP
// error named, and the system's own time-out are told apart in any language. The caller waits
// for the descriptor to turn writable and then asks mxResult. Any thread.
class cxTcpConnect
{
public:
    enum eOutcome {
        eConnected,
        eInProgress,   // the descriptor turns writable when the attempt ends
        eRefused,      // the host answered that nothing listens
        eUnreachable,  // a router or the host said the host or network cannot be reached
        eTimedOut,     // the system gave up waiting for an answer
        eNoDescriptor, // the process or the system has no socket left
        eDenied,       // the local firewall or a policy refused to send
        eFailed        // any other error, named in mSystemText
    };
    struct sxStep
    {
        eOutcome mOutcome = eFailed;
        qintptr mDescriptor = -1; // open while connected or in progress, else -1
        QString mSystemText;      // the words for an error; empty otherwise
    };

    // Opens a socket for pxAddress's family and starts connecting it.
    static sxStep mxStart(const QHostAddress& pxAddress, quint16 pxPort);
    // How the attempt on pxDescriptor ended once it turned writable; the descriptor is closed
    // unless it is connected.
    static sxStep mxResult(qintptr pxDescriptor);
    static void mxClose(qintptr pxDescriptor);
};
