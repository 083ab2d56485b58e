// The lab for an ordinary user: no root and no capabilities, in the client namespace whose
// ping group range lets every group open ICMP datagram sockets. Echo through both routers,
// the router's "unreachable" answer and the lossy destination.
// lab-exec: --user nobody --ping-group open
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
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
        Pinger pinger(address);
        QVERIFY2(pinger.mFd >= 0, strerror(errno));
        QVERIFY(pinger.send(1));
        QCOMPARE(pinger.receive(10000), 1);
    }

    void unreachable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("router");
        QTest::newRow("v4") << qEnvironmentVariable("KB_LAB_UNREACHABLE_V4")
                            << qEnvironmentVariable("KB_LAB_UNREACHABLE_BY_V4");
        QTest::newRow("v6") << qEnvironmentVariable("KB_LAB_UNREACHABLE_V6")
                            << qEnvironmentVariable("KB_LAB_UNREACHABLE_BY_V6");
    }

    void unreachable()
    {
        QFETCH(QString, address);
        QFETCH(QString, router);
        Pinger pinger(address);
        QVERIFY(pinger.mFd >= 0);
        const int on = 1;
        QCOMPARE(pinger.mV6 ? setsockopt(pinger.mFd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on)
                            : setsockopt(pinger.mFd, IPPROTO_IP, IP_RECVERR, &on, sizeof on), 0);
        QVERIFY(pinger.send(1));
        pollfd wait{pinger.mFd, POLLIN, 0};
        QCOMPARE(poll(&wait, 1, 10000), 1);
        QVERIFY(wait.revents & POLLERR);

        char payload[64];
        char control[512];
        sockaddr_storage from{};
        iovec vector{payload, sizeof payload};
        msghdr message{&from, sizeof from, &vector, 1, control, sizeof control, 0};
        QVERIFY(recvmsg(pinger.mFd, &message, MSG_ERRQUEUE) >= 0);
        const sock_extended_err* error = nullptr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if ((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR) ||
                (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR))
                error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
        QVERIFY(error);
        QCOMPARE(int(error->ee_errno), EHOSTUNREACH);
        char text[INET6_ADDRSTRLEN] = {};
        const sockaddr* offender = SO_EE_OFFENDER(error);
        inet_ntop(offender->sa_family,
                  offender->sa_family == AF_INET6
                      ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(offender)->sin6_addr)
                      : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(offender)->sin_addr),
                  text, sizeof text);
        QCOMPARE(QString(text), router);
    }

    // 100 requests; 30 % are dropped, so 70 replies are expected, and fewer than 45 or more
    // than 95 would take a deviation of more than five sigma. Replies are collected until the
    // line stays quiet for a second.
    void lossy()
    {
        Pinger pinger(qEnvironmentVariable("KB_LAB_LOSSY_V4"));
        QVERIFY(pinger.mFd >= 0);
        for (int sequence = 1; sequence <= 100; ++sequence)
            QVERIFY(pinger.send(sequence));
        QSet<int> replies;
        for (int sequence; replies.size() < 100 && (sequence = pinger.receive(1000)) >= 0;)
            replies.insert(sequence);
        QVERIFY2(replies.size() >= 45 && replies.size() <= 95, qPrintable(QString::number(replies.size())));
    }

private:
    struct Pinger
    {
        explicit Pinger(const QString& pxAddress) : mV6(pxAddress.contains(':'))
        {
            mFd = socket(mV6 ? AF_INET6 : AF_INET, SOCK_DGRAM, mV6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
            if (mV6) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(&mTo);
                in6->sin6_family = AF_INET6;
                inet_pton(AF_INET6, qPrintable(pxAddress), &in6->sin6_addr);
                mLength = sizeof(sockaddr_in6);
            } else {
                auto* in4 = reinterpret_cast<sockaddr_in*>(&mTo);
                in4->sin_family = AF_INET;
                inet_pton(AF_INET, qPrintable(pxAddress), &in4->sin_addr);
                mLength = sizeof(sockaddr_in);
            }
        }
        ~Pinger()
        {
            if (mFd >= 0)
                close(mFd);
        }
        // type, code, checksum and identifier (both the kernel's), sequence
        bool send(int pxSequence) const
        {
            const unsigned char request[8] = {static_cast<unsigned char>(mV6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO),
                                              0, 0, 0, 0, 0,
                                              static_cast<unsigned char>(pxSequence >> 8),
                                              static_cast<unsigned char>(pxSequence)};
            return sendto(mFd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&mTo), mLength) ==
                   ssize_t(sizeof request);
        }
        // the sequence number of the echo reply that arrives within pxMs, or -1
        int receive(int pxMs) const
        {
            pollfd wait{mFd, POLLIN, 0};
            unsigned char reply[64];
            if (poll(&wait, 1, pxMs) != 1 || recv(mFd, reply, sizeof reply, 0) < 8)
                return -1;
            if (reply[0] != (mV6 ? int(ICMP6_ECHO_REPLY) : int(ICMP_ECHOREPLY)))
                return -1;
            return reply[6] << 8 | reply[7];
        }

        bool mV6;
        int mFd = -1;
        sockaddr_storage mTo{};
        socklen_t mLength = 0;
    };
};

QTEST_GUILESS_MAIN(tst_lab_unprivileged)
#include "tst_lab_unprivileged.moc"
