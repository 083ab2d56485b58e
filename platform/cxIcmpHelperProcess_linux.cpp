/*
 * Runs a child program over a stream socket pair and reads its output by lines. mxStart gives out
 * our end and the process id, mxReadLine takes single lines from that end, and mxStop needs both
 * values back to close the descriptor and reap the child.
 */
#include "platform/cxIcmpHelperProcess.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

int cxIcmpHelperProcess::mxStart(const QString& pxProgram, int& txPid)
{
    txPid = -1;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    // The helper's end goes to descriptor 3 of the helper; dup2 there clears close-on-exec.
    constexpr int HelperDescriptor = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], HelperDescriptor);
    const QByteArray program = QFile::encodeName(pxProgram);
    const char descriptor[] = "3";
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(descriptor), nullptr};
    char* environment[] = {nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the child's end has to go, or reads here would not see end of file once the
    // child has ended.
    close(pair[1]);
    if (failed != 0) {
        close(pair[0]);
        return -1;
    }
    txPid = int(pid);
    return pair[0];
}

QByteArray cxIcmpHelperProcess::mxReadLine(int pxSocket, int pxTimeoutMs)
{
    // Byte by byte: whatever follows the line stays in the socket for its reader.
    QByteArray line;
    // A line holds at most 255 characters: a 256th without a newline ends the loop and gives an
    // empty result.
    while (line.size() < 256) {
        pollfd watched{pxSocket, POLLIN, 0};
        const int ready = poll(&watched, 1, pxTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (ready <= 0 || read(pxSocket, &c, 1) != 1)
            return {};
        if (c == '\n')
            return line;
        line.append(c);
    }
    return {};
}

void cxIcmpHelperProcess::mxStop(int pxSocket, int pxPid)
{
    // Closing comes first: the child ends on it, and waitpid blocks until then.
    if (pxSocket >= 0)
        close(pxSocket);
    if (pxPid > 0)
        while (waitpid(pxPid, nullptr, 0) < 0 && errno == EINTR) {
        }
}
