#pragma once
#include <QList>
#include <QtGlobal>

// A loopback listener that never accepts, with its queue filled: further SYNs are dropped, so
// a connection attempt to it only ends by its own time limit. mPort is 0 when it could not be
// set up.
class kbSilentListener
{
public:
    kbSilentListener();
    ~kbSilentListener();
    kbSilentListener(const kbSilentListener&) = delete;
    kbSilentListener& operator=(const kbSilentListener&) = delete;

    quint16 mPort = 0;

private:
    int mListenFd = -1;
    QList<int> mFillFds;
};
