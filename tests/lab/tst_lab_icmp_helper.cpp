// The ICMP helper run as an ordinary user (nobody) with cap_net_raw and nothing else, in the
// client namespace: it gives up that capability and every other privilege once its raw sockets
// are open, pings and traces through the lab's routers on both families, refuses anything but
// an echo request, passes on no answer to anyone else's request, and ends when its parent
// closes the socket.
#include "icmp/cxIcmpEchoRequest.h"
#include "kbIcmpTabs.h"
#include "kbSkipOrFail.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// One helper process and our end of its socket.
class kbHelper
{
public:
    ~kbHelper()
    {
        if (mSocket >= 0)
            close(mSocket);
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    // Starts the helper through setpriv as nobody, with cap_net_raw as its only capability
    // (ambient, as no file here carries one); false with a message when that fails.
    bool mxStart(QString& txFailure)
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
            txFailure = "socketpair failed";
            return false;
        }
        fcntl(pair[0], F_SETFD, FD_CLOEXEC);
        mSocket = pair[0];
        const QByteArray helper = qgetenv("KB_BUILD_DIR") + "/kitebox-icmp-helper";
        const QByteArray fd = QByteArray::number(pair[1]);
        const char* argv[] = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                              "--inh-caps=-all,+net_raw", "--ambient-caps=-all,+net_raw",
                              helper.constData(), fd.constData(), nullptr};
        const int failed = posix_spawnp(&mPid, "setpriv", nullptr, nullptr,
                                        const_cast<char**>(argv), environ);
        close(pair[1]);
        if (failed != 0) {
            txFailure = "setpriv could not be started";
            mPid = -1;
            return false;
        }
        return true;
    }

    pid_t mxPid() const { return mPid; }
    void mxSay(const QByteArray& pxLine) const
    {
        const QByteArray line = pxLine + '\n';
        QCOMPARE(write(mSocket, line.constData(), std::size_t(line.size())), ssize_t(line.size()));
    }
    // The next line of the helper, without its end; empty after 10 s or at its end.
    QByteArray mxLine()
    {
        for (;;) {
            const int end = mPending.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = mPending.left(end);
                mPending.remove(0, end + 1);
                return line;
            }
            pollfd watched{mSocket, POLLIN, 0};
            if (poll(&watched, 1, 10000) <= 0)
                return {};
            char chunk[512];
            const ssize_t got = read(mSocket, chunk, sizeof chunk);
            if (got <= 0)
                return {};
            mPending.append(chunk, int(got));
        }
    }
    // The lines up to and including the next that starts with pxStart.
    QList<QByteArray> mxLinesUpTo(const QByteArray& pxStart)
    {
        QList<QByteArray> lines;
        while (lines.size() < 64) {
            lines << mxLine();
            if (lines.last().isEmpty() || lines.last().startsWith(pxStart))
                break;
        }
        return lines;
    }
    // The next line that starts with pxStart, skipping others (replies to earlier sends).
    QByteArray mxLineStarting(const QByteArray& pxStart)
    {
        for (int lines = 0; lines < 64; ++lines) {
            const QByteArray line = mxLine();
            if (line.isEmpty() || line.startsWith(pxStart))
                return line;
        }
        return {};
    }
    void mxClose()
    {
        close(mSocket);
        mSocket = -1;
    }
    // The helper's exit status within 10 s, or -1.
    int mxWaitForExit()
    {
        int status = 0;
        for (int tries = 0; tries < 100; ++tries) {
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            QTest::qWait(100);
        }
        return -1;
    }

private:
    int mSocket = -1;     // our end of the socket pair
    pid_t mPid = -1;      // setpriv, then the helper it became
    QByteArray mPending;  // bytes read past the last line
};

QString statusField(pid_t pxPid, const QString& pxName)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pxPid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression field("^" + pxName + ":\\s+(\\S+)", QRegularExpression::MultilineOption);
    return field.match(QString::fromLatin1(status.readAll())).captured(1);
}

// Pings pxAddress from this process, as root through a raw socket of its own, with the echo
// identifier pxIdentifier and the sequence numbers pxSequences, one after another; the number of
// echo replies that socket got (each within 5 s). Every raw socket of the namespace hears them.
int pingFromHere(const QString& pxAddress, quint16 pxIdentifier, const QList<quint16>& pxSequences)
{
    const bool v6 = pxAddress.contains(':');
    const int raw = socket(v6 ? AF_INET6 : AF_INET, SOCK_RAW | SOCK_CLOEXEC,
                           v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
    if (raw < 0)
        return -1;
    sockaddr_storage to{};
    socklen_t toLength = 0;
    if (v6) {
        auto* to6 = reinterpret_cast<sockaddr_in6*>(&to);
        to6->sin6_family = AF_INET6;
        inet_pton(AF_INET6, qPrintable(pxAddress), &to6->sin6_addr);
        toLength = sizeof *to6;
    } else {
        auto* to4 = reinterpret_cast<sockaddr_in*>(&to);
        to4->sin_family = AF_INET;
        inet_pton(AF_INET, qPrintable(pxAddress), &to4->sin_addr);
        toLength = sizeof *to4;
    }
    int replies = 0;
    for (const quint16 sequence : pxSequences) {
        const QByteArray request = cxIcmpEchoRequest::mxBuild(v6 ? 128 : 8, pxIdentifier, sequence, 56);
        if (sendto(raw, request.constData(), std::size_t(request.size()), 0,
                   reinterpret_cast<const sockaddr*>(&to), toLength) != request.size())
            break;
        // Skips what else the socket hears (the other requests of the namespace, routers' reports).
        for (int datagrams = 0; datagrams < 64; ++datagrams) {
            pollfd watched{raw, POLLIN, 0};
            if (poll(&watched, 1, 5000) <= 0)
                break;
            unsigned char datagram[1500];
            const ssize_t got = recv(raw, datagram, sizeof datagram, 0);
            const std::size_t header = v6 ? 0 : std::size_t(datagram[0] & 0x0f) * 4;
            if (got < ssize_t(header + 8))
                continue;
            const unsigned char* echo = datagram + header;
            if (echo[0] == (v6 ? 129 : 0) && (echo[4] << 8 | echo[5]) == pxIdentifier
                && (echo[6] << 8 | echo[7]) == sequence) {
                ++replies;
                break;
            }
        }
    }
    close(raw);
    return replies;
}
} // namespace

class tst_lab_icmp_helper : public QObject
{
    Q_OBJECT
    kbHelper mHelper;
    quint16 mIdentifier = 0; // the helper's, from its ready line
    int mSequence = 0;

    // Sends one echo request and returns the helper's answer to it: a "reply" line's fields.
    QStringList echo(const QString& pxAddress, int pxHopLimit)
    {
        ++mSequence;
        mHelper.mxSay(QStringLiteral("echo %1 %2 %3 56").arg(pxAddress).arg(pxHopLimit).arg(mSequence).toLatin1());
        const QByteArray sent = mHelper.mxLineStarting("sent ");
        if (!sent.startsWith(QStringLiteral("sent %1 %2 ").arg(mIdentifier).arg(mSequence).toLatin1()))
            return {"no sent line: " + QString::fromLatin1(sent)};
        for (int lines = 0; lines < 16; ++lines) {
            const QStringList fields = QString::fromLatin1(mHelper.mxLineStarting("reply ")).split(' ');
            if (fields.size() != 9)
                return {"no reply line"};
            if (fields[4] == QString::number(mIdentifier) && fields[5] == QString::number(mSequence))
                return fields;
        }
        return {"no reply to this request"};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("STATE").isEmpty(), "runs inside the lab (lab.sh exec)");
        if (geteuid() != 0)
            KB_SKIP_OR_FAIL("starting the helper as nobody with cap_net_raw needs root");
        QString failure;
        QVERIFY2(mHelper.mxStart(failure), qPrintable(failure));
        // "ready IDENTIFIER 4 6": the helper chooses the identifier of its requests.
        const QList<QByteArray> ready = mHelper.mxLine().split(' ');
        QCOMPARE(ready.size(), 4);
        QCOMPARE(ready[0], QByteArray("ready"));
        bool number = false;
        const uint identifier = ready[1].toUInt(&number);
        QVERIFY2(number && identifier <= 65535, ready[1].constData());
        mIdentifier = quint16(identifier);
        QCOMPARE(ready.mid(2), (QList<QByteArray>{"4", "6"}));
    }

    // Once ready, the helper holds no capability in any set it can clear, cannot gain one, and
    // runs under its system-call filter.
    void helperHoldsNothing()
    {
        const pid_t pid = mHelper.mxPid();
        QVERIFY(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).endsWith("/kitebox-icmp-helper"));
        QCOMPARE(statusField(pid, "Uid"), QString::number(getpwnam("nobody")->pw_uid));
        for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            QCOMPARE(statusField(pid, set), QString("0000000000000000"));
        QCOMPARE(statusField(pid, "NoNewPrivs"), QString("1"));
        QCOMPARE(statusField(pid, "Seccomp"), QString("2"));
    }

    // The target answers with the TTL its replies arrive with, on both families (the helper
    // reads the IPv6 hop limit from the kernel); hop limit 1 gets the first router's time
    // exceeded quoting our request; the address behind r2 is reported unreachable by r2.
    void echoThroughTheRouters_data() { kbIcmpTabs::mxAddFamilyRows(); }
    void echoThroughTheRouters()
    {
        QFETCH(QString, family);
        const bool v4 = family == "V4";
        QStringList reply = echo(kbIcmpTabs::mxLabEnv("TARGET_" + family), 64);
        QCOMPARE(reply.mid(0, 7), (QStringList{"reply", kbIcmpTabs::mxLabEnv("TARGET_" + family),
                                               v4 ? "0" : "129", "0", QString::number(mIdentifier),
                                               QString::number(mSequence), "56"}));
        QCOMPARE(reply[7], kbIcmpTabs::mxTargetReplyTtl());
        QVERIFY(reply[8].toULongLong() > 0);

        reply = echo(kbIcmpTabs::mxLabEnv("TARGET_" + family), 1);
        QCOMPARE(reply.mid(0, 4), (QStringList{"reply", kbIcmpTabs::mxLabEnv("HOP1_" + family),
                                               v4 ? "11" : "3", "0"}));

        reply = echo(kbIcmpTabs::mxLabEnv("UNREACHABLE_" + family), 64);
        QCOMPARE(reply.mid(0, 3), (QStringList{"reply", kbIcmpTabs::mxLabEnv("UNREACHABLE_BY_" + family),
                                               v4 ? "3" : "1"}));
    }

    // Nothing but an echo request goes out, and only to a numeric address with sizes in range.
    void refusesAnythingElse_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answer");
        const QString target = kbIcmpTabs::mxLabEnv("TARGET_V4");
        QTest::newRow("timestamp request") << "timestamp " + target + " 64 1 0" << "refused malformed";
        QTest::newRow("raw bytes") << "send " + target + " 0d00f2ff00010001" << "refused malformed";
        QTest::newRow("identifier of the parent's") << "echo " + target + " 64 4660 1 0" << "refused malformed";
        QTest::newRow("host name") << "echo " + kbIcmpTabs::mxLabEnv("TARGET_NAME") + " 64 1 0" << "refused family";
        QTest::newRow("oversized payload") << "echo " + target + " 64 1 65508" << "refused range";
        QTest::newRow("hop limit 0") << "echo " + target + " 0 1 0" << "refused range";
        QTest::newRow("overlong line") << "echo " + QString(200, '1') << "refused malformed";
    }
    void refusesAnythingElse()
    {
        QFETCH(QString, request);
        QFETCH(QString, answer);
        mHelper.mxSay(request.toLatin1());
        QCOMPARE(QString::fromLatin1(mHelper.mxLineStarting("refused ")), answer);
        // Still serving afterwards.
        QCOMPARE(echo(kbIcmpTabs::mxLabEnv("TARGET_V4"), 64).value(0), QString("reply"));
    }

    // Another process of the namespace pings the target with the helper's own identifier, with
    // the sequence number the helper last sent (answered already) and the next ones: every raw
    // socket hears those replies, the helper passes none of them on, then still answers ours.
    void passesNoOneElsesReplies_data() { kbIcmpTabs::mxAddFamilyRows(); }
    void passesNoOneElsesReplies()
    {
        QFETCH(QString, family);
        const QString target = kbIcmpTabs::mxLabEnv("TARGET_" + family);
        QCOMPARE(echo(target, 64).value(0), QString("reply"));
        const QList<quint16> sequences{quint16(mSequence), quint16(mSequence + 1), quint16(mSequence + 2)};
        QCOMPARE(pingFromHere(target, mIdentifier, sequences), sequences.size());
        ++mSequence;
        mHelper.mxSay(QStringLiteral("echo %1 64 %2 56").arg(target).arg(mSequence).toLatin1());
        const QList<QByteArray> lines = mHelper.mxLinesUpTo("reply ");
        QVERIFY2(lines.size() == 2, lines.join(" | ").constData());
        QVERIFY2(lines[0].startsWith(QStringLiteral("sent %1 %2 ").arg(mIdentifier).arg(mSequence).toLatin1()),
                 lines[0].constData());
        QVERIFY2(lines[1].startsWith(QStringLiteral("reply %1 ").arg(target).toLatin1())
                     && lines[1].split(' ').value(5) == QByteArray::number(mSequence),
                 lines[1].constData());
    }

    void endsWithItsParentsSocket()
    {
        mHelper.mxClose();
        QCOMPARE(mHelper.mxWaitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_lab_icmp_helper)
#include "tst_lab_icmp_helper.moc"
