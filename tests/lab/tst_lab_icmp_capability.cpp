// The program installed with the raw-socket capability, run by an ordinary user in the client
// namespace, whose ping group range is closed: ICMP datagram sockets are refused there, so every
// reply the tabs show has come through a raw socket of the ICMP helper, which alone holds the
// capability.
//
// As root, the test installs the program with the build's own install script and the capability
// option, checks that only the helper holds cap_net_raw, that the installed program runs as
// `nobody` with no capability in effect (Qt plugin paths of the user's own named) while its
// helper holds the raw ICMP and ICMPv6 sockets, then puts a copy of itself beside it and runs it
// as `nobody`: that copy drives the Ping and Traceroute+ tabs (the class tst_capabilityDriver).
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbIcmpTabs.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <memory>

namespace {
const char* const kDriverMark = "KB_TEST_CAPABILITY_DRIVER";

QString labSh()
{
    return kbIcmpTabs::mxLabEnv("SH");
}

// exec options for an ordinary user in the namespace whose ping group range is closed
QStringList asUserWithoutPingGroup(const QString& pxProgram)
{
    return {"exec", "--user", "nobody", "--ping-group", "closed", kbIcmpTabs::mxLabEnv("STATE"),
            "client", pxProgram};
}

QString run(const QString& pxProgram, const QStringList& pxArguments, int* pxExitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(pxProgram, pxArguments);
    const bool finished = process.waitForFinished(120000);
    if (pxExitCode)
        *pxExitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                                               : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// Inodes of the sockets that process pxPid holds.
QSet<QString> socketInodes(qint64 pxPid)
{
    QSet<QString> out;
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pxPid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fdDir + "/" + fd);
        const QRegularExpressionMatch match =
            QRegularExpression("socket:\\[(\\d+)\\]$").match(target);
        if (match.hasMatch())
            out << match.captured(1);
    }
    return out;
}

// Raw sockets of the process's network namespace for the protocol (given as the table shows it:
// 0001 ICMP, 003A ICMPv6) whose inode is one of pxInodes.
int rawSocketsOf(qint64 pxPid, const QString& pxTable, const QString& pxProtocol,
                 const QSet<QString>& pxInodes)
{
    QFile table(QStringLiteral("/proc/%1/net/%2").arg(pxPid).arg(pxTable));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    const QStringList lines = QString::fromLatin1(table.readAll()).split('\n');
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1].endsWith(":" + pxProtocol) && pxInodes.contains(fields[9]))
            ++count;
    }
    return count;
}

// A child process of pxPid (of any of its threads) running pxProgram, or 0.
qint64 childRunning(qint64 pxPid, const QString& pxProgram)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pxPid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + "/" + task + "/children");
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().simplified().split(' ')) {
            if (!child.isEmpty()
                && QFile::symLinkTarget("/proc/" + QString::fromLatin1(child) + "/exe") == pxProgram)
                return child.toLongLong();
        }
    }
    return 0;
}

QString statusField(qint64 pxPid, const QString& pxName)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pxPid));
    status.open(QIODevice::ReadOnly);
    const QRegularExpression field("^" + pxName + ":\\s+(\\S+)", QRegularExpression::MultilineOption);
    return field.match(QString::fromLatin1(status.readAll())).captured(1);
}
}

// Runs as root: installs, checks the installed program from outside, starts the driver.
class tst_lab_icmp_capability : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> mPrefix;
    QString mProgramDir;

    QString program() const { return mProgramDir + "/kitebox"; }
    QString helper() const { return mProgramDir + "/kitebox-icmp-helper"; }

    // The installation must lie where `nobody` can reach it, on a file system that honours file
    // capabilities (not mounted nosuid) and keeps the security.capability attribute.
    QString installSomewhere()
    {
        QStringList refused;
        for (const QString& base :
             {QStringLiteral("/var/tmp"), QStringLiteral("/tmp"), qEnvironmentVariable("KB_BUILD_DIR")}) {
            struct statvfs fs {};
            if (base.isEmpty() || statvfs(qPrintable(base), &fs) != 0) {
                refused << base + ": not there";
                continue;
            }
            if (fs.f_flag & ST_NOSUID) {
                refused << base + ": mounted nosuid, file capabilities are ignored there";
                continue;
            }
            auto prefix = std::make_unique<QTemporaryDir>(base + "/kb-capability-XXXXXX");
            QFile::setPermissions(prefix->path(), QFile::ReadOwner | QFile::WriteOwner
                                                      | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther | QFile::ReadGroup
                                                      | QFile::ExeGroup);
            int exitCode = 0;
            const QString log = run("cmake", {"-DKB_INSTALL_SETCAP=ON",
                                              "-DCMAKE_INSTALL_PREFIX=" + prefix->path(), "-P",
                                              qEnvironmentVariable("KB_BUILD_DIR")
                                                  + "/cmake_install.cmake"},
                                    &exitCode);
            if (exitCode != 0)
                return "cmake install failed: " + log;
            mProgramDir = prefix->path() + "/lib/kitebox";
            if (!run("getcap", {helper()}).contains("cap_net_raw=ep")) {
                refused << base + ": the file system keeps no capability";
                continue;
            }
            run("setpriv",
                {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "test", "-x", program()},
                &exitCode);
            if (exitCode != 0) {
                refused << base + ": nobody cannot reach it";
                continue;
            }
            mPrefix = std::move(prefix);
            return {};
        }
        return "no place to install: " + refused.join("; ");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("STATE").isEmpty(), "runs inside the lab (lab.sh exec)");
        if (geteuid() != 0)
            KB_SKIP_OR_FAIL("installing with the capability needs root");
        QVERIFY2(!qEnvironmentVariable("KB_BUILD_DIR").isEmpty(), "KB_BUILD_DIR is not set");
        const QString failure = installSomewhere();
        if (!failure.isEmpty() && failure.startsWith("no place")
            && qEnvironmentVariable("CI") != QLatin1String("true"))
            QSKIP(qPrintable(failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void installedLayout()
    {
        QVERIFY(QFile::exists(mProgramDir + "/defaultports.dat"));
        QVERIFY(QFileInfo(mPrefix->path() + "/bin/kitebox").isExecutable());
        QCOMPARE(run("getcap", {helper()}).trimmed(), helper() + " cap_net_raw=ep");
        QCOMPARE(run("getcap", {program()}).trimmed(), QString());
    }

    // The installed program itself, started through its launcher with Qt plugin paths of the
    // user's own: it runs as nobody with no capability in effect, and its helper, which has
    // dropped cap_net_raw once it opened them, holds the raw ICMP and ICMPv6 sockets (datagram
    // ICMP sockets would be listed in the icmp tables, not in the raw ones).
    void installedProgramHoldsNoCapability()
    {
        QTemporaryDir plugins;
        QFile::setPermissions(plugins.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther);
        QProcess started;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_PLUGIN_PATH", plugins.path());
        env.insert("QT_QPA_GENERIC_PLUGINS", "kbuserplugin");
        started.setProcessEnvironment(env);
        started.setProcessChannelMode(QProcess::ForwardedChannels);
        // lab.sh, ip netns exec, setpriv and the launcher each replace themselves by the next.
        started.start(labSh(), asUserWithoutPingGroup(mPrefix->path() + "/bin/kitebox"));
        QVERIFY(started.waitForStarted());
        const qint64 pid = started.processId();
        int raw4 = 0;
        int raw6 = 0;
        qint64 helperPid = 0;
        const bool seen = QTest::qWaitFor(
            [&] {
                if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != program())
                    return false;
                helperPid = childRunning(pid, helper());
                if (helperPid == 0)
                    return false;
                const QSet<QString> inodes = socketInodes(helperPid);
                raw4 = rawSocketsOf(helperPid, "raw", "0001", inodes);
                raw6 = rawSocketsOf(helperPid, "raw6", "003A", inodes);
                return raw4 > 0 && raw6 > 0;
            },
            30000);
        const QString uid = statusField(pid, "Uid");
        const QString effective = statusField(pid, "CapEff");
        const QString permitted = statusField(pid, "CapPrm");
        const QString helperEffective = statusField(helperPid, "CapEff");
        const QString helperPermitted = statusField(helperPid, "CapPrm");
        started.terminate();
        QVERIFY(started.waitForFinished(10000));
        QCOMPARE(uid, QString::number(getpwnam("nobody")->pw_uid));
        QCOMPARE(effective, QString("0000000000000000"));
        QCOMPARE(permitted, QString("0000000000000000"));
        QCOMPARE(helperEffective, QString("0000000000000000"));
        QCOMPARE(helperPermitted, QString("0000000000000000"));
        QVERIFY2(seen,
                 qPrintable(QStringLiteral("raw ICMP sockets %1, raw ICMPv6 sockets %2").arg(raw4).arg(raw6)));
    }

    // The tabs, driven by a copy of this test beside the installed program, without any
    // capability, as nobody: the installed helper carries its requests.
    void tabsWorkThroughTheHelper()
    {
        const QString driver = mProgramDir + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), driver));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kDriverMark, "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(labSh(), asUserWithoutPingGroup(driver));
        QVERIFY(child.waitForFinished(240000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

// Runs as nobody without capabilities, in the namespace whose ping group range is closed.
class tst_capabilityDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(geteuid() != 0);
        // The kernel refuses ICMP datagram sockets here, so what works below is the raw path.
        for (const auto& [family, protocol] : {std::pair{AF_INET, int(IPPROTO_ICMP)},
                                               std::pair{AF_INET6, int(IPPROTO_ICMPV6)}}) {
            const int fd = socket(family, SOCK_DGRAM, protocol);
            QCOMPARE(fd, -1);
            QCOMPARE(errno, EACCES);
        }
        QVERIFY(kbTestApp::mxStart());
        const cxChecks_PingSends* engine = gApp.mThreadPingSendsTools->mxEngine();
        QVERIFY(engine->mxIsIpv4Available() && !engine->mxIsIpv4Datagram());
        QVERIFY(engine->mxIsIpv6Available() && !engine->mxIsIpv6Datagram());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // Replies of both families carry the TTL or hop limit they arrived with; a raw ICMPv6 socket
    // delivers no IP header, so the hop limit comes beside the reply.
    void pingGetsReplies()
    {
        QVERIFY(kbIcmpTabs::mxPing(
            kbIcmpTabs::mxLabEnv("TARGET_V4") + "," + kbIcmpTabs::mxLabEnv("TARGET_V6"), 3, 2));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(kbIcmpTabs::mxRepliesWithTtl(row, kbIcmpTabs::mxTargetReplyTtl()), 3);
            QCOMPARE(kbIcmpTabs::mxPingCell(row, 4), QString("0"));
        }
    }

    void traceShowsEveryHop_data() { kbIcmpTabs::mxAddFamilyRows(); }
    void traceShowsEveryHop()
    {
        QFETCH(QString, family);
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToTarget(family));
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("UNREACHABLE_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToUnreachable(family));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kDriverMark)) {
        tst_capabilityDriver driver;
        return QTest::qExec(&driver, argc, argv);
    }
    tst_lab_icmp_capability test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lab_icmp_capability.moc"
