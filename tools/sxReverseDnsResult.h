#pragma once
#include <QList>
#include <QString>

// One step of a Reverse DNS run as its page tells it.
struct sxReverseDnsStep
{
    enum eKind : quint8 {
        eResolvingName,   // a name was given: mName is being resolved first
        eNameUnresolved,  // that name has no address: the run ends
        eNameResolved,    // it has mAddress; the reverse lookup starts
        eReverseName,     // mAddress has the name mName; its forward lookup starts (for an
                          // AAAA record when mIpv6)
        eNoPtr,           // mAddress has no name (no PTR record)
        eReverseFailed,   // the reverse lookup gave nothing else
        eForwardNone,     // the name's forward lookup gave no address
        eForwardAddress,  // the name leads to mAddress (an AAAA record when mIpv6)
        eMismatch,        // and that is not the address mName was looked up from
        eTimedOut         // a step took too long: the run ends
    };

    eKind mKind = eTimedOut;
    QString mName;
    QString mAddress;
    bool mIpv6 = false;
    QString mReason; // a named server's error behind a step that ends the run; else empty
};

// What a Reverse DNS run found for one entry.
struct sxReverseDnsResult
{
    QString mHostIp;      // the address looked up in reverse
    QString mHostName;    // the name it gave
    QString mHostNameIp;  // that name's address shown: the looked-up one, if among them
    QList<sxReverseDnsStep> mSteps; // in order
};
