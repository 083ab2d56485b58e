// The Ping and Traceroute+ tabs through the ICMP helper: an ordinary user (nobody) without any
// capability, in the client namespace whose ping group range is closed, so that neither raw nor
// datagram sockets open and the engine sends through the helper beside the program, which alone
// holds cap_net_raw. The tabs show what they show through raw sockets (tst_lab_icmp_capability).
//
// As root, the test puts a copy of itself with its files and the helper into a temporary
// folder, gives the helper the capability, and runs the copy as nobody (tst_helperTabsDriver).
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/kbGlobals.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbIcmpTabs.h"
#include "kbTestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Set in the child's environment to pick the driver role in main, which looks only at whether it
// is set, not at its value.
const char* const kDriverMark = "KB_TEST_HELPER_TABS_DRIVER";

// Runs a command to its end and returns its standard output and error as one text, so that a
// failed check can show the command's own message. The exit code becomes -1 when the program does
// not start, crashes or is still running after 120 s.
QString run(const QString& pxProgram, const QStringList& pxArguments, int* pxExitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(pxProgram, pxArguments);
    const bool finished = process.waitForFinished(120000);
    *pxExitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}
} // namespace

class tst_lab_icmp_helper_tabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabsWorkThroughTheHelper()
    {
        QVERIFY2(!kbIcmpTabs::mxLabEnv("STATE").isEmpty(), "runs inside the lab (lab.sh exec)");
        if (geteuid() != 0)
            QSKIP("giving the helper its capability needs root");
        struct statvfs fs {};
        // The kernel ignores file capabilities on a nosuid mount, so the helper would start there
        // without cap_net_raw. With CI set to "true" this is a failure, because a skip would hide
        // that the test did not run.
        if (statvfs("/var/tmp", &fs) != 0 || (fs.f_flag & ST_NOSUID)) {
            if (qEnvironmentVariable("CI") != QLatin1String("true"))
                QSKIP("/var/tmp honours no file capability");
            QFAIL("/var/tmp honours no file capability");
        }
        QTemporaryDir dir("/var/tmp/kb-helper-tabs-XXXXXX");
        // QTemporaryDir creates the folder for its owner alone, here root; nobody needs read and
        // execute permission on it to reach the driver and the helper.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadOther | QFile::ExeOther
                                              | QFile::ReadGroup | QFile::ExeGroup);
        const QString self = QCoreApplication::applicationFilePath();
        const QString driver = dir.path() + "/" + QFileInfo(self).fileName();
        const QString helper = dir.path() + "/kitebox-icmp-helper";
        QVERIFY(QFile::copy(self, driver));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/defaultports.dat",
                            dir.path() + "/defaultports.dat"));
        // The copy has to come before setcap: the capability is an attribute of this one file, and
        // writing to a file drops it.
        QVERIFY(QFile::copy(qEnvironmentVariable("KB_BUILD_DIR") + "/kitebox-icmp-helper", helper));
        int exitCode = 0;
        // "+ep" puts the capability into the permitted and the effective set, so the helper holds
        // it from its start, whoever runs it.
        const QString log = run("setcap", {"cap_net_raw+ep", helper}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(log));
        QProcess child;
        // setProcessEnvironment replaces the whole environment, so the mark is added to a copy of
        // this process's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kDriverMark, "1");
        child.setProcessEnvironment(env);
        // The driver's results appear in this test's output; only its exit code comes back to be
        // checked.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(kbIcmpTabs::mxLabEnv("SH"),
                    {"exec", "--user", "nobody", "--ping-group", "closed",
                     kbIcmpTabs::mxLabEnv("STATE"), "client", driver});
        QVERIFY(child.waitForFinished(240000));
        // An exit code means something only after a normal exit, hence this order. QTest::qExec
        // returns the number of failed tests, so 0 says that the driver had no failures.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

// Runs as nobody without capabilities, in the namespace whose ping group range is closed.
class tst_helperTabsDriver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(geteuid() != 0);
        // Neither kind of socket may open on either family. Otherwise the engine could send by
        // itself, and the tests below would pass without the helper.
        for (const auto& [family, protocol] : {std::pair{AF_INET, int(IPPROTO_ICMP)},
                                               std::pair{AF_INET6, int(IPPROTO_ICMPV6)}}) {
            QCOMPARE(socket(family, SOCK_DGRAM, protocol), -1);
            QCOMPARE(socket(family, SOCK_RAW, protocol), -1);
        }
        QVERIFY(kbTestApp::mxStart());
        const cxChecks_PingSends* engine = gThreadPingSendsTools->mxEngine();
        // Available but not through datagram sockets: with the sockets refused above, that leaves
        // the helper as the way to send.
        QVERIFY(engine->mxIsIpv4Available() && !engine->mxIsIpv4Datagram());
        QVERIFY(engine->mxIsIpv6Available() && !engine->mxIsIpv6Datagram());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    // The sixteen zeros are the whole 64-bit mask of effective capabilities, read after the
    // program has started. The privilege to send therefore lies outside this process.
    void programHoldsNoCapability()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        QVERIFY(status.readAll().contains("CapEff:\t0000000000000000"));
    }

    // Both addresses go into one ping, one row each. The 3 replies expected in each row match the
    // 3 passed to mxPing.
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
    // The family completes the variable names: "V4" traces to TARGET_V4, then to UNREACHABLE_V4.
    // The first route is compared before the second trace starts, since mxHopRows has no argument
    // to say which trace is meant.
    void traceShowsEveryHop()
    {
        QFETCH(QString, family);
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("TARGET_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToTarget(family));
        QVERIFY(kbIcmpTabs::mxTrace(kbIcmpTabs::mxLabEnv("UNREACHABLE_" + family), 2, 30, 2));
        QCOMPARE(kbIcmpTabs::mxHopRows(), kbIcmpTabs::mxRouteToUnreachable(family));
    }
};

// One program plays both roles, so it needs its own main instead of QTEST_MAIN, which takes a
// single test class. The child finds the mark and runs the driver, so it does not start a further
// child. The result of qExec becomes the exit code that the parent compares with 0.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kDriverMark)) {
        tst_helperTabsDriver driver;
        return QTest::qExec(&driver, argc, argv);
    }
    tst_lab_icmp_helper_tabs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lab_icmp_helper_tabs.moc"
