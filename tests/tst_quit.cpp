#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "desktop/cxDesktop.h"
#include "gui/cxQMainWindow.h"
#include "kbMessageBoxCatcher.h"
#include "kbTestApp.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <pthread.h>

namespace {

// What the process looked like when the installer was forked off: the quit sequence calls it
// from the GUI thread, so the fork handler sees the sequence's state at that very step.
struct sxForkObservation
{
    bool armed = false;
    int forks = 0;
    bool threadsGone = false;
    bool formHistorySaved = false;
    QPointer<QThread> pingThread;
    QPointer<QThread> toolsThread;
    QString formHistoryPath;
};
sxForkObservation gFork;

void observeFork()
{
    if (!gFork.armed)
        return;
    ++gFork.forks;
    gFork.threadsGone = !gFork.pingThread && !gFork.toolsThread;
    gFork.formHistorySaved = QFile::exists(gFork.formHistoryPath);
}

QString writeRecorder(const QString& pxDirectory)
{
    const QString path = pxDirectory + "/installer";
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } >> \"$0.log\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList readLines(const QString& pxPath)
{
    QFile file(pxPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}

class tst_quit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { pthread_atfork(observeFork, nullptr, nullptr); }

    // However often quitting is asked for, the sequence runs once: engines and threads stopped,
    // "Send Ping Tools" before "Send Ping", the installer started only with a package, after the
    // threads are gone and before the form history is saved.
    void quitSequence_data()
    {
        QTest::addColumn<bool>("withPackage");
        QTest::newRow("no update package") << false;
        QTest::newRow("update package downloaded") << true;
    }
    void quitSequence()
    {
        QFETCH(bool, withPackage);
        QTemporaryDir work;
        const QString recorder = writeRecorder(work.path());
        QVERIFY(!recorder.isEmpty());
        cxDesktop::mxSetInstallerProgram(recorder);
        QDir().mkpath(work.path() + "/update");
        const QString package = work.path() + "/update/kitebox-update.pkg";

        QVERIFY(kbTestApp::mxStart());
        gFork = sxForkObservation();
        gFork.pingThread = gApp.mThreadPingSends;
        gFork.toolsThread = gApp.mThreadPingSendsTools;
        gFork.formHistoryPath = gApp.mDataDirectory + "/conf.dat";
        QFile::remove(gFork.formHistoryPath);
        if (withPackage)
            gApp.mUpdatePackagePath = package;

        QStringList destroyedThreads;
        for (QThread* thread : {static_cast<QThread*>(gApp.mThreadPingSends),
                                static_cast<QThread*>(gApp.mThreadPingSendsTools)})
            connect(thread, &QObject::destroyed, this,
                    [&destroyedThreads, name = thread->objectName()] { destroyedThreads << name; });
        QPointer<cxQMainWindow> window = gApp.mMainWindow;
        gFork.armed = true;
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
        emit gApp.mMainWindow->mxSig_QuitQueued();
        gApp.mMainWindow->close();
        gApp.mMainWindow->close();
        QTRY_VERIFY(!window);
        gApp.mQuit->mxDoQuit(); // after the end: ignored
        QVERIFY(kbTestApp::mxQuit());
        gFork.armed = false;

        QCOMPARE(destroyedThreads, QStringList({"Send Ping Tools", "Send Ping"}));
        QCOMPARE(gFork.forks, withPackage ? 1 : 0);
        if (withPackage) {
            QVERIFY(gFork.threadsGone);
            QVERIFY(!gFork.formHistorySaved);
            // The installer starts in the update directory with the package as its one argument.
            QTRY_COMPARE_WITH_TIMEOUT(readLines(recorder + ".log"),
                                      (QStringList{work.path() + "/update", package}), 10000);
        }
    }

    void openDialogIsRejectedAndItsLaterDestructionIsHarmless()
    {
        QVERIFY(kbTestApp::mxStart());
        auto* open = new QDialog;
        gApp.mDialogs->mxRegisterDialog(open);
        QCOMPARE(gApp.mDialogs->mxDialogCount(), 1);
        QTimer::singleShot(0, gApp.mQuit, &cxQuit::mxDoQuit);
        QCOMPARE(open->exec(), int(QDialog::Rejected));
        QCOMPARE(gApp.mDialogs->mxDialogCount(), 0);

        QDialog later;
        gApp.mDialogs->mxRegisterDialog(&later);
        delete open;
        QCOMPARE(gApp.mDialogs->mxDialogCount(), 1);
        QVERIFY(kbTestApp::mxQuit());
    }

    // An installer that cannot start is reported, and the package is kept outside the "update"
    // directory, which the next start removes.
    void installerThatCannotStartIsReported()
    {
        QTemporaryDir work;
        const QString missing = work.filePath("no-such-installer");
        cxDesktop::mxSetInstallerProgram(missing);
        QVERIFY(kbTestApp::mxStart());
        QDir().mkpath(gApp.mDataDirectory + "/update");
        const QString package = gApp.mDataDirectory + "/update/kitebox_1.6.0_amd64.deb";
        const QString kept = gApp.mDataDirectory + "/kitebox_1.6.0_amd64.deb";
        QFile file(package);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("package");
        file.close();
        gApp.mUpdatePackagePath = package;

        kbMessageBoxCatcher boxes;
        QPointer<cxQMainWindow> window = gApp.mMainWindow;
        QMetaObject::invokeMethod(gApp.mQuit, [] { gApp.mQuit->mxDoQuit(); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 30000);
        QVERIFY(kbTestApp::mxQuit());
        QCOMPARE(boxes.mxShown(), "Error|The installer " + missing
                            + " could not be started. The downloaded update is kept in " + kept + ".");
        QVERIFY(!QFile::exists(package));
        QVERIFY(QFile::exists(kept));
        QFile::remove(kept);
    }
};

QTEST_MAIN(tst_quit)
#include "tst_quit.moc"
