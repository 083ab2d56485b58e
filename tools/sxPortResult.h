#pragma once
#include <QMetaType>
#include <QString>
#include <QVector>

// One tested port of a Port Scan run.
struct sxPortResult
{
    enum eState {
        eClosed,      // refused: the host answered that nothing listens
        eOpen,        // a connection was made
        eFiltered,    // no answer within the time-out
        eUnreachable  // a router or the host said the address cannot be reached
    };

    quint16 mPort = 0;
    eState mState = eClosed;
    QString mNotTested;  // the probe could not open its socket, and why: nothing is known
};
