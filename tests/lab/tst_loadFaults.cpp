// The program under load and under hostile input in the lab: a flood of malformed ICMP at the
// client beside a running ping, and a quit while a thousand pings, a trace and twenty port
// scans are running. Needs root (raw sockets; the flood is sent from the target namespace).
#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbEngineRecorder.h"
#include "kbSkipOrFail.h"
#include "kbTestApp.h"
#include "lookups/cxThreadObject_HostLookup.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"
#include "tools/cxDnsQueryGate.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <unistd.h>

namespace {

QString lab(const char* pxFact)
{
    return qEnvironmentVariable(QByteArray("KB_LAB_") + pxFact);
}

// Names of the process's threads, sorted. Threads of Qt's own pools ("Thread (pooled)") are
// left out: they belong to the library, not to a run, and expire by themselves.
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + "/comm");
        if (!comm.open(QIODevice::ReadOnly))
            continue; // ended while we looked
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name != QLatin1String("Thread (pooled)"))
            names << name;
    }
    names.sort();
    return names;
}

// Threads running now that were not running at pxBefore (as many of a name as are more).
QStringList threadsBeyond(const QStringList& pxBefore)
{
    QStringList extra = threadNames();
    for (const QString& name : pxBefore)
        extra.removeOne(name);
    return extra;
}

// Hosts of the ping runs that have had at least one reply.
int hostsWithReply(const kbEngineRecorder& pxRecorder)
{
    QSet<QString> hosts;
    for (const kbEngineRecorder::sxCall& call : pxRecorder.mCalls)
        if (call.mMethod == QLatin1String("mxPingResults_ToGui")
            && call.mArgs[2].toString().startsWith(QLatin1String("Reply from ")))
            hosts.insert(call.mArgs[0].toString());
    return hosts.size();
}

int count(const QStringList& pxTexts, const QString& pxPrefix)
{
    int n = 0;
    for (const QString& text : pxTexts)
        n += text.startsWith(pxPrefix) ? 1 : 0;
    return n;
}

} // namespace

class tst_loadFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (lab("PREFIX").isEmpty())
            QSKIP("runs only inside the lab (lab/lab.sh exec)");
        if (geteuid() != 0)
            KB_SKIP_OR_FAIL("needs root: raw ICMP sockets here and in the target namespace");
    }

    // Thousands of malformed datagrams, foreign replies and replies to requests never sent
    // reach the client's raw sockets while it pings the target on both families: every echo
    // still gets its reply and the statistics count exactly the real ones.
    void malformedFloodLeavesARunningPingIntact()
    {
        QVERIFY(kbTestApp::mxStart());
        kbEngineRecorder recorder;
        recorder.mxAttach(gApp.mThreadPingSendsTools->mxEngine());
        const QString v4 = lab("TARGET_V4");
        const QString v6 = lab("TARGET_V6");
        const int rounds = 30;
        // The replies wait in the socket behind up to a few thousand datagrams of the flood:
        // a reply time-out long enough for a slow machine to read them all first.
        recorder.mxPing(v4, rounds, 32, 10000, 100);
        recorder.mxPing(v6, rounds, 32, 10000, 100);
        QTRY_VERIFY_WITH_TIMEOUT(hostsWithReply(recorder) == 2, 10000);

        const quint16 identifier = gApp.mThreadPingSendsTools->mxEngine()->mxIdentifier();
        QProcess flood;
        flood.setProcessChannelMode(QProcess::MergedChannels);
        flood.start(lab("SH"), {"exec", lab("STATE"), "target", "python3",
                                qEnvironmentVariable("KB_SOURCE_DIR") + "/tests/lab/icmp-flood.py",
                                lab("CLIENT_V4"), lab("CLIENT_V6"), QString::number(identifier),
                                "4000"});
        QVERIFY2(flood.waitForFinished(40000), "the flood sender did not finish");
        const QString floodOutput = QString::fromUtf8(flood.readAll());
        QVERIFY2(flood.exitCode() == 0 && floodOutput.contains("sent 4000"), qPrintable(floodOutput));

        QTRY_VERIFY_WITH_TIMEOUT(!recorder.mxPingFinal(v4).isEmpty()
                                     && !recorder.mxPingFinal(v6).isEmpty(),
                                 30000);
        for (const QString& host : {v4, v6}) {
            const QStringList texts = recorder.mxPingTexts(host);
            QCOMPARE(count(texts, "Reply from " + host + ": "), rounds);
            QCOMPARE(count(texts, "Reply from "), rounds);
            QVERIFY2(texts.last().contains(QString("%1 packets sent, %1 received, 0%  packet loss.")
                                               .arg(rounds)),
                     qPrintable(texts.last()));
            QCOMPARE(recorder.mxPingFinal(host).at(3), QString("0"));
        }
        recorder.mxDetach();
        QVERIFY(kbTestApp::mxQuit());
    }

    // Quitting in the middle of a thousand pings, a trace and port scans of twenty hosts, all
    // started from their tabs, stops both engines and threads in order before a thread would
    // have to be terminated, saves the form history and leaves no thread of the program behind.
    void quitUnderLoadEndsInOrder()
    {
        // A first run lets the library create its process-wide threads, so that a clean quit
        // leaves none beyond those running now (some of the first run's may still be ending).
        QVERIFY(kbTestApp::mxStart());
        QVERIFY(kbTestApp::mxQuit());
        const QStringList before = threadNames();

        QVERIFY(kbTestApp::mxStart());
        Ui::cxQMainWindow* form = gApp.mMainWindow->ui;
        QStringList pingHosts;
        for (int i = 0; i < 1000; ++i)
            pingHosts << QString("127.1.%1.%2").arg(i / 250).arg(i % 250 + 1);
        form->uxTools_Ping_QLineEdit->setText(pingHosts.join(','));
        form->uxTools_Ping_RetriesField->setValue(0); // no end
        form->uxTools_Ping_ReplyTimeoutField->setValue(2);
        form->uxTools_Ping_TimeBetweenRetriesField->setValue(1);
        form->uxTools_Ping_SubmitBtn->click();

        form->uxTools_Trace_HostQLineEdit->setText(lab("TARGET_V4"));
        form->uxTools_Trace_RetriesField->setValue(0);
        form->uxTools_Trace_HopsField->setValue(30);
        form->uxTools_Trace_TimeBetweenRetriesField->setValue(0.1);
        form->uxTools_Trace_SubmitBtn->click();

        QStringList scanHosts;
        for (int i = 1; i <= 20; ++i)
            scanHosts << QString("127.2.0.%1").arg(i);
        form->uxTools_PortScan_QLineEdit->setText(scanHosts.join(','));
        form->uxTools_PortScan_Ports->setText("1-1000");
        form->uxTools_PortScan_SubmitBtn->click();

        QAbstractItemModel* pings = form->uxTools_Ping_QTreeView->model();
        QCOMPARE(pings->rowCount(), 1000);
        const auto everyHostReplied = [pings] {
            for (int row = 0; row < pings->rowCount(); ++row)
                if (!pings->index(row, 0).data(Qt::UserRole).toString().contains("Reply from "))
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(everyHostReplied(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(form->uxTools_Trace_QTreeView->model()->rowCount() >= 2, 10000);
        for (QPushButton* running : {form->uxTools_Ping_SubmitBtn, form->uxTools_Trace_SubmitBtn,
                                     form->uxTools_PortScan_SubmitBtn})
            QCOMPARE(running->text(), QString("Cancel"));

        const QString history = gApp.mDataDirectory + "/conf.dat";
        QFile::remove(history);
        QStringList destroyedThreads;
        for (QThread* thread : {static_cast<QThread*>(gApp.mThreadPingSends),
                                static_cast<QThread*>(gApp.mThreadPingSendsTools)})
            connect(thread, &QObject::destroyed, this,
                    [&destroyedThreads, name = thread->objectName()] { destroyedThreads << name; });
        QPointer<cxQMainWindow> window = gApp.mMainWindow;
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
        // Each thread gets 15000 ms before it would be terminated.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 15000);
        QVERIFY(kbTestApp::mxQuit());

        QCOMPARE(destroyedThreads, QStringList({"Send Ping Tools", "Send Ping"}));
        QSettings saved(history, QSettings::IniFormat);
        QCOMPARE(saved.value("FormHistory/Ping").toString(), pingHosts.join(','));
        QCOMPARE(saved.value("FormHistory/PortScan").toString(), scanHosts.join(','));
        QCOMPARE(saved.value("FormHistory/PortScan_Range").toString(), QString("1-1000"));
        QTRY_COMPARE_WITH_TIMEOUT(threadsBeyond(before), QStringList(), 10000);
    }

    // The resolver of client-silent never answers, so name look-ups of the engine's pool (a
    // ping) and of the program's pool (a port scan) are still blocked when the quit comes:
    // they are abandoned, so the engine threads stop in order, the quit completes while the
    // look-ups still wait in the resolver, and the form history is saved.
    void quitWhileLookupsHang()
    {
        if (lab("NS") != "client-silent")
            return runInSilentNamespace("quitWhileLookupsHang");
        QVERIFY(kbTestApp::mxStart());
        kbEngineRecorder recorder;
        recorder.mxAttach(gApp.mThreadPingSendsTools->mxEngine());
        recorder.mxPing(lab("DNS_CNAME_TARGET"), 4);
        Ui::cxQMainWindow* form = gApp.mMainWindow->ui;
        form->uxTools_PortScan_QLineEdit->setText(lab("DNS_CNAME_TARGET"));
        form->uxTools_PortScan_Ports->setText("80");
        form->uxTools_PortScan_SubmitBtn->click();
        const auto blockedLookups = [] {
            return threadNames().count(QString::fromLatin1(cxThreadObject_HostLookup::kWorkerName));
        };
        QTRY_COMPARE_WITH_TIMEOUT(blockedLookups(), 2, 10000);
        QVERIFY(recorder.mxPingFinal(lab("DNS_CNAME_TARGET")).isEmpty());
        QCOMPARE(form->uxTools_PortScan_SubmitBtn->text(), QString("Cancel"));

        QStringList destroyedThreads;
        for (QThread* thread : {static_cast<QThread*>(gApp.mThreadPingSends),
                                static_cast<QThread*>(gApp.mThreadPingSendsTools)})
            connect(thread, &QObject::destroyed, this,
                    [&destroyedThreads, name = thread->objectName()] { destroyedThreads << name; });
        const QString history = gApp.mDataDirectory + "/conf.dat";
        QFile::remove(history);
        QPointer<cxQMainWindow> window = gApp.mMainWindow;
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 15000);
        QVERIFY(kbTestApp::mxQuit());
        QCOMPARE(destroyedThreads, QStringList({"Send Ping Tools", "Send Ping"}));
        // Nothing waited for the resolver: both look-ups are still in it.
        QCOMPARE(blockedLookups(), 2);
        QSettings saved(history, QSettings::IniFormat);
        QCOMPARE(saved.value("FormHistory/PortScan").toString(), lab("DNS_CNAME_TARGET"));
        QCOMPARE(saved.value("FormHistory/PortScan_Range").toString(), QString("80"));
    }

    // Every tool is waiting on the silent resolver when the window is closed: the quit still
    // completes within 5 s of the close and the form history holds every field.
    void closeWhileEveryToolWaits()
    {
        if (lab("NS") != "client-silent")
            return runInSilentNamespace("closeWhileEveryToolWaits");
        QVERIFY(kbTestApp::mxStart());
        Ui::cxQMainWindow* form = gApp.mMainWindow->ui;
        const QString name = lab("DNS_CNAME_TARGET");
        const QList<QPair<QString, QLineEdit*>> fields = {
            {"Ping", form->uxTools_Ping_QLineEdit},
            {"Traceroute", form->uxTools_Trace_HostQLineEdit},
            {"DnsLookup", form->uxTools_DnsLookup_QLineEdit},
            {"ReverseDns", form->uxTools_ReverseDns_QLineEdit},
            {"WhoisIp", form->uxTools_WhoisIp_QLineEdit},
            {"WhoisDomain", form->uxTools_WhoisDomain_QLineEdit},
            {"PortScan", form->uxTools_PortScan_QLineEdit},
            {"Blacklist", form->uxTools_Blacklist_QLineEdit},
        };
        for (const auto& field : fields)
            field.second->setText(name + "," + lab("DNS_ZONE") + "," + lab("MX1"));
        form->uxTools_PortScan_Ports->setText("80,443");
        form->uxTools_BlackList_Servers->setText(lab("DNSBL_LISTED"));
        form->uxTools_Blacklist_CheckMailservers->setChecked(false);
        for (QPushButton* submit : {form->uxTools_Ping_SubmitBtn, form->uxTools_Trace_SubmitBtn,
                                    form->uxTools_DnsLookup_SubmitBtn, form->uxTools_ReverseDns_SubmitBtn,
                                    form->uxTools_WhoisIp_SubmitBtn, form->uxTools_WhoisDomain_SubmitBtn,
                                    form->uxTools_PortScan_SubmitBtn, form->uxTools_Blacklist_SubmitBtn})
            submit->click();
        // Both pools full, DNS record queries with the resolver.
        QTRY_VERIFY_WITH_TIMEOUT(
            threadNames().count(QString::fromLatin1(cxThreadObject_HostLookup::kWorkerName)) >= 5
                && cxDnsQueryGate::mxShared().mxRunningCount() > 0,
            10000);

        const QString history = gApp.mDataDirectory + "/conf.dat";
        QFile::remove(history);
        QPointer<cxQMainWindow> window = gApp.mMainWindow;
        gApp.mMainWindow->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);
        QVERIFY(kbTestApp::mxQuit());
        QSettings saved(history, QSettings::IniFormat);
        for (const auto& field : fields)
            QCOMPARE(saved.value("FormHistory/" + field.first).toString(),
                     name + "," + lab("DNS_ZONE") + "," + lab("MX1"));
        QCOMPARE(saved.value("FormHistory/PortScan_Range").toString(), QString("80,443"));
        QCOMPARE(saved.value("FormHistory/Blacklist_Dnsbl").toString(), lab("DNSBL_LISTED"));
    }

private:
    // Runs one test function of this program again inside client-silent, whose resolver never
    // answers, and passes when it passes there.
    static void runInSilentNamespace(const char* pxFunction)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(lab("SH"), {"exec", lab("STATE"), "client-silent",
                                QCoreApplication::applicationFilePath(), pxFunction});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                     && output.contains(QByteArray("PASS   : tst_loadFaults::") + pxFunction + "()"),
                 output.constData());
    }
};

QTEST_MAIN(tst_loadFaults)
#include "tst_loadFaults.moc"
