/*
 * Runs the program's start and shutdown inside the test process and checks the state they leave in
 * gApp, the data folder and the environment. Most tests call kbTestApp::mxStart, look at the
 * result and end with kbTestApp::mxQuit; the last one builds just the window and its tools and
 * drives mxStartUpSeria_Start itself. A callable given to mxStart runs while the start is still
 * under way, which lets a test see the state between the two threads. The tests share one process
 * and one data folder, so whatever a test puts there must be gone before the next one starts.
 */
#include "app/cxStartUp.h"
#include "app/cxThread_Checks_PingSends.h"
#include "app/cxThread_Checks_PingSends_Tools.h"
#include "app/cxThreadsContainer.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "icmp/cxChecks_PingSends.h"
#include "kbBuildSettings.h"
#include "kbTestApp.h"
#include "lookups/cxHostLookupPool.h"
#include "lookups/cxThreadFunctionsPool.h"
#include "process/sxAppContext.h"
#include "tools/cxLists.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds the tab widget by its object name, so renaming it in the window makes this return null.
QTabWidget* toolTabs()
{
    return gApp.mMainWindow->findChild<QTabWidget*>("uxTools_TabWidget");
}

// Leaves a file two levels down, so that the start has to remove the folder with its contents;
// removing an empty directory would not be enough.
void makeLeftoverUpdate(const QString& pxDataDirectory)
{
    QDir().mkpath(pxDataDirectory + "/update/nested");
    QFile file(pxDataDirectory + "/update/nested/package.part");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}

class tst_startup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The threads start strictly one after the other; the window, with the leftover update
    // download gone, shows only when both engines exist.
    void startsThreadsInSeriesThenShowsTheWindow()
    {
        // Must come before the path is asked for, because Qt builds AppDataLocation from the
        // application name.
        QCoreApplication::setApplicationName(kbBuildSettings::ApplicationName);
        const QString dataDirectory =
            QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).first();
        makeLeftoverUpdate(dataDirectory);

        QVERIFY(kbTestApp::mxStart([&] {
            QVERIFY(gApp.mThreadPingSends->isRunning());
            // Neither running nor finished means not started yet; isRunning() alone could not tell
            // that from a thread that had already ended.
            QVERIFY(!gApp.mThreadPingSendsTools->isRunning() && !gApp.mThreadPingSendsTools->isFinished());
            QVERIFY(!gApp.mMainWindow->isVisible());
        }));
        QVERIFY(gApp.mThreadPingSends->mxEngine());
        QVERIFY(gApp.mThreadPingSendsTools->mxEngine());
        // Both engines exist, but just the first one monitors; the tools engine must stay idle
        // after the start.
        QVERIFY(gApp.mThreadPingSends->mxEngine()->mxIsMonitoring());
        QVERIFY(!gApp.mThreadPingSendsTools->mxEngine()->mxIsMonitoring());
        QVERIFY(!QDir(dataDirectory + "/update").exists());
        QCOMPARE(gApp.mThreads->children().size(), 1); // the automatic update check
        QVERIFY(kbTestApp::mxQuit());
        QVERIFY(gApp.mThreads->children().isEmpty());
    }

    void seriesOrderAndLeftoverRemovalSeenFromTheThreads()
    {
        QCoreApplication::setApplicationName(kbBuildSettings::ApplicationName);
        const QString dataDirectory =
            QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).first();
        makeLeftoverUpdate(dataDirectory);
        // -1 means the slot never ran, so the later comparison with 1 also fails if the second
        // thread did not emit started. The values are atomic because they are written in that
        // thread and read in this one.
        std::atomic<int> firstEngineAtSecondStart{-1};
        std::atomic<int> leftoverAtSecondStart{-1};
        QVERIFY(kbTestApp::mxStart([&] {
            // Connected from the start callback, when the second thread has not started yet, so
            // the signal cannot be missed. The direct connection runs the lambda in the new thread
            // at that very moment; through the receiver's event loop it would run later and might
            // see the folder already gone.
            QObject::connect(gApp.mThreadPingSendsTools, &QThread::started, gApp.mThreadPingSendsTools, [&] {
                firstEngineAtSecondStart = gApp.mThreadPingSends->mxEngine() != nullptr;
                leftoverAtSecondStart = QDir(dataDirectory + "/update").exists();
            }, Qt::DirectConnection);
        }));
        QCOMPARE(firstEngineAtSecondStart.load(), 1);
        // The leftover is still there when the second thread starts and gone once mxStart returns,
        // which places the removal in the final step.
        QCOMPARE(leftoverAtSecondStart.load(), 1);
        QVERIFY(!QDir(dataDirectory + "/update").exists());
        QVERIFY(kbTestApp::mxQuit());
    }

    // A link in the update folder's place is removed as a link: the folder it points to
    // keeps its files.
    void linkedUpdateFolderIsNotEmptied()
    {
        QCoreApplication::setApplicationName(kbBuildSettings::ApplicationName);
        const QString dataDirectory =
            QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).first();
        QTemporaryDir elsewhere;
        const QString precious = elsewhere.filePath("precious.txt");
        QFile file(precious);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        file.close();
        const QString update = dataDirectory + "/update";
        QVERIFY(QDir().mkpath(dataDirectory));
        // The link itself takes the name \"update\" and points to the temporary folder, so a
        // recursive removal that followed it would delete precious.txt.
        QVERIFY(QFile::link(elsewhere.path(), update));
        QVERIFY(kbTestApp::mxStart());
        // Kept in a variable so that the link can be cleaned up before a failing check leaves the
        // test.
        const bool linkLeft = QFileInfo(update).isSymLink();
        if (linkLeft) // the next tests of this data folder find it as they expect
            QFile::remove(update);
        QVERIFY(!linkLeft);
        QVERIFY(QFile::exists(precious));
        QVERIFY(kbTestApp::mxQuit());
    }

    // A named pipe in conf.dat's place is not read: the window comes up, with empty fields.
    void formHistoryIsReadOnlyFromARegularFile()
    {
        QCoreApplication::setApplicationName(kbBuildSettings::ApplicationName);
        const QString dataDirectory =
            QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).first();
        const QString conf = dataDirectory + "/conf.dat";
        QVERIFY(QDir().mkpath(dataDirectory));
        // mkfifo fails on an existing path, so a conf.dat from an earlier start has to go first.
        QFile::remove(conf);
        QCOMPARE(mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
        // Opening a pipe for reading blocks until somebody opens it for writing. Nobody does here,
        // so a start that read it would hang and not merely fail.
        QVERIFY(kbTestApp::mxStart());
        QVERIFY(gApp.mMainWindow->isVisible());
        QVERIFY(kbTestApp::mxQuit());
        QFile::remove(conf);
    }

    // The GL integration is turned off for our own window only: programs started later (the
    // installer, the browser) see the user's environment, and a user's own choice stands.
    void glIntegrationChoiceStaysOurOwn_data()
    {
        QTest::addColumn<QByteArray>("userValue"); // empty: the user set nothing
        QTest::addColumn<QByteArray>("whileStarting");
        QTest::newRow("unset") << QByteArray() << QByteArray("none");
        QTest::newRow("user's choice") << QByteArray("xcb_egl") << QByteArray("xcb_egl");
        QTest::newRow("user's none") << QByteArray("none") << QByteArray("none");
    }

    void glIntegrationChoiceStaysOurOwn()
    {
        QFETCH(QByteArray, userValue);
        QFETCH(QByteArray, whileStarting);
        const char* tVariable = "QT_XCB_GL_INTEGRATION";
        // Removed and not set to an empty value: to the program these are different states, and
        // the check after the start tells them apart.
        if (userValue.isEmpty())
            qunsetenv(tVariable);
        else
            qputenv(tVariable, userValue);
        // Called by hand ahead of mxStart, as it has to act before the window system is loaded. It
        // sets \"none\" if the variable is missing and leaves an existing value as it is.
        cxStartUp::mxLeaveOpenGlUnloaded();
        QCOMPARE(qgetenv(tVariable), whileStarting);
        QVERIFY(kbTestApp::mxStart());
        // qgetenv gives an empty array both for a missing and for an empty variable, so whether it
        // is set needs a check of its own.
        QCOMPARE(qEnvironmentVariableIsSet(tVariable), !userValue.isEmpty());
        QCOMPARE(qgetenv(tVariable), userValue);
        QVERIFY(kbTestApp::mxQuit());
        qunsetenv(tVariable);
    }

    void identityAndProcessObjects()
    {
        QVERIFY(kbTestApp::mxStart());
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.5.0"));
        QCOMPARE(QCoreApplication::applicationName(), QString(kbBuildSettings::ApplicationName));
        QCOMPARE(gApp.mProductName, QString(kbBuildSettings::ProductName));
        QCOMPARE(gApp.mMakerName, QString(kbBuildSettings::MakerName));
        QCOMPARE(gApp.mProcessId, qint64(getpid()));
        QVERIFY(QDir::isAbsolutePath(gApp.mDataDirectory));
        QVERIFY(QDir(gApp.mDataDirectory).exists());
        QCOMPARE(QDir(gApp.mDataDirectory).dirName(), QString(kbBuildSettings::ApplicationName));
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(gApp.mThreadPingSends->objectName(), QString("Send Ping"));
        QCOMPARE(gApp.mThreadPingSendsTools->objectName(), QString("Send Ping Tools"));
        // These objects are children of the main window and are deleted with it. The casts give
        // the list one element type.
        for (QObject* child : {static_cast<QObject*>(gApp.mToolsGui), static_cast<QObject*>(gApp.mLists),
                               static_cast<QObject*>(gApp.mNetworkAccessManager),
                               static_cast<QObject*>(gApp.mHostLookupPool),
                               static_cast<QObject*>(gApp.mThreadFunctionsPool)})
            QCOMPARE(child->parent(), static_cast<QObject*>(gApp.mMainWindow));
        // The lookup goes by the registered name, so the spelling has to match exactly, star
        // included. Queued signals need these registrations to carry such arguments between
        // threads.
        for (const char* name : {"QStandardItem*", "cxCheckItemStruct*", "cxIssuesItemStruct*",
                                 "cxNotificationsItemStruct*", "sxPingStruct*", "cxMicroTime",
                                 "QHostInfo", "QList<double>"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        QVERIFY(kbTestApp::mxQuit());
    }

    // Nothing pending: the all-ready step still runs, from the event loop and not inline.
    void allReadyRunsThroughTheEventLoopWhenNothingIsPending()
    {
        // A folder of its own stands in for the data folder, since this test fills gApp by hand
        // and does not go through mxStart.
        QTemporaryDir data;
        gApp.mDataDirectory = data.path();
        makeLeftoverUpdate(gApp.mDataDirectory);
        gApp.mMainWindow = new cxQMainWindow;
        gApp.mToolsGui = new cxToolsGui(gApp.mMainWindow);
        // Attached before the start so that no tab change is missed; the count must be 0 right
        // after the call and 1 after the event loop has run.
        QSignalSpy currentChanged(toolTabs(), &QTabWidget::currentChanged);

        gApp.mThreads->mxStartUpSeria_Start();
        // Checked before control returns to the event loop: a step run inline would already have
        // shown the window and removed the folder.
        QVERIFY(!gApp.mMainWindow->isVisible());
        QVERIFY(QDir(gApp.mDataDirectory + "/update").exists());
        QCOMPARE(currentChanged.count(), 0);

        QTRY_VERIFY(gApp.mMainWindow->isVisible());
        QVERIFY(!QDir(gApp.mDataDirectory + "/update").exists());
        QCOMPARE(currentChanged.count(), 1);
        QCOMPARE(currentChanged.first().first().toInt(), 0);
        // Deleting the window takes its child mToolsGui with it, so both pointers are cleared;
        // gApp outlives this test and would otherwise keep dangling ones.
        delete gApp.mMainWindow;
        gApp.mMainWindow = nullptr;
        gApp.mToolsGui = nullptr;
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
