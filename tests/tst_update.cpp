// The update check of the running program against the lab's HTTPS update service.
#include "app/cxThreadsContainer.h"
#include "app/kbGlobals.h"
#include "dialogs/cxStatusPopup.h"
#include "gui/cxQMainWindow.h"
#include "kbHttpFixture.h"
#include "kbTestApp.h"
#include "platform/cxPlatform.h"
#include "update/cxUpdateApplication.h"

#include <QAction>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

namespace {
const QString kPackage = "kitebox_1.6.0_amd64.deb";

QString versionReply(const QString& pxVersion, const QString& pxAddress, const QString& pxSha)
{
    const QChar bel(0x07);
    return QString("k") + bel + pxVersion + bel + pxAddress + bel + "1" + bel + pxSha + "\n";
}

bool showsKind(cxStatusPopup* pxPopup, int pxKind)
{
    return pxPopup->styleSheet().contains("url(\"" + cxStatusPopup::mxIconPath(pxKind) + "\")");
}
}

class tst_update : public QObject
{
    Q_OBJECT
    kbHttpFixture mService;
    QTemporaryDir mInstallerDir;
    QByteArray mPackage;

    // A check as the Help menu or the start-up makes it, against one of the service's replies.
    QPointer<cxUpdateApplication> check(const QString& pxReplyFile, bool pxMessages)
    {
        const QString address = pxReplyFile.startsWith("http") ? pxReplyFile
                                : pxReplyFile.startsWith('/') ? mService.mxUrl(pxReplyFile)
                                                              : mService.mxUrl("/files/" + pxReplyFile);
        cxUpdateApplication::mxSetCheckAddress(address);
        return new cxUpdateApplication(gMainWindow, pxMessages, 0);
    }
    cxStatusPopup* newestPopup()
    {
        return cxStatusPopup::mxStack().isEmpty() ? nullptr : cxStatusPopup::mxStack().last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(mService.mxStart(true), qPrintable(mService.mxError()));
        QVERIFY(mService.mxTrustTestCa());
        for (int i = 0; i < 50000; ++i)
            mPackage.append(char(i * 7), 1).append("pkg");
        mService.mxWriteFile(kPackage, mPackage);
        const QString address = mService.mxUrl("/files/" + kPackage);
        const QString sha = QCryptographicHash::hash(mPackage, QCryptographicHash::Sha256).toHex();
        mService.mxWriteFile("same", versionReply("1.5.0", address, sha).toUtf8());
        mService.mxWriteFile("newer", versionReply("1.6.0", address, sha).toUtf8());
        mService.mxWriteFile("bad-digest", versionReply("1.6.0", address, QString(64, 'a')).toUtf8());
        mService.mxWriteFile("no-digest", versionReply("1.6.0", address, "").toUtf8());
        mService.mxWriteFile("no-address", versionReply("1.6.0", "", sha).toUtf8());

        QFile recorder(mInstallerDir.filePath("installer.sh"));
        QVERIFY(recorder.open(QIODevice::WriteOnly));
        recorder.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$(dirname \"$0\")/handed-over\"\n");
        recorder.close();
        recorder.setPermissions(recorder.permissions() | QFile::ExeOwner);
        cxPlatform::mxSetInstallerProgram(recorder.fileName());

        QVERIFY(kbTestApp::mxStart());
    }
    void cleanup()
    {
        if (!gMainWindow)
            return; // the program has ended
        for (cxStatusPopup* popup : cxStatusPopup::mxStack())
            popup->deleteLater();
        QTRY_VERIFY(cxStatusPopup::mxStack().isEmpty());
        QTRY_VERIFY(!gMainWindow->findChild<cxUpdateApplication*>());
    }

    void startUpSchedulesTheQuietCheck()
    {
        const QList<cxUpdateApplication*> automatic =
            gThreadsContainer.findChildren<cxUpdateApplication*>();
        QCOMPARE(automatic.size(), 1);
        delete automatic.first(); // before its 30 s are up: the tests below make their own
    }

    void sameVersionQuietLeavesNothing()
    {
        QPointer<cxUpdateApplication> update = check("same", false);
        QTRY_VERIFY(update.isNull());
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
        QCOMPARE(mService.mxHits("/files/same"), 1);
        QCOMPARE(mService.mxLastBody("/files/same"),
                 "OS=linux&BIT=" + QByteArray::number(QT_POINTER_SIZE * 8) + "&APP=kitebox");
    }

    void menuCheckSaysWhenUpToDate()
    {
        cxUpdateApplication::mxSetCheckAddress(mService.mxUrl("/files/same"));
        gMainWindow->findChild<QAction*>("uxAction_CheckForUpdate")->trigger();
        QPointer<cxUpdateApplication> update = gMainWindow->findChild<cxUpdateApplication*>();
        QVERIFY(update);
        QTRY_VERIFY(newestPopup());
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(),
                 QString("You are already using the most recent version of Kitebox."));
        QVERIFY(showsKind(popup, cxStatusPopup::Information));
        QCOMPARE(gMainWindow->dockWidgetArea(popup), Qt::TopDockWidgetArea);
        popup->close();
        QTRY_VERIFY(update.isNull());
    }

    void failedCheckQuietShowsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("server error") << "/status/500";
        QTest::newRow("connection refused") << "http://127.0.0.1:1/version";
        QTest::newRow("reply without an address") << "no-address";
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
        QString shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + "|" + box->text();
                box->accept();
            }
        });
        closer.start(50);
        QPointer<cxUpdateApplication> update = check("no-address", true);
        QTRY_VERIFY(update.isNull());
        QVERIFY2(shown.startsWith("Information|Unable to perform version check at this moment, "
                                  "please try again later. Error: "),
                 qPrintable(shown));
        QVERIFY(cxStatusPopup::mxStack().isEmpty());
    }

    void newerVersionOffersUpgrade()
    {
        QPointer<cxUpdateApplication> update = check("newer", false);
        QTRY_VERIFY(newestPopup());
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(),
                 QString("A newer version of Kitebox is available. Click here for more details."));
        QVERIFY(showsKind(popup, cxStatusPopup::Question));
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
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

    void wrongOrMissingDigestHandsNothingOver_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("wrong digest") << "bad-digest";
        QTest::newRow("no digest") << "no-digest";
    }
    void wrongOrMissingDigestHandsNothingOver()
    {
        QFETCH(QString, reply);
        QPointer<cxUpdateApplication> update = check(reply, false);
        QTRY_VERIFY(update && update->findChild<QAction*>());
        update->findChild<QAction*>()->trigger();
        cxStatusPopup* popup = newestPopup();
        QTRY_VERIFY(showsKind(popup, cxStatusPopup::Warning));
        QCOMPARE(popup->windowTitle().trimmed(),
                 QString("Unable to download the update at this moment, please try again later."));
        QVERIFY(!QFile::exists(gDataDirectory + "/update/" + kPackage));
        QVERIFY(gUpdatePackagePath.isEmpty());
        popup->close();
        QTRY_VERIFY(update.isNull());
        QVERIFY(gUpdatePackagePath.isEmpty());
        QVERIFY(gMainWindow->isVisible());
    }

    // Last: it ends the program.
    void verifiedDownloadIsHandedOverAtQuit()
    {
        QPointer<cxUpdateApplication> update = check("newer", true);
        QTRY_VERIFY(update && update->findChild<QAction*>());
        update->findChild<QAction*>()->trigger();
        cxStatusPopup* popup = newestPopup();
        QCOMPARE(popup->windowTitle().trimmed(), QString("Downloading update..."));
        QVERIFY(showsKind(popup, cxStatusPopup::Waiting));
        QProgressBar* bar = popup->mxProgressBar();
        QVERIFY(bar);
        QTRY_COMPARE(popup->windowTitle().trimmed(),
                     QString("The application will be restarted for the update to take effect..."));
        QVERIFY(showsKind(popup, cxStatusPopup::Information));
        QCOMPARE(bar->maximum(), mPackage.size());
        QCOMPARE(bar->value(), mPackage.size());

        // The pop-up closes itself; the quit then starts the installer with the package.
        const QString handedOver = mInstallerDir.filePath("handed-over");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(handedOver), 30000);
        const QString package = gDataDirectory + "/update/" + kPackage;
        QFile record(handedOver);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()),
                 gDataDirectory + "/update\n" + package + "\n");
        QFile downloaded(package);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QVERIFY(downloaded.readAll() == mPackage);
        QVERIFY(kbTestApp::mxQuit());
    }
};

QTEST_MAIN(tst_update)
#include "tst_update.moc"
