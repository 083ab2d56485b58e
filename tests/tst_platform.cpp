#include "icmp/cxChecks_PingSends.h"
#include "icmp/cxMicroTime.h"
#include "platform/cxPerformanceCounter.h"
#include "platform/cxPlatform.h"

#include <QtTest>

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
        t.mInactive = true;
        QCOMPARE(t.mxElapsedMs(), 0.0);
        t.mInactive = false;
        QVERIFY(t.mxElapsedMs() >= 0.0);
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

    void installerArgumentsCarryThePackage()
    {
        QVERIFY(cxPlatform::mxInstallerArguments("/tmp/p.deb").contains("/tmp/p.deb"));
        cxPlatform::mxSetInstallerProgram("/bin/true");
        QCOMPARE(cxPlatform::mxInstallerProgram(), QString("/bin/true"));
    }
};

QTEST_GUILESS_MAIN(tst_platform)
#include "tst_platform.moc"
