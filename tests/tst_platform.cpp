#include "desktop/cxDesktop.h"
#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxIcmpDatagramParser.h"
#include "icmp/cxIcmpEchoRequest.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxMicroTime.h"
#include "kbSkipOrFail.h"
#include "platform/cxOwnFolder.h"
#include "platform/cxPerformanceCounter.h"
#include "platform/cxPlatform.h"
#include "platform/cxRegularFile.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

class tst_platform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counterIsMonotonicNanoseconds()
    {
        QCOMPARE(cxPerformanceCounter::mxFrequency(), qint64(1000000000));
        const qint64 a = cxPerformanceCounter::mxCounter();
        const qint64 b = cxPerformanceCounter::mxCounter();
        QVERIFY2(b >= a, qPrintable(QString("%1 then %2").arg(a).arg(b)));
    }

    void microTimeInactiveReadsZero()
    {
        cxMicroTime t;
        t.mxStart();
        t.mStartCounter -= 1500000; // started 1.5 ms ago
        t.mInactive = true;
        QCOMPARE(t.mxElapsedMs(), 0.0);
        t.mInactive = false;
        const double running = t.mxElapsedMs();
        QVERIFY2(running >= 1.5, qPrintable(QString::number(running)));
        t.mStopped = true; // the stop counter stays where it is
        t.mStopCounter = t.mStartCounter + 2500000;
        QCOMPARE(t.mxElapsedMs(), 2.5);
    }

    // A reply stamped a hair before its request (the kernel's arrival time, converted from the
    // wall clock) reads as no time at all, never as a negative one.
    void roundTripIsNeverNegative()
    {
        cxMicroTime request;
        request.mxStart();
        cxMicroTime reply = request;
        reply.mStartCounter = request.mStartCounter - 20000; // 20 µs before
        QCOMPARE(reply.mxRoundTripMs(request), 0.0);
        reply.mStartCounter = request.mStartCounter + 1500000;
        QVERIFY(qAbs(reply.mxRoundTripMs(request) - 1.5) < 1e-6);
    }

    void baseIdentifier_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<int>("expected");
        QTest::newRow("70000") << qint64(70000) << 35000;
        QTest::newRow("65530") << qint64(65530) << 65530;
        QTest::newRow("131072") << qint64(131072) << 32768;
        QTest::newRow("1") << qint64(1) << 1;
    }
    void baseIdentifier()
    {
        QFETCH(qint64, pid);
        QFETCH(int, expected);
        QCOMPARE(int(cxChecks_PingSends::mxBaseIdentifier(pid)), expected);
    }

    // Each engine's raw socket is filtered for its own identifier: requests with another one,
    // sent first, get replies that the socket never hears; its own reply still comes.
    void rawSocketHearsOnlyItsOwnEchoReplies_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::newRow("IPv4") << false;
        QTest::newRow("IPv6") << true;
    }
    void rawSocketHearsOnlyItsOwnEchoReplies()
    {
        QFETCH(bool, ipv6);
        const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_RAW | SOCK_NONBLOCK,
                              ipv6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
        if (fd < 0)
            KB_SKIP_OR_FAIL("no raw ICMP socket without root or CAP_NET_RAW");
        const quint16 ours = 0x4242;
        cxPlatform::mxIgnoreEchoRequests(fd, ipv6);
        cxPlatform::mxIgnoreOthersEchoReplies(fd, ipv6, ours);
        sockaddr_storage to{};
        if (ipv6) {
            auto* address = reinterpret_cast<sockaddr_in6*>(&to);
            address->sin6_family = AF_INET6;
            address->sin6_addr = in6addr_loopback;
        } else {
            auto* address = reinterpret_cast<sockaddr_in*>(&to);
            address->sin_family = AF_INET;
            address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        const quint8 request = ipv6 ? cxIcmpProtocol::Ipv6EchoRequest : cxIcmpProtocol::EchoRequest;
        for (const quint16 identifier : {quint16(0x4343), quint16(0x4244), ours}) {
            const QByteArray datagram = cxIcmpEchoRequest::mxBuild(request, identifier, 7, 16);
            if (sendto(fd, datagram.constData(), size_t(datagram.size()), 0,
                       reinterpret_cast<const sockaddr*>(&to),
                       ipv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)) < 0) {
                close(fd);
                QSKIP("no loopback address of this family in the test's namespace");
            }
        }
        // The replies come in the order of the requests, the other identifiers' first.
        QList<quint16> heard;
        pollfd wait{fd, POLLIN, 0};
        for (int reads = 0; reads < 20 && !heard.contains(ours) && poll(&wait, 1, 5000) > 0;
             ++reads) {
            quint8 bytes[1500];
            const ssize_t length = recv(fd, bytes, sizeof bytes, 0);
            if (length <= 0)
                continue;
            const std::optional<sxIcmpReply> reply =
                ipv6 ? cxIcmpDatagramParser::mxParseIpv6(bytes, size_t(length))
                     : cxIcmpDatagramParser::mxParseIpv4(bytes, size_t(length));
            if (reply && reply->mType == cxIcmpProtocol::EchoReply)
                heard << reply->mIdentifier;
        }
        close(fd);
        QCOMPARE(heard, QList<quint16>{ours});
    }

    // The update folder, as start-up finds it: what the program wrote goes, nothing is
    // reached through a link, and what others put there stays.
    void ownFolderRemovesOnlyItsOwnFiles()
    {
        QTemporaryDir root;
        const QString outside = root.filePath("elsewhere");
        QVERIFY(QDir().mkpath(outside + "/inner"));
        auto write = [](const QString& pxPath) {
            QFile file(pxPath);
            return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
        };
        QVERIFY(write(outside + "/precious.txt") && write(outside + "/inner/deep.txt"));
        const QStringList outsideFiles{outside + "/precious.txt", outside + "/inner/deep.txt"};

        // The folder itself a link: the link goes, what it points to stays whole.
        const QString linked = root.filePath("linked-update");
        QVERIFY(QFile::link(outside, linked));
        QVERIFY(cxOwnFolder::mxRemove(linked));
        QVERIFY(!QFileInfo(linked).isSymLink() && !QFileInfo::exists(linked));
        for (const QString& file : outsideFiles)
            QVERIFY2(QFile::exists(file), qPrintable(file));

        // A real folder: the package and a partial download in a subfolder go; links inside go
        // as links; another user's file stays, and with it the folder.
        const QString update = root.filePath("update");
        QVERIFY(QDir().mkpath(update + "/nested"));
        QVERIFY(write(update + "/kitebox_1.6.0_amd64.deb") && write(update + "/nested/package.part"));
        QVERIFY(QFile::link(outside, update + "/to-folder") &&
                QFile::link(outside + "/precious.txt", update + "/to-file"));
        const bool asRoot = geteuid() == 0;
        if (asRoot) {
            QVERIFY(write(update + "/theirs.txt"));
            QCOMPARE(chown(QFile::encodeName(update + "/theirs.txt").constData(), 65534, 65534), 0);
        }
        QCOMPARE(cxOwnFolder::mxRemove(update), !asRoot);
        for (const QString& file : outsideFiles)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QCOMPARE(QDir(update).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 asRoot ? QStringList{"theirs.txt"} : QStringList());

        QVERIFY(cxOwnFolder::mxRemove(root.filePath("never-made")));
    }

    void regularFileReadsWithinItsCap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("missingOrReadable");
        QTest::newRow("at the cap") << "cap" << true << true;
        QTest::newRow("one byte over") << "over" << false << false;
        QTest::newRow("empty") << "empty" << true << true;
        QTest::newRow("link to a file") << "link" << true << true;
        QTest::newRow("link to /dev/zero") << "zero" << false << false;
        QTest::newRow("named pipe") << "fifo" << false << false;
        QTest::newRow("folder") << "folder" << false << false;
        QTest::newRow("missing") << "missing" << false << true;
    }
    void regularFileReadsWithinItsCap()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QFETCH(bool, missingOrReadable);
        const qint64 cap = 1000;
        QTemporaryDir dir;
        const QString path = dir.filePath("file.dat");
        const QByteArray content(kind == "over" ? cap + 1 : kind == "empty" ? 0 : cap, 'c');
        auto write = [&content](const QString& pxPath) {
            QFile file(pxPath);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        if (kind == "cap" || kind == "over" || kind == "empty")
            QVERIFY(write(path));
        else if (kind == "link")
            QVERIFY(write(dir.filePath("target.dat")) && QFile::link(dir.filePath("target.dat"), path));
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        QByteArray got("stale");
        QCOMPARE(cxRegularFile::mxRead(path, cap, got), read);
        QCOMPARE(got, read ? content : QByteArray());
        QCOMPARE(cxRegularFile::mxMissingOrReadable(path, cap), missingOrReadable);
    }

    void installerArgumentsCarryThePackage()
    {
        QCOMPARE(cxPlatform::mxInstallerArguments("/tmp/p.deb"), QStringList{"/tmp/p.deb"});
        cxDesktop::mxSetInstallerProgram("/bin/true");
        QCOMPARE(cxDesktop::mxInstallerProgram(), QString("/bin/true"));
    }
};

QTEST_GUILESS_MAIN(tst_platform)
#include "tst_platform.moc"
