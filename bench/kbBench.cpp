// Drives the whole program in-process for the benchmarks: fills a tab's fields by their object
// names, presses Submit and reports what the run cost. Prints key=value lines for bench/run.py.
//
//   kbBench ping HOSTS_FILE ROUNDS INTERVAL_S TIMEOUT_S [type|cpu]
//                                                         all hosts of the file in the Ping tab,
//                                                         the window exposed with the tab shown;
//                                                         one host: its round-trip times in µs;
//                                                         "type": meanwhile keys into the DNS
//                                                         Lookup tab's host field, and how long
//                                                         each took to show; "cpu": without the
//                                                         stall meter
//   kbBench longrun HOST ROUNDS INTERVAL_S                "Rounds:" 0, row selected, cancel after ROUNDS
//   kbBench portscan HOST PORTS DELAY_MS [AT_ONCE [TIMEOUT_MS]]
//                                                         one host in the Port Scan tab, AT_ONCE
//                                                         connections at once (1); wall time,
//                                                         the window's longest stall, peak memory
//   kbBench update CHECK_URL [download [PNG]]             an update check with messages on; with
//                                                         "download", "Upgrade now" as well: how
//                                                         long the window stalled, peak memory;
//                                                         PNG: the window as it ended
//   kbBench dnslookup SERVER NAMES_FILE TYPE... [validate]
//                                                         the file's names in the DNS Lookup tab
//                                                         through SERVER, one run per TYPE; how
//                                                         long each took until every row showed
//   kbBench dnsvalidate SERVER ANCHORS NAMES_FILE TYPE    the names validated from ANCHORS, eight
//                                                         at a time, with a libunbound context
//                                                         per question and with one for all
#include "kbMessageBoxCatcher.h"
#include "kbTestApp.h"

#include "app/cxStartUp.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "desktop/cxDesktop.h"
#include "dialogs/cxHostRanges.h"
#include "dialogs/cxStatusPopup.h"
#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidators.h"
#include "gui/cxPortScanTab.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "process/sxAppContext.h"
#include "tools/cxAsLookup.h"
#include "update/cxUpdateApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

// Hears the tools engine's round-trip times at the precision it measures them, while the tab
// shows them with one decimal.
class cxRoundTrips : public QObject
{
public:
    explicit cxRoundTrips(cxChecks_PingSends* pxEngine) : mEngine(pxEngine)
    {
        mxSetHandler(this, [this](quint16, double pxMs) {
            mMicroseconds << QString::number(pxMs * 1000.0, 'f', 1);
        });
    }
    ~cxRoundTrips() override { mxSetHandler(nullptr, {}); }

    QStringList mMicroseconds;

private:
    void mxSetHandler(QObject* pxContext, cxChecks_PingSends::RoundTripHandler pxHandler)
    {
        QMetaObject::invokeMethod(
            mEngine,
            [engine = mEngine, pxContext, pxHandler] {
                engine->mxSetRoundTripReceiver(pxContext, pxHandler);
            },
            Qt::BlockingQueuedConnection);
    }

    cxChecks_PingSends* mEngine;
};

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long statusKiB(const char* pxField)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const QRegularExpression value(QString(pxField) + ":\\s+(\\d+)");
    return value.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

// CPU seconds of each thread of the process so far, by thread name.
QMap<QString, double> threadCpuSeconds()
{
    QMap<QString, double> seconds;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + task + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        const QStringList fields = line.mid(close + 2).split(' ');
        const long ticks = fields.value(11).toLong() + fields.value(12).toLong(); // user, system
        seconds[line.mid(open + 1, close - open - 1)] += ticks / tick;
    }
    return seconds;
}

long residentKiB()
{
    return statusKiB("VmRSS");
}

Ui::cxQMainWindow* ui()
{
    return gApp.mMainWindow->ui;
}

// Sleeps in the event loop until something happens, at least every 100 ms (for the limits): the
// driver must not spin, nor wake more than it must, or its own polling would be counted as the
// program's CPU time. What it waits for comes with an event.
void waitForEvents()
{
    static QTimer* wake = [] {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->start(100);
        return timer;
    }();
    Q_UNUSED(wake);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until pxDone() holds or pxLimitMs has passed; false on the limit.
template <typename F> bool runUntil(F pxDone, qint64 pxLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pxDone()) {
        if (clock.elapsed() > pxLimitMs)
            return false;
        waitForEvents();
    }
    return true;
}

void print(const char* pxKey, double pxValue)
{
    std::printf("%s=%.6f\n", pxKey, pxValue);
}

// The longest gap between two ticks of a 10 ms timer on the GUI thread: how long the window
// could not answer.
class cxStallMeter : public QObject
{
public:
    cxStallMeter()
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            const qint64 gap = mClock.restart();
            if (gap > mLongestMs) {
                mLongestMs = gap;
                mLongestEndMs = mSince.elapsed();
            }
            mOver100Ms += gap > 100;
        });
        mClock.start();
        mSince.start();
        mTimer.start(10);
    }
    qint64 mLongestMs = 0;    // longest gap, ms
    qint64 mLongestEndMs = 0; // when it ended, ms after the meter started
    int mOver100Ms = 0;       // gaps longer than 100 ms

private:
    QTimer mTimer;
    QElapsedTimer mClock; // since the last tick
    QElapsedTimer mSince; // since the start
};

// Types into a field as a user would while the window is busy: key events posted from a thread
// of its own at a steady pace, so that a busy window delays their handling, not their arrival.
// For each key, the time from its arrival in the event queue to the field's first paint that
// shows it.
class cxTypist : public QObject
{
public:
    cxTypist(QLineEdit* pxField, int pxIntervalMs, int pxMaxKeys)
        : mField(pxField), mPosted(pxMaxKeys), mBaseLength(pxField->text().size())
    {
        mField->installEventFilter(this);
        mThread = std::thread([this, pxIntervalMs] {
            const QString letters = QStringLiteral("kiteboxexample");
            const auto start = Clock::now();
            for (size_t key = 0; key < mPosted.size() && !mStop; ++key) {
                const auto due = start + std::chrono::milliseconds(pxIntervalMs) * int(key);
                std::this_thread::sleep_until(due);
                const QChar letter = letters.at(int(key % letters.size()));
                mPosted[key] = Clock::now().time_since_epoch().count();
                ++mPostedKeys;
                const int code = Qt::Key_A + (letter.unicode() - 'a');
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(mField,
                                                new QKeyEvent(type, code, Qt::NoModifier, letter));
            }
        });
    }
    ~cxTypist() override { mxStop(); }

    void mxStop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }

    int mxPosted() const { return mPostedKeys; }

    QVector<double> mLatenciesMs; // per key shown, in the order typed, ms

protected:
    bool eventFilter(QObject* pxObject, QEvent* pxEvent) override
    {
        if (pxObject == mField && pxEvent->type() == QEvent::Paint) {
            const qint64 now = Clock::now().time_since_epoch().count();
            const int shown = mField->text().size() - mBaseLength;
            for (; mPainted < shown && mPainted < int(mPosted.size()); ++mPainted)
                mLatenciesMs << std::chrono::duration<double, std::milli>(
                    Clock::duration(now - mPosted[size_t(mPainted)])).count();
        }
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    QLineEdit* mField;
    std::vector<std::atomic<Clock::rep>> mPosted; // when each key was posted, Clock ticks
    std::atomic<int> mPostedKeys{0};
    std::atomic<bool> mStop{false};
    const int mBaseLength; // the field's length before the first key
    int mPainted = 0;      // keys the field has painted so far
    std::thread mThread;
};

double median(QVector<double> pxValues)
{
    if (pxValues.isEmpty())
        return 0;
    std::sort(pxValues.begin(), pxValues.end());
    return pxValues.at(pxValues.size() / 2);
}

constexpr int kTypingIntervalMs = 37; // between two keys typed; no multiple of the rounds' 1 s

int ping(const QStringList& pxArgs)
{
    QFile file(pxArgs.value(0));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QStringList hosts = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ui()->uxTools_Ping_QLineEdit->setText(hosts.join(','));
    ui()->uxTools_Ping_RetriesField->setValue(pxArgs.value(1).toInt());
    ui()->uxTools_Ping_TimeBetweenRetriesField->setValue(pxArgs.value(2).toDouble());
    ui()->uxTools_Ping_ReplyTimeoutField->setValue(pxArgs.value(3).toDouble());
    auto* submit = ui()->uxTools_Ping_SubmitBtn;
    const QString idle = submit->text();
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_Ping_Tab);
    const bool exposed = runUntil([] {
        const QWindow* window = gApp.mMainWindow->windowHandle();
        return window && window->isExposed();
    }, 20000);
    print("exposed", exposed);
    // One host: its round-trip times, heard from the engine; for many, a queued call per reply
    // would add the driver's own cost to the program's. A block or range is many.
    std::unique_ptr<cxRoundTrips> roundTrips;
    if (cxHostRanges::mxExpand(hosts).mHosts.size() == 1)
        roundTrips = std::make_unique<cxRoundTrips>(gApp.mThreadPingSendsTools->mxEngine());
    const long rssBefore = residentKiB();
    const double cpu0 = cpuSeconds();
    const QMap<QString, double> threads0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The meter's timer costs the window a wake-up every 10 ms: a run for the CPU time goes
    // without it.
    const std::unique_ptr<cxStallMeter> stalls =
        pxArgs.value(4) == "cpu" ? nullptr : std::make_unique<cxStallMeter>();
    submit->click();
    std::unique_ptr<cxTypist> typist;
    if (pxArgs.value(4) == "type") {
        // The user turns to another tab once the run has started and types a name there.
        ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_DnsLookup_Tab);
        QLineEdit* field = ui()->uxTools_DnsLookup_QLineEdit;
        gApp.mMainWindow->activateWindow();
        field->setFocus();
        // The field selects its text once it has the focus, which under X comes with the
        // window's activation: typing before that would replace the first character typed.
        print("typing_focused", runUntil([&] { return field->hasFocus(); }, 5000));
        QCoreApplication::processEvents();
        field->clear();
        typist = std::make_unique<cxTypist>(field, kTypingIntervalMs, 1000);
    }
    const bool finished = runUntil([&] { return submit->text() == idle; }, 600000);
    print("wall_s", wall.elapsed() / 1000.0);
    print("cpu_s", cpuSeconds() - cpu0);
    if (stalls) {
        print("stall_max_ms", stalls->mLongestMs);
        print("stall_max_end_s", stalls->mLongestEndMs / 1000.0);
    }
    QStringList threads;
    const QMap<QString, double> threads1 = threadCpuSeconds();
    for (auto it = threads1.begin(); it != threads1.end(); ++it)
        if (it.value() > threads0.value(it.key()))
            threads << QString("%1:%2").arg(it.key()).arg(it.value() - threads0.value(it.key()), 0,
                                                          'f', 2);
    std::printf("cpu_s_by_thread=%s\n", qPrintable(threads.join(',')));
    if (typist) {
        typist->mxStop();
        // Keys still queued when the run ends count as well, once shown.
        runUntil([&] { return typist->mLatenciesMs.size() >= typist->mxPosted(); }, 10000);
        const QVector<double>& latencies = typist->mLatenciesMs;
        print("typed_keys", latencies.size());
        print("type_ms_median", median(latencies));
        const auto slowest = std::max_element(latencies.begin(), latencies.end());
        print("type_ms_max", slowest == latencies.end() ? 0 : *slowest);
        // When the slowest key was typed, after the first.
        print("type_slowest_at_s", (slowest - latencies.begin()) * kTypingIntervalMs / 1000.0);
    }
    auto* model = qobject_cast<QStandardItemModel*>(ui()->uxTools_Ping_QTreeView->model());
    int lossless = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        lossless += model->item(row, 4) && model->item(row, 4)->text() == "0";
    print("finished", finished);
    print("hosts", model->rowCount());
    print("hosts_without_loss", lossless);
    print("rss_before_kib", rssBefore);
    print("rss_after_kib", residentKiB());
    if (roundTrips)
        std::printf("rtt_us=%s\n", qPrintable(roundTrips->mMicroseconds.join(',')));
    return finished ? 0 : 1;
}

int longRun(const QStringList& pxArgs)
{
    const int rounds = pxArgs.value(1).toInt();
    ui()->uxTools_Ping_QLineEdit->setText(pxArgs.value(0));
    ui()->uxTools_Ping_RetriesField->setValue(0);
    ui()->uxTools_Ping_TimeBetweenRetriesField->setValue(pxArgs.value(2).toDouble());
    auto* submit = ui()->uxTools_Ping_SubmitBtn;
    auto* tree = ui()->uxTools_Ping_QTreeView;
    submit->click();
    auto* model = qobject_cast<QStandardItemModel*>(tree->model());
    runUntil([&] { return model->rowCount() > 0; }, 10000);
    tree->setCurrentIndex(model->index(0, 0));
    // Rounds are counted from the transcript's reply lines as they arrive.
    int seen = 0;
    int counted = 0;
    const QString reply = QStringLiteral("Reply from ");
    const int block = 1000;
    double cpuMark = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    while (counted < rounds && wall.elapsed() < qint64(rounds) * 2000) {
        waitForEvents();
        const QString transcript = model->item(0, 0)->data(Qt::UserRole).toString();
        while (true) {
            const int at = transcript.indexOf(reply, seen);
            if (at < 0)
                break;
            seen = at + reply.size();
            if (++counted % block == 0) {
                const double now = cpuSeconds();
                std::printf("block=%d cpu_ms_per_round=%.4f rss_kib=%ld\n", counted / block,
                            (now - cpuMark) * 1000.0 / block, residentKiB());
                std::fflush(stdout);
                cpuMark = now;
            }
        }
    }
    submit->click();
    print("rounds", counted);
    return counted >= rounds ? 0 : 1;
}

int portScan(const QStringList& pxArgs)
{
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_PortScan_Tab);
    ui()->uxTools_PortScan_QLineEdit->setText(pxArgs.value(0));
    ui()->uxTools_PortScan_Ports->setText(pxArgs.value(1));
    ui()->uxTools_PortScan_TimeBtwnRetries->setValue(pxArgs.value(2).toInt());
    ui()->uxTools_PortScan_Retries->setValue(0);
    ui()->uxTools_PortScan_Parallel_QSpinBox->setValue(pxArgs.value(3, "1").toInt());
    if (pxArgs.size() > 4)
        ui()->uxTools_PortScan_Timeout->setValue(pxArgs.value(4).toInt());
    auto* submit = ui()->uxTools_PortScan_SubmitBtn;
    const QString idle = submit->text();
    QElapsedTimer wall;
    wall.start();
    cxStallMeter stalls;
    submit->click();
    const bool finished = runUntil([&] { return submit->text() == idle; }, 600000);
    print("wall_s", wall.elapsed() / 1000.0);
    print("stall_max_ms", stalls.mLongestMs);
    print("stall_max_end_s", stalls.mLongestEndMs / 1000.0);
    print("stalls_over_100ms", stalls.mOver100Ms);
    print("rss_peak_kib", statusKiB("VmHWM"));
    auto* model = qobject_cast<QStandardItemModel*>(ui()->uxTools_PortScan_QTreeView->model());
    const QString page = model->rowCount() ? model->item(0, 0)->data(Qt::UserRole).toString() : QString();
    QStringList open;
    const QRegularExpression row("&nbsp;(\\d+)</td>\\s*<td[^>]*>OPEN<");
    for (auto it = row.globalMatch(page); it.hasNext();)
        open << it.next().captured(1);
    std::printf("open=%s\n", qPrintable(open.join(',')));
    return finished ? 0 : 1;
}

// The window's CPU time for one Port Scan result at each table length of pxArgs, for the row that
// the pane shows and for a row that it does not show; the results are fed to the controller as
// an engine would, each with one port more.
int portResults(const QStringList& pxArgs)
{
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_PortScan_Tab);
    ui()->uxTools_PortScan_QLineEdit->setText("127.0.0.1,127.0.0.2");
    ui()->uxTools_PortScan_Ports->setText("1");
    ui()->uxTools_PortScan_TimeBtwnRetries->setValue(100);
    auto* submit = ui()->uxTools_PortScan_SubmitBtn;
    const QString idle = submit->text();
    submit->click();
    if (!runUntil([&] { return submit->text() == idle; }, 30000))
        return 1;
    auto* tree = ui()->uxTools_PortScan_QTreeView;
    auto* model = qobject_cast<QStandardItemModel*>(tree->model());
    const uint id = model->item(0)->data(Qt::UserRole + 2).toUInt();
    for (const QString& lengthText : pxArgs) {
        for (const bool shown : {true, false}) {
            // A result for the shown row costs milliseconds, one for another row microseconds.
            const int samples = shown ? 20 : 2000;
            tree->setCurrentIndex(model->index(shown ? 0 : 1, 0));
            QVector<sxPortResult> ports;
            const auto grow = [&] {
                ports << sxPortResult{quint16(1 + ports.size() % 65535),
                                       (ports.size() + 1) % 7 == 0 ? sxPortResult::eOpen : sxPortResult::eClosed};
            };
            while (ports.size() < lengthText.toInt() - samples)
                grow();
            gApp.mToolsGui->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(id, "127.0.0.1", "127.0.0.1", ports, false);
            QCoreApplication::processEvents();
            const double cpu0 = cpuSeconds();
            for (int sample = 0; sample < samples; ++sample) {
                grow();
                gApp.mToolsGui->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(id, "127.0.0.1", "127.0.0.1", ports,
                                                   false);
                QCoreApplication::processEvents();
            }
            std::printf("result length=%d shown=%d ms=%.4f\n", lengthText.toInt(), int(shown),
                        (cpuSeconds() - cpu0) * 1000.0 / samples);
        }
    }
    return 0;
}

// Offers the hosts of one run in the host completions, as a start slot does, for host lists of
// each length of pxArgs (characters): first new hosts, then the same again. Prints the time per
// host, which stays the same at any length when adding is linear.
int history(const QStringList& pxArgs)
{
    int serial = 0;
    for (const QString& charsText : pxArgs) {
        QStringList hosts;
        int chars = 0;
        while (chars < charsText.toInt()) {
            hosts << QString("host%1.example").arg(++serial, 6, 10, QChar('0'));
            chars += hosts.last().size() + 1;
        }
        for (const char* kind : {"new", "known"}) {
            QElapsedTimer clock;
            clock.start();
            gApp.mToolsGui->mxAddToHistory(hosts);
            std::printf("history chars=%d hosts=%d kind=%s us_per_host=%.3f\n", chars,
                        int(hosts.size()), kind, clock.nsecsElapsed() / 1000.0 / hosts.size());
        }
    }
    return 0;
}

int update(const QStringList& pxArgs)
{
    cxDesktop::mxSetInstallerProgram("/bin/true");
    cxUpdateApplication::mxSetCheckAddress(pxArgs.value(0));
    const bool download = pxArgs.value(1) == "download";
    kbMessageBoxCatcher boxes;
    const auto popupText = [] {
        if (cxStatusPopup::mxStack().isEmpty())
            return QString();
        const cxStatusPopup* popup = cxStatusPopup::mxStack().last();
        const QString detail = popup->mxDetail();
        return popup->windowTitle().trimmed() + (detail.isEmpty() ? QString() : " | " + detail);
    };
    QElapsedTimer wall;
    wall.start();
    QPointer<cxUpdateApplication> check = new cxUpdateApplication(gApp.mMainWindow, gApp.mMainWindow, true, 0);
    runUntil([&] { return check.isNull() || !popupText().isEmpty(); }, 600000);
    if (download && check && check->findChild<QAction*>()) {
        cxStallMeter stalls;
        check->findChild<QAction*>()->trigger();
        runUntil([&] { return popupText() != "Downloading update..."; }, 1800000);
        print("stall_max_ms", stalls.mLongestMs);
        print("stalls_over_100ms", stalls.mOver100Ms);
    }
    print("wall_s", wall.elapsed() / 1000.0);
    print("rss_peak_kib", statusKiB("VmHWM"));
    std::printf("box=%s\npopup=%s\n", qPrintable(boxes.mxShown()), qPrintable(popupText()));
    if (!pxArgs.value(2).isEmpty())
        gApp.mMainWindow->grab().save(pxArgs.value(2));
    return 0;
}

}

// The owners of the addresses of pxArgs, as a trace of that many hops asks for them: each asked
// at once, then again once all are in (kept: nothing asked). Prints the wall time until the last
// answer, the questions asked, the window's longest stall and how each answer reads.
int asLookups(const QStringList& pxArgs)
{
    cxAsLookup* lookup = gApp.mToolsGui->mxAsLookup();
    QSet<QString> waiting;
    QStringList states;
    QObject::connect(lookup, &cxAsLookup::mxSig_Found, [&](QString pxAddress, sxAsHop pxHop) {
        waiting.remove(pxAddress);
        states << QString::number(pxHop.mState);
    });
    for (int pass = 1; pass <= 2; ++pass) {
        const quint64 asked0 = lookup->mxQuestionsAsked();
        cxStallMeter stalls;
        QElapsedTimer wall;
        wall.start();
        int keptAtOnce = 0;
        for (const QString& address : pxArgs) {
            const sxAsHop hop = lookup->mxLookUp(QHostAddress(address));
            if (hop.mState == sxAsHop::eState_Asking)
                waiting.insert(hop.mAddress);
            else
                ++keptAtOnce;
        }
        const bool done = runUntil([&] { return waiting.isEmpty(); }, 60000);
        std::printf("pass=%d addresses=%d kept=%d done=%d wall_ms=%.3f questions=%llu stall_max_ms=%.0f\n",
                    pass, int(pxArgs.size()), keptAtOnce, int(done), wall.nsecsElapsed() / 1e6,
                    static_cast<unsigned long long>(lookup->mxQuestionsAsked() - asked0),
                    double(stalls.mLongestMs));
    }
    std::printf("states=%s\n", qPrintable(states.join(',')));
    return 0;
}

// A trace to pxArgs[0] of pxArgs[1] rounds, 0.2 s apart, with "Look up AS numbers" as pxArgs[2]
// says (on/off): the wall time until the button is idle and what the AS cells read then.
int asTrace(const QStringList& pxArgs)
{
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_Trace_Tab);
    ui()->uxTools_Trace_HostQLineEdit->setText(pxArgs.value(0));
    ui()->uxTools_Trace_RetriesField->setValue(pxArgs.value(1).toInt());
    ui()->uxTools_Trace_TimeBetweenRetriesField->setValue(0.2);
    ui()->uxTools_Trace_ReplyTimeoutField->setValue(2);
    ui()->uxTools_Trace_ReverseDnsCheckMark->setChecked(false);
    ui()->uxTools_Trace_LookupAs_QCheckBox->setChecked(pxArgs.value(2) == "on");
    auto* submit = ui()->uxTools_Trace_SubmitBtn;
    const QString idle = submit->text();
    QElapsedTimer wall;
    wall.start();
    submit->click();
    const bool finished = runUntil([&] { return submit->text() == idle; }, 120000);
    print("wall_s", wall.elapsed() / 1000.0);
    const QAbstractItemModel* model = ui()->uxTools_Trace_QTreeView->model();
    for (int row = 0; row < model->rowCount(); ++row)
        std::printf("hop=%s|%s|%s|%s\n", qPrintable(model->index(row, 1).data().toString()),
                    qPrintable(model->index(row, 11).data().toString()),
                    qPrintable(model->index(row, 12).data().toString()),
                    qPrintable(model->index(row, 11).data(Qt::ToolTipRole).toString().replace('\n', "; ")));
    return finished ? 0 : 1;
}

QStringList namesOfFile(const QString& pxPath)
{
    QFile file(pxPath);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// One DNS Lookup run per type through the chosen server: the wall time from the press until
// every row shows its answer, and how many rows answered without a problem.
int dnsLookup(QStringList pxArgs)
{
    const bool validate = pxArgs.last() == "validate";
    if (validate)
        pxArgs.removeLast();
    const QStringList names = namesOfFile(pxArgs.value(1));
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_DnsLookup_Tab);
    ui()->uxTools_DnsLookup_Server_QComboBox->setCurrentText(pxArgs.value(0));
    ui()->uxTools_DnsLookup_Validate_QCheckBox->setChecked(validate);
    ui()->uxTools_DnsLookup_QLineEdit->setText(names.join(','));
    const QAbstractItemModel* model = ui()->uxTools_DnsLookup_QTreeView->model();
    const auto answered = [model] {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += model->index(row, 1).data().toString().isEmpty() ? 0 : 1;
        return rows;
    };
    double total = 0;
    for (const QString& type : pxArgs.mid(2)) {
        ui()->uxTools_DnsLookup_RecordsCombo->setCurrentText(type);
        QElapsedTimer wall;
        wall.start();
        ui()->uxTools_DnsLookup_SubmitBtn->click();
        const bool done = runUntil([&] { return model->rowCount() == names.size() && answered() == names.size(); }, 120000);
        const double ms = wall.nsecsElapsed() / 1e6;
        total += ms;
        int problems = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            problems += model->index(row, 1).data().toString().startsWith("Problem") ? 1 : 0;
        std::printf("type=%s rows=%d done=%d problems=%d wall_ms=%.3f\n", qPrintable(type), int(names.size()),
                    int(done), problems, ms);
        if (!done)
            return 1;
    }
    print("wall_ms", total);
    return 0;
}

// The names validated as the DNS client does (question, then verdict), eight at a time: each
// question with a libunbound context of its own, then all through one run's.
int dnsValidate(const QStringList& pxArgs)
{
    const QStringList names = namesOfFile(pxArgs.value(2));
    for (const bool shared : {false, true}) {
        QThreadPool workers;
        workers.setMaxThreadCount(8);
        cxDnssecValidators run;
        QAtomicInt secure;
        QElapsedTimer wall;
        wall.start();
        for (const QString& name : names)
            workers.start([&, name] {
                sxDnsQuestion question;
                question.mServerAddress = pxArgs.value(0);
                question.mName = name;
                question.mType = pxArgs.value(3);
                question.mDnssecOk = true;
                cxDnsClient::mxAsk(question);
                cxDnssecValidators own;
                const sxDnssecVerdict verdict = (shared ? run : own).mxValidate(question, pxArgs.value(1));
                if (verdict.mState == sxDnssecVerdict::Secure)
                    secure.ref();
            });
        workers.waitForDone();
        std::printf("contexts=%s names=%d secure=%d wall_ms=%.3f\n", shared ? "one" : "per-question",
                    int(names.size()), secure.loadRelaxed(), wall.nsecsElapsed() / 1e6);
    }
    return 0;
}

// The Mail Check tab over the domains of pxArgs[0]'s file, timed from the press until the run has
// ended (Check shows again); each row's verdict counted.
int mailCheck(const QStringList& pxArgs)
{
    const QStringList domains = namesOfFile(pxArgs.value(0));
    ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_MailCheck_Tab);
    QPushButton* submit = ui()->uxTools_MailCheck_SubmitBtn;
    const QString idle = submit->text();
    ui()->uxTools_MailCheck_QLineEdit->setText(domains.join(','));
    QElapsedTimer wall;
    wall.start();
    submit->click();
    const bool done = runUntil([&] { return submit->text() == idle; }, 120000);
    const double ms = wall.nsecsElapsed() / 1e6;
    const QAbstractItemModel* model = ui()->uxTools_MailCheck_QTreeView->model();
    int judged = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        judged += model->index(row, 1).data().toString().isEmpty() ? 0 : 1;
    std::printf("domains=%d judged=%d done=%d\n", int(domains.size()), judged, int(done));
    print("wall_ms", ms);
    return done && judged == domains.size() ? 0 : 1;
}

int main(int argc, char* argv[])
{
    // As the program starts.
    cxStartUp::mxSetHighDpiAttributes();
    cxStartUp::mxLeaveOpenGlUnloaded();
    QApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const QString mode = args.isEmpty() ? QString() : args.takeFirst();
    // Each tab's widgets are made as the driver turns to it, as the user's are.
    if (!kbTestApp::mxStart({}, false))
        return 2;
    int status = 2;
    if (mode == "ping")
        status = ping(args);
    else if (mode == "longrun")
        status = longRun(args);
    else if (mode == "portscan")
        status = portScan(args);
    else if (mode == "portresults")
        status = portResults(args);
    else if (mode == "history")
        status = history(args);
    else if (mode == "update")
        status = update(args);
    else if (mode == "aslookups")
        status = asLookups(args);
    else if (mode == "astrace")
        status = asTrace(args);
    else if (mode == "dnslookup")
        status = dnsLookup(args);
    else if (mode == "dnsvalidate")
        status = dnsValidate(args);
    else if (mode == "mailcheck")
        status = mailCheck(args);
    std::fflush(stdout);
    kbTestApp::mxQuit();
    return status;
}

