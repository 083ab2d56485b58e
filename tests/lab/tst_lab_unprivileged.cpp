// The lab for an ordinary user: no root and no capabilities, in the client namespace whose
// ping group range lets every group open ICMP datagram sockets. Echo through both routers.
// lab-exec: --user nobody --ping-group open
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/icmp6.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class tst_lab_unprivileged : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void identity()
    {
        QVERIFY(getuid() != 0);
        const int raw = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        QCOMPARE(raw, -1);
        QCOMPARE(errno, EPERM);
    }

    void echo_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("v4") << qEnvironmentVariable("KB_LAB_TARGET_V4");
        QTest::newRow("v6") << qEnvironmentVariable("KB_LAB_TARGET_V6");
    }

    void echo()
    {
        QFETCH(QString, address);
        const bool v6 = address.contains(':');
        const int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM, v6 ? IPPROTO_ICMPV6 : IPPROTO_ICMP);
        QVERIFY2(fd >= 0, strerror(errno));

        sockaddr_storage to{};
        socklen_t length = 0;
        if (v6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&to);
            in6->sin6_family = AF_INET6;
            QVERIFY(inet_pton(AF_INET6, qPrintable(address), &in6->sin6_addr) == 1);
            length = sizeof(sockaddr_in6);
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&to);
            in4->sin_family = AF_INET;
            QVERIFY(inet_pton(AF_INET, qPrintable(address), &in4->sin_addr) == 1);
            length = sizeof(sockaddr_in);
        }
        // type, code, checksum (the kernel's), identifier (the kernel's), sequence 1
        unsigned char request[8] = {static_cast<unsigned char>(v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO), 0, 0, 0, 0, 0, 0, 1};
        QCOMPARE(sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), length),
                 ssize_t(sizeof request));
        pollfd wait{fd, POLLIN, 0};
        QCOMPARE(poll(&wait, 1, 10000), 1);
        unsigned char reply[64];
        QVERIFY(recv(fd, reply, sizeof reply, 0) >= 8);
        QCOMPARE(int(reply[0]), int(v6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY));
        QCOMPARE(int(reply[7]), 1);
        close(fd);
    }
};

QTEST_GUILESS_MAIN(tst_lab_unprivileged)
#include "tst_lab_unprivileged.moc"
