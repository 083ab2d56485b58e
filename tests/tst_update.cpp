// The update check of the running program against the lab's HTTPS update service.
#include "app/cxThreadsContainer.h"
#include "desktop/cxDesktop.h"
#include "dialogs/cxStatusPopup.h"
#include "gui/cxQMainWindow.h"
#include "kbFileSizeLimit.h"
#include "kbHttpFixture.h"
#include "kbMessageBoxCatcher.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "update/cxUpdateApplication.h"

#include <QAction>
#include <QCryptographicHash>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <memory>

namespace {
// The name serves three ends: the file on the service, the last segment of the package address,
// and the file name expected in the local update directory.
const QString kPackage = "kitebox_1.6.0_amd64.deb";

// Builds the service's one-line answer: five fields parted by BEL characters. An empty argument
// still leaves its separators, so versionReply("1.6.0", "", sha) gives k, 1.6.0, nothing, 1 and
// the digest, and the later fields keep their positions.
QString versionReply(const QString& pxVersion, const QString& pxAddress, const QString& pxSha)
{
    const QChar bel(0x07);
    return QString("k") + bel + pxVersion + bel + pxAddress + bel + "1" + bel + pxSha + "\n";
}

// Recognises a pop-up's kind by the icon named in its style sheet. The pointer is used unchecked,
// so wait for a pop-up before calling this.
bool showsKind(cxStatusPopup* pxPopup, int pxKind)
{
    return pxPopup->styleSheet().contains("url(\"" + cxStatusPopup::mxIconPath(pxKind) + "\")");
}
}

// Qt Test runs these slots in the order they are declared, with cleanup after each, and the order
// matters: the tests share one running program, its stack of pop-ups and one check address. A new
// test belongs before the last one, which ends the program.
class tst_update : public QObject
{
    Q_OBJECT
    kbHttpFixture mService;
    kbHttpFixture mPlain;      // the same over plain http
    QTemporaryDir mInstallerDir;
    // The bytes the service offers as the package. The digest in the replies is taken from them,
    // and the last test compares the downloaded file and the progress bar with them.
    QByteArray mPackage;
    QString mSecret;           // a local file that no redirect may hand to the installer

    // A check as the Help menu or the start-up makes it, against one of the service's replies.
    QPointer<cxUpdateApplication> check(const QString& pxReplyFile, bool pxMessages)
    {
        // Takes three forms: "same" becomes /files/same on the HTTPS service, "/status/500" is a
        // path on that service, and a text starting with "http" is used as it stands. A reply file
        // must therefore not have a name that begins with "http".
        const QString address = pxReplyFile.startsWith("http") ? pxReplyFile
                                : pxReplyFile.startsWith('/') ? mService.mxUrl(pxReplyFile)
                                                              : mService.mxUrl("/files/" + pxReplyFile);
        // The address belongs to the class, not to one check, so it stays in force until another
        // call replaces it.
        cxUpdateApplication::mxSetCheckAddress(address);
        // The caller does not own the check. The QPointer turns null when the object is destroyed,
        // which is how the tests notice that a check is over.
        return new cxUpdateApplication(gApp.mMainWindow, gApp.mMainWindow, pxMessages, 0);
    }
    // Returns null while no pop-up is open, so it can be polled inside QTRY_VERIFY.
    cxStatusPopup* newestPopup()
    {
        return cxStatusPopup::mxStack().isEmpty() ? nullptr : cxStatusPopup::mxStack().last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(mService.mxStart(true), qPrintable(mService.mxError()));
        QVERIFY(mService.mxTrustTestCa());
        QVERIFY2(mPlain.mxStart(), qPrintable(mPlain.mxError()));
        for (int i = 0; i < 50000; ++i)
            mPackage.append(char(i * 7), 1).append("pkg");
        // The package and its digest must exist before the replies below, which embed both the
        // address and the digest.
        mService.mxWriteFile(kPackage, mPackage);
        const QString address = mService.mxUrl("/files/" + kPackage);
        const QString sha = QCryptographicHash::hash(mPackage, QCryptographicHash::Sha256).toHex();
        // Version 1.5.0 counts as the running one in these tests and 1.6.0 as newer.
        mService.mxWriteFile("same", versionReply("1.5.0", address, sha).toUtf8());
        mService.mxWriteFile("newer", versionReply("1.6.0", address, sha).toUtf8());
        // 64 hex digits are the right length for SHA-256, so the reply is well formed and the
        // mismatch can show only after the package has been fetched.
        mService.mxWriteFile("bad-digest", versionReply("1.6.0", address, QString(64, 'a')).toUtf8());
        mService.mxWriteFile("no-digest", versionReply("1.6.0", address, "").toUtf8());
        mService.mxWriteFile("no-address", versionReply("1.6.0", "", sha).toUtf8());
        // Written by hand because it stops after the fourth field, with no digest at all. The \a
        // escape is needed here: in "\x071" the digit of the version would be read as part of the
        // hex escape.
        mService.mxWriteFile("same-no-address", "k\a1.5.0\a\a1");
        // The plain service holds the genuine package, so in the "to-http" case the digest would
        // match and the lost encryption is the one reason to refuse.
        mPlain.mxWriteFile(kPackage, mPackage);
        mSecret = mInstallerDir.filePath("secret");
        QFile secret(mSecret);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        // This is the true digest of the secret. If the redirect to the local file were followed,
        // the digest check would pass, so the test depends on the redirect itself being refused.
        const QString secretSha = QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex();
        const auto redirect = [this](const QString& pxTo) {
            return mService.mxUrl("/redirect?to=" + QUrl::toPercentEncoding(pxTo));
        };
        mService.mxWriteFile("to-file", versionReply("1.6.0", redirect("file://" + mSecret),
                                                     secretSha).toUtf8());
        mService.mxWriteFile("to-http", versionReply("1.6.0", redirect(mPlain.mxUrl("/files/" + kPackage)),
                                                     sha).toUtf8());
        mService.mxWriteFile("trickle-package",
                             versionReply("1.6.0", mService.mxUrl("/trickle/1000"), sha).toUtf8());
        // The address ends in a slash, which leaves no last segment to name the saved file after.
        mService.mxWriteFile("nameless-package",
                             versionReply("1.6.0", mService.mxUrl("/files/"), sha).toUtf8());
        mService.mxWriteFile("big-package",
                             versionReply("1.6.0", mService.mxUrl("/big/3000000"), sha).toUtf8());

        // A small shell script takes the installer's place. It writes its working directory and
        // then each argument, one per line, to "handed-over" in its own directory, so the
        // existence of that file shows that an installer was started.
        QFile recorder(mInstallerDir.filePath("installer.sh"));
        QVERIFY(recorder.open(QIODevice::WriteOnly));
        recorder.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$(dirname \"$0\")/handed-over\"\n");
        recorder.close();
        // Without the execute bit the script could not be started as a program.
        recorder.setPermissions(recorder.permissions() | QFile::ExeOwner);
        cxDesktop::mxSetInstallerProgram(recorder.fileName());

        // The program starts last, when the services are up and the installer program is already
        // replaced.
        QVERIFY(kbTestApp::mxStart());
    }
    // Also runs after a failed test, so that a leftover pop-up is not taken by the next test for
    // its own newest one.
    void cleanup()
    {
        if (!gApp.mMainWindow)
            return; // the program has ended
        // deleteLater puts the deletion off until events are processed, so no pop-up vanishes
        // while the loop is still walking over them.
        for (cxStatusPopup* popup : cxStatusPopup::mxStack())
            popup->deleteLater();
        QTRY_VERIFY(cxStatusPopup::mxStack().isEmpty());
        // Waits for running checks too, since the menu test finds its check by searching the main
        // window's children and could pick up an old one.
        QTRY_VERIFY(!gApp.mMainWindow->findChild<cxUpdateApplication*>());
    }

    // Must come before the other tests, while the automatic check is still pending. That check is
    // found under mThreads, whereas those the tests make hang from the main window.
    void startUpSchedulesTheQuietCheck()
    {
        const QList<cxUpdateApplication*> automatic =
            gApp.mThreads->findChildren<cxUpdateApplication*>();
        QCOMPARE(automatic.size(), 1);
        delete automatic.first(); // before its 30 s are up: the tests below make their own
    }

    void sameVersionQuietLeavesNothing()
    {
        QPointer<cxUpdateApplication> update = check("same", false);
        QTRY_VERIFY(update.isNull());
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
        // No earlier test asks for this path, so the single hit belongs to this check. The menu
        // test requests it again later.
        QCOMPARE(mService.mxHits("/files/same"), 1);
        // On a 64-bit build the pointer size is 8, so the expected body is
        // OS=linux&BIT=64&APP=kitebox.
        QCOMPARE(mService.mxLastBody("/files/same"),
                 "OS=linux&BIT=" + QByteArray::number(QT_POINTER_SIZE * 8) + "&APP=kitebox");
    }

    void menuCheckSaysWhenUpToDate()
    {
        // Has to be set before the trigger, because the menu action makes the check itself.
        cxUpdateApplication::mxSetCheckAddress(mService.mxUrl("/files/same"));
        gApp.mMainWindow->findChild<QAction*>("uxAction_CheckForUpdate")->trigger();
        // Looked up without waiting: the action is expected to have created the check by the time
        // trigger returns.
        QPointer<cxUpdateApplication> update = gApp.mMainWindow->findChild<cxUpdateApplication*>();
        QVERIFY(update);
        QTRY_VERIFY(newestPopup());
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(),
                 QString("You are already using the most recent version of Kitebox."));
        QVERIFY(showsKind(popup, cxStatusPopup::Information));
        QCOMPARE(gApp.mMainWindow->dockWidgetArea(popup), Qt::TopDockWidgetArea);
        // The check lives as long as its pop-up is open; closing the pop-up is what lets it go.
        popup->close();
        QTRY_VERIFY(update.isNull());
    }

    void failedCheckQuietShowsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("server error") << "/status/500";
        QTest::newRow("connection refused") << "http://127.0.0.1:1/version";
        QTest::newRow("reply without an address") << "no-address";
        QTest::newRow("reply without a digest") << "no-digest";
    }
    void failedCheckQuietShowsNothing()
    {
        QFETCH(QString, reply);
        QPointer<cxUpdateApplication> update = check(reply, false);
        QTRY_VERIFY(update.isNull());
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
    }

    void failedCheckWithMessagesInforms()
    {
        kbMessageBoxCatcher boxes;
        QPointer<cxUpdateApplication> update = check("no-address", true);
        QTRY_VERIFY(update.isNull());
        const QString shown = boxes.mxShown();
        // Only the start is compared, which leaves the wording of the error itself open.
        QVERIFY2(shown.startsWith("Information|Unable to perform version check at this moment, "
                                  "please try again later. Error: "),
                 qPrintable(shown));
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
    }

    void newerVersionOffersUpgrade()
    {
        // Messages are off here, yet the pop-up is expected: quiet mode hides failures and "up to
        // date", not a newer version.
        QPointer<cxUpdateApplication> update = check("newer", false);
        QTRY_VERIFY(newestPopup());
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(),
                 QString("A newer version of Kitebox is available. Click here for more details."));
        QVERIFY(showsKind(popup, cxStatusPopup::Question));
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
        // The cast gives null for no pop-up widget as well as for one of another type, so the wait
        // goes on until a menu is open.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"Upgrade now", "Close"}));
        menu->close();
        popup->close();
        QTRY_VERIFY(update.isNull());
    }

    // Every way the service can fail or deceive ends in a message that names it, with messages
    // on: the check's message box, or the download pop-up; nothing reaches the installer.
    void hostileServiceEndsWithItsMessage_data()
    {
        // Qt calls this after initTestCase, so the service addresses and the data directory used
        // in the rows are already known.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("download");  // the failure comes after "Upgrade now"
        QTest::addColumn<int>("totalSeconds"); // 0: as built
        QTest::addColumn<qint64>("fileSizeLimit"); // bytes this process may write, 0: any
        QTest::addColumn<QString>("message");  // box text, or pop-up text and detail
        QTest::addColumn<QString>("leftFile"); // in the update directory: must not be there
        const QString checkFailed = "Unable to perform version check at this moment, please try "
                                    "again later. Error: ";
        const QString downloadFailed = "Unable to download the update at this moment, please try "
                                       "again later.|Error: ";
        const QString toFile = "Redirect refused: file://" + mSecret
                               + " is not an http or https address.";
        const QString plainVersion = mPlain.mxUrl("/files/newer");
        // The limit is written 0ll because Qt Test checks each value's type against its column,
        // and qint64 is a long long.
        QTest::newRow("version reply redirected to file:")
            << "/redirect?to=" + QString(QUrl::toPercentEncoding("file://" + mSecret)) << false << 0 << 0ll
            << checkFailed + toFile << "";
        QTest::newRow("https check redirected to http")
            << "/redirect?to=" + QString(QUrl::toPercentEncoding(plainVersion)) << false << 0 << 0ll
            << checkFailed + "Redirect refused: " + plainVersion
                   + " would leave the encrypted connection." << "";
        // One more than the 10 redirects that are followed.
        QTest::newRow("11 redirects")
            << "/chain/11" << false << 0 << 0ll
            << checkFailed + "Too many redirects: more than 10 were followed." << "";
        QTest::newRow("trickling reply")
            << "/trickle/1000" << false << 2 << 0ll
            << checkFailed + "The transfer did not finish within 2 seconds." << "";
        // 64 KiB is 65536 bytes, so 70000 is just over the cap.
        QTest::newRow("announced reply over the cap")
            << "/big/70000" << false << 0 << 0ll
            << checkFailed + "The reply is larger than the 64 KiB accepted." << "";
        // No length is announced, so the excess can be noticed only while the data arrives.
        QTest::newRow("unannounced reply over the cap")
            << "/big-close/4000000" << false << 0 << 0ll
            << checkFailed + "The reply is larger than the 64 KiB accepted." << "";
        QTest::newRow("newer version without digest")
            << "no-digest" << false << 0 << 0ll
            << checkFailed + "The update service named no SHA-256 digest for the package." << "";
        // An equal version needs neither address nor digest. The message lacks the "Unable to
        // perform" start, so the test expects a pop-up rather than a box.
        QTest::newRow("same version without address")
            << "same-no-address" << false << 0 << 0ll
            << "You are already using the most recent version of Kitebox." << "";
        // The file to look for is "redirect", the last segment of the address the reply named, not
        // of the redirect's target.
        QTest::newRow("package redirected to file:")
            << "to-file" << true << 0 << 0ll << downloadFailed + toFile << "redirect";
        QTest::newRow("https package redirected to http")
            << "to-http" << true << 0 << 0ll
            << downloadFailed + "Redirect refused: " + mPlain.mxUrl("/files/" + kPackage)
                   + " would leave the encrypted connection." << "redirect";
        QTest::newRow("digest mismatch")
            << "bad-digest" << true << 0 << 0ll
            << downloadFailed + "The download does not match its SHA-256 digest." << kPackage;
        QTest::newRow("trickling package")
            << "trickle-package" << true << 2 << 0ll
            << downloadFailed + "The transfer did not finish within 2 seconds." << "1000";
        QTest::newRow("package address without a file name")
            << "nameless-package" << true << 0 << 0ll
            << downloadFailed + "The package cannot be saved in " + gApp.mDataDirectory + "/update." << "";
        // The 3000000-byte package runs into a 1000000-byte limit on file size, which gives a
        // write error without filling a disk.
        QTest::newRow("disk full")
            << "big-package" << true << 0 << 1000000ll
            << downloadFailed + "The file " + gApp.mDataDirectory + "/update/3000000"
                   + " cannot be written: File too large" << "3000000";
    }
    void hostileServiceEndsWithItsMessage()
    {
        QFETCH(QString, reply);
        QFETCH(bool, download);
        QFETCH(int, totalSeconds);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(QString, message);
        QFETCH(QString, leftFile);
        kbMessageBoxCatcher boxes;
        cxUpdateApplication::mxSetTotalTimeLimit(totalSeconds);
        // Held by a smart pointer because a failing QVERIFY returns at once; the limit object is
        // then still destroyed.
        std::unique_ptr<kbFileSizeLimit> full;
        if (fileSizeLimit > 0)
            full.reset(new kbFileSizeLimit(rlim_t(fileSizeLimit)));

        QPointer<cxUpdateApplication> update = check(reply, true);
        // The expected text picks the branch: a failed check speaks through a message box,
        // anything else through a pop-up.
        const bool boxExpected = message.startsWith("Unable to perform");
        if (boxExpected) {
            QTRY_VERIFY_WITH_TIMEOUT(update.isNull(), 15000);
            QCOMPARE(boxes.mxShown(), "Information|" + message);
            QVERIFY(boxes.mxPlainText()); // servers' texts are no markup
            QVERIFY(cxStatusPopup::mxStack().isEmpty());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(newestPopup(), 15000);
            if (download) {
                // The "Upgrade now" action is a child of the check, so it can be triggered without
                // opening the menu.
                QVERIFY(update && update->findChild<QAction*>());
                update->findChild<QAction*>()->trigger();
                QTRY_VERIFY_WITH_TIMEOUT(showsKind(newestPopup(), cxStatusPopup::Warning), 15000);
            }
            // Title and detail are joined with "|" so that one column can hold both, as in "...try
            // again later.|Error: ...".
            QString shownPopup = newestPopup()->windowTitle().trimmed();
            if (!newestPopup()->mxDetail().isEmpty())
                shownPopup += "|" + newestPopup()->mxDetail();
            QCOMPARE(shownPopup, message);
            QVERIFY(boxes.mxShown().isEmpty());
        }
        full.reset();
        cxUpdateApplication::mxSetTotalTimeLimit(0);
        if (!leftFile.isEmpty())
            QVERIFY2(!QFile::exists(gApp.mDataDirectory + "/update/" + leftFile),
                     "a failed download was left behind");
        QVERIFY(gApp.mUpdatePackagePath.isEmpty());
        if (newestPopup())
            newestPopup()->close();
        QTRY_VERIFY(update.isNull());
        // Asked again after closing, since in a successful update the closing of the pop-up is
        // what leads on to the installer.
        QVERIFY(gApp.mUpdatePackagePath.isEmpty());
        QVERIFY(!QFile::exists(mInstallerDir.filePath("handed-over")));
        QVERIFY(gApp.mMainWindow->isVisible());
    }

    // Last: it ends the program.
    void verifiedDownloadIsHandedOverAtQuit()
    {
        // The first download fails its digest; "Upgrade now" then fetches it afresh.
        mService.mxWriteFile(kPackage, "not the package");
        // The reply still names the digest of the genuine package, so the replaced content fails
        // the comparison.
        QPointer<cxUpdateApplication> update = check("newer", true);
        QTRY_VERIFY(update && update->findChild<QAction*>());
        update->findChild<QAction*>()->trigger();
        QTRY_VERIFY(showsKind(newestPopup(), cxStatusPopup::Warning));
        // The right bytes must be back before the action is triggered a second time.
        mService.mxWriteFile(kPackage, mPackage);
        update->findChild<QAction*>()->trigger();
        // Read straight after the trigger, so the pop-up must already have changed from the
        // warning to the waiting state. The same pop-up is then followed to the end.
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(), QString("Downloading update..."));
        QVERIFY(showsKind(popup, cxStatusPopup::Waiting));
        QProgressBar* bar = popup->mxProgressBar();
        QVERIFY(bar);
        QTRY_COMPARE(popup->windowTitle().trimmed(),
                     QString("The application will be restarted for the update to take effect..."));
        QVERIFY(showsKind(popup, cxStatusPopup::Information));
        // The bar counts bytes, and both its maximum and its final value equal the package size.
        QCOMPARE(bar->maximum(), mPackage.size());
        QCOMPARE(bar->value(), mPackage.size());

        // The pop-up closes itself; the quit then starts the installer with the package.
        const QString handedOver = mInstallerDir.filePath("handed-over");
        // The wait is long because the pop-up's closing, the quit and the start of the script all
        // lie within it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(handedOver), 30000);
        const QString package = gApp.mDataDirectory + "/update/" + kPackage;
        QFile record(handedOver);
        QVERIFY(record.open(QIODevice::ReadOnly));
        // Two lines are expected: the update directory as working directory, then the package path
        // as the sole argument.
        QCOMPARE(QString::fromUtf8(record.readAll()),
                 gApp.mDataDirectory + "/update\n" + package + "\n");
        QFile downloaded(package);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QVERIFY(downloaded.readAll() == mPackage);
        QVERIFY(kbTestApp::mxQuit());
    }
};

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(tst_update)
#include "tst_update.moc"
