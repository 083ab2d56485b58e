// The ICMP helper run as an ordinary user (nobody) with cap_net_raw and nothing else, in the
// client namespace: it gives up that capability and every other privilege once its raw sockets
// are open, pings and traces through the lab's routers on both families, refuses anything but
// an echo request, and ends when its parent closes the socket.
#include "kbIcmpTabs.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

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
} // namespace

class tst_lab_icmp_helper : public QObject
{
    Q_OBJECT
    kbHelper mHelper;
    quint16 mIdentifier = 0; // ours alone among the lab tests that share the namespace
    int mSequence = 0;

    // Sends one echo request and returns the helper's answer to it: a "reply" line's fields.
    QStringList echo(const QString& pxAddress, int pxHopLimit)
    {
        ++mSequence;
        mHelper.mxSay(QStringLiteral("echo %1 %2 %3 %4 56")
                          .arg(pxAddress).arg(pxHopLimit).arg(mIdentifier).arg(mSequence).toLatin1());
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
            QSKIP("starting the helper as nobody with cap_net_raw needs root");
        mIdentifier = quint16(getpid() ^ 0x4b48);
        QString failure;
        QVERIFY2(mHelper.mxStart(failure), qPrintable(failure));
        QCOMPARE(mHelper.mxLine(), QByteArray("ready 4 6"));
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
        QTest::newRow("timestamp request") << "timestamp " + target + " 64 1 1 0" << "refused malformed";
        QTest::newRow("raw bytes") << "send " + target + " 0d00f2ff00010001" << "refused malformed";
        QTest::newRow("host name") << "echo " + kbIcmpTabs::mxLabEnv("TARGET_NAME") + " 64 1 1 0" << "refused family";
        QTest::newRow("oversized payload") << "echo " + target + " 64 1 1 65508" << "refused range";
        QTest::newRow("hop limit 0") << "echo " + target + " 0 1 1 0" << "refused range";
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

    void endsWithItsParentsSocket()
    {
        mHelper.mxClose();
        QCOMPARE(mHelper.mxWaitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_lab_icmp_helper)
#include "tst_lab_icmp_helper.moc"
