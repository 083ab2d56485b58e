// The ICMP helper's system-call filter, installed through the helper's own code by a child of
// this test that holds raw sockets as the helper does (as root, in the client namespace): the
// calls of the serving loop pass with the arguments the helper gives them; any other option,
// flag, descriptor or call kills the child.
#include "icmphelper/cxHelperPrivileges.h"
#include "kbIcmpTabs.h"

#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The first seven calls must pass the filter. The others must be refused, except MapData and
// MoveBreak, whose outcome depends on how the helper was built. A new value needs both a case in
// the switch of confinedChild and a row in the test data. Without the case the child would make no
// call and exit with 0, which reads as allowed.
enum class exCall {
    TtlOnRaw4, HopsOnRaw6, EchoOutRaw4, AnswerInRaw6, ReadParent, WriteParent, PollAll,
    HeaderIncluded, TtlOnParent, HopsOnRaw4, IcmpFilter, BindToDevice, SendDontRoute,
    SendOnParent, WriteStandardOutput, ReceiveWaiting, MapExecutable, ProtectExecutable,
    MapData, MoveBreak, OpenFile, NewSocket, Execute
};

// Makes pxCall in a child confined as the helper; 0: it lived on, SIGSYS: the filter killed it.
int confinedChild(exCall pxCall)
{
    // A seccomp filter cannot be taken off again and kills the process that breaks it, so every
    // call gets a child of its own and the test process stays unconfined.
    const pid_t child = fork();
    if (child == 0) {
        int pair[2];
        // Both raw sockets are opened while the child is still root, because they could not be
        // opened once the privileges are dropped.
        const int raw4 = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        const int raw6 = socket(AF_INET6, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMPV6);
        // The byte written here waits in pair[0], so ReadParent returns at once instead of
        // blocking. pair[1] stays open, so WriteParent still has a peer.
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0 || raw4 < 0 || raw6 < 0
            || write(pair[1], "x", 1) != 1)
            _exit(2);
        const int parent = pair[0];
        // The filter is given these three descriptor numbers, so they must be open by now. From
        // here on the child may make no system call but the one under test and its exit.
        if (!cxHelperPrivileges::mxDropAll()
            || !cxHelperPrivileges::mxConfineSystemCalls(parent, raw4, raw6))
            _exit(3);
        const int value = 1;
        char byte = 0;
        // The only nonzero 16-bit word is 0x0800, and its complement is 0xf7ff. The kernel does
        // not fill in the checksum on a raw ICMPv4 socket.
        unsigned char echo[8] = {8, 0, 0xf7, 0xff, 0, 0, 0, 0}; // type 8, checksum over zeros
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto to = reinterpret_cast<const sockaddr*>(&loopback);
        iovec io{&byte, 1};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        pollfd watched[3] = {{parent, POLLIN, 0}, {raw4, POLLIN, 0}, {raw6, POLLIN, 0}};
        static char page[2 * 4096];
        // mprotect wants a page-aligned address. Rounding up inside two pages always leaves one
        // whole page: an array at 0x5010 gives 0x5010 + 0xfff = 0x600f, masked to 0x6000, and that
        // page ends at 0x7000, before the array's end at 0x7010.
        void* aligned = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(page) + 4095) & ~std::uintptr_t(4095));
        char* const noArguments[] = {nullptr};
        // Results are ignored on purpose: a call that returns an error has still passed the
        // filter, and only the child's survival counts.
        switch (pxCall) {
        case exCall::TtlOnRaw4: setsockopt(raw4, IPPROTO_IP, IP_TTL, &value, sizeof value); break;
        case exCall::HopsOnRaw6: setsockopt(raw6, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &value, sizeof value); break;
        case exCall::EchoOutRaw4: sendto(raw4, echo, sizeof echo, 0, to, sizeof loopback); break;
        case exCall::AnswerInRaw6: recvmsg(raw6, &message, MSG_DONTWAIT); break;
        case exCall::ReadParent: syscall(SYS_read, parent, &byte, 1); break;
        case exCall::WriteParent: syscall(SYS_write, parent, "x", 1); break;
        case exCall::PollAll: poll(watched, 3, 0); break;
        case exCall::HeaderIncluded: setsockopt(raw4, IPPROTO_IP, IP_HDRINCL, &value, sizeof value); break;
        case exCall::TtlOnParent: setsockopt(parent, IPPROTO_IP, IP_TTL, &value, sizeof value); break;
        case exCall::HopsOnRaw4: setsockopt(raw4, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &value, sizeof value); break;
        case exCall::IcmpFilter: setsockopt(raw4, SOL_RAW, ICMP_FILTER, &value, sizeof value); break;
        case exCall::BindToDevice: setsockopt(raw4, SOL_SOCKET, SO_BINDTODEVICE, "lo", 3); break;
        case exCall::SendDontRoute: sendto(raw4, echo, sizeof echo, MSG_DONTROUTE, to, sizeof loopback); break;
        case exCall::SendOnParent: sendto(parent, "x", 1, 0, nullptr, 0); break;
        // With length 0, nothing would reach the test's output even if the call went through.
        case exCall::WriteStandardOutput: syscall(SYS_write, STDOUT_FILENO, "", 0); break;
        // Differs from AnswerInRaw6 only in the missing MSG_DONTWAIT, so the pair shows that the
        // filter looks at the flags.
        case exCall::ReceiveWaiting: recvmsg(raw6, &message, 0); break;
        case exCall::MapExecutable: syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); break;
        case exCall::ProtectExecutable: syscall(SYS_mprotect, aligned, 4096, PROT_READ | PROT_EXEC); break;
        case exCall::MapData: syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); break;
        case exCall::MoveBreak: syscall(SYS_brk, nullptr); break;
        case exCall::OpenFile: syscall(SYS_openat, AT_FDCWD, "/etc/hostname", O_RDONLY); break;
        case exCall::NewSocket: syscall(SYS_socket, AF_INET, SOCK_DGRAM, 0); break;
        // If this were let through, /bin/true would replace the child and exit with 0, which also
        // reads as allowed.
        case exCall::Execute: syscall(SYS_execve, "/bin/true", noArguments, noArguments); break;
        }
        // Leaves directly, without exit handlers or flushing of buffers inherited from the test,
        // since those could make calls that the filter kills.
        syscall(SYS_exit_group, 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // Signal numbers stay below 100, so set-up failures cannot be mistaken for them: exit code 2
    // (sockets) becomes 200 and 3 (confinement) becomes 300.
    return WIFSIGNALED(status) ? WTERMSIG(status) : WIFEXITED(status) ? 100 * WEXITSTATUS(status) : -1;
}
} // namespace

// Lets QTest carry the enum in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(exCall)

class tst_lab_icmp_filter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("STATE").isEmpty(), "runs inside the lab (lab.sh exec)");
        if (geteuid() != 0)
            QSKIP("raw sockets like the helper's need root");
    }

    void onlyTheServingLoopsCalls_data()
    {
        QTest::addColumn<exCall>("call");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("TTL on the ICMP socket") << exCall::TtlOnRaw4 << true;
        QTest::newRow("hop limit on the ICMPv6 socket") << exCall::HopsOnRaw6 << true;
        QTest::newRow("echo request out, flags 0") << exCall::EchoOutRaw4 << true;
        QTest::newRow("answer in, not waiting") << exCall::AnswerInRaw6 << true;
        QTest::newRow("read from the parent") << exCall::ReadParent << true;
        QTest::newRow("write to the parent") << exCall::WriteParent << true;
        QTest::newRow("poll") << exCall::PollAll << true;
        QTest::newRow("own IP header (IP_HDRINCL)") << exCall::HeaderIncluded << false;
        QTest::newRow("TTL on the parent's socket") << exCall::TtlOnParent << false;
        QTest::newRow("IPv6 option on the ICMP socket") << exCall::HopsOnRaw4 << false;
        QTest::newRow("ICMP filter changed") << exCall::IcmpFilter << false;
        QTest::newRow("bound to a device") << exCall::BindToDevice << false;
        QTest::newRow("send with MSG_DONTROUTE") << exCall::SendDontRoute << false;
        QTest::newRow("send on the parent's socket") << exCall::SendOnParent << false;
        QTest::newRow("write to standard output") << exCall::WriteStandardOutput << false;
        QTest::newRow("receive that waits") << exCall::ReceiveWaiting << false;
        QTest::newRow("executable mapping") << exCall::MapExecutable << false;
        QTest::newRow("memory made executable") << exCall::ProtectExecutable << false;
#ifdef KB_HELPER_SANITIZED
        const bool allocator = true;
#else
        // In a build without sanitizers even mmap and brk are fatal, so code running after the
        // filter must not allocate memory.
        const bool allocator = false;
#endif
        QTest::newRow("data mapping (sanitizers only)") << exCall::MapData << allocator;
        QTest::newRow("heap grown (sanitizers only)") << exCall::MoveBreak << allocator;
        QTest::newRow("file opened") << exCall::OpenFile << false;
        QTest::newRow("new socket") << exCall::NewSocket << false;
        QTest::newRow("program run") << exCall::Execute << false;
    }
    void onlyTheServingLoopsCalls()
    {
        QFETCH(exCall, call);
        QFETCH(bool, allowed);
        // Comparing with SIGSYS exactly means that a child which failed its set-up, or died of
        // another signal, fails the row whether the call was to be allowed or refused.
        QCOMPARE(confinedChild(call), allowed ? 0 : int(SIGSYS));
    }
};

QTEST_GUILESS_MAIN(tst_lab_icmp_filter)
#include "tst_lab_icmp_filter.moc"
