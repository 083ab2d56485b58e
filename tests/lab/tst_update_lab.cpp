// lab-exec: --trust-test-ca
// The running program's update check against the lab's update service, reached by its real
// name through the lab's DNS and over TLS trusted through the system's certificate store.
#include "app/cxThreadsContainer.h"
#include "desktop/cxDesktop.h"
#include "dialogs/cxStatusPopup.h"
#include "gui/cxQMainWindow.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "update/cxUpdateApplication.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

// Runs two update checks inside one started program, the first from the menu and the second built
// directly with an address of its own. A shell script takes the installer's place and writes its
// arguments to a file beside itself, which shows what the program handed over. Qt Test calls the
// slots in order of declaration, and the tests rely on it: the last one quits the program.
class tst_update_lab : public QObject
{
    Q_OBJECT
    QTemporaryDir mInstallerDir;

    static QString lab(const char* pxName) { return qEnvironmentVariable(pxName); }
    static cxStatusPopup* newestPopup()
    {
        // Null while no popup is open, so the QTRY macros can poll it; last() needs a non-empty
        // list.
        return cxStatusPopup::mxStack().isEmpty() ? nullptr : cxStatusPopup::mxStack().last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When this fails, Qt Test skips the test functions.
        QVERIFY2(!lab("KB_LAB_PREFIX").isEmpty(), "run this test through lab/lab.sh exec");
        QFile recorder(mInstallerDir.filePath("installer.sh"));
        QVERIFY(recorder.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, so a single path gives exactly that path
        // and one newline; a second argument would add a line and fail the comparison below.
        recorder.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/handed-over\"\n");
        recorder.close();
        recorder.setPermissions(recorder.permissions() | QFile::ExeOwner);
        cxDesktop::mxSetInstallerProgram(recorder.fileName());
        QVERIFY(kbTestApp::mxStart());
        // Left alive, it could open a popup that the tests take for their own.
        qDeleteAll(gApp.mThreads->findChildren<cxUpdateApplication*>()); // the automatic one
    }

    void menuCheckReachesTheServiceByName()
    {
        gApp.mMainWindow->findChild<QAction*>("uxAction_CheckForUpdate")->trigger();
        QPointer<cxUpdateApplication> update = gApp.mMainWindow->findChild<cxUpdateApplication*>();
        QTRY_VERIFY_WITH_TIMEOUT(newestPopup(), 30000);
        QCOMPARE(newestPopup()->windowTitle().trimmed(),
                 QString("You are already using the most recent version of %1.").arg(gApp.mProductName));
        newestPopup()->close();
        // QPointer turns null once its object is destroyed, so this waits for the check to end
        // after its popup closes.
        QTRY_VERIFY(update.isNull());
    }

    void upgradeDownloadsOverTlsAndHandsOver()
    {
        cxUpdateApplication::mxSetCheckAddress(lab("KB_LAB_HTTPS_URL") + "/files/version-newer.txt");
        QPointer<cxUpdateApplication> update = new cxUpdateApplication(gApp.mMainWindow, gApp.mMainWindow, false, 0);
        // The pointer is tested first because the check may be destroyed while the event loop
        // runs.
        QTRY_VERIFY_WITH_TIMEOUT(update && update->findChild<QAction*>() && newestPopup(), 30000);
        update->findChild<QAction*>()->trigger();
        const QString handedOver = mInstallerDir.filePath("handed-over");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(handedOver), 60000);
        QFile record(handedOver);
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QString package = gApp.mDataDirectory + "/update/kitebox_9.9.9_all.deb";
        QCOMPARE(QString::fromUtf8(record.readAll()), package + "\n");
        QVERIFY(QFile::exists(package));
        QVERIFY(kbTestApp::mxQuit());
    }
};

QTEST_MAIN(tst_update_lab)
#include "tst_update_lab.moc"
