#include "kbSilentListener.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

kbSilentListener::kbSilentListener()
{
    mListenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(mListenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0
        || ::listen(mListenFd, 0) != 0
        || ::getsockname(mListenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    mPort = ntohs(addr.sin_port);
    for (int i = 0; i < 2; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        mFillFds << fd;
    }
    // A listener reads as readable once a connection waits in its queue; with a backlog
    // of 0 that one fills it.
    pollfd queued{mListenFd, POLLIN, 0};
    ::poll(&queued, 1, 5000);
}

kbSilentListener::~kbSilentListener()
{
    for (int fd : mFillFds)
        ::close(fd);
    ::close(mListenFd);
}
