// The whole program's main window: both ways out end in the orderly quit, what was typed
// into the tool fields is there again at the next start, and Help > Documentation opens the
// guide beside the program or, without it, the documentation address, and says when it cannot.
#include "desktop/cxDesktop.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbBuildSettings.h"
#include "kbTestApp.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Stands in for the desktop's URL handler.
class kbOpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& pxUrl) { urls << pxUrl; }
};

class tst_mainwindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The installed layout: the program in PREFIX/lib/kitebox, the guide in
    // PREFIX/share/doc/kitebox/guide.
    void guideIsFoundFromTheProgramsDirectory()
    {
        QTemporaryDir tPrefix;
        QVERIFY(QDir(tPrefix.path()).mkpath("lib/kitebox"));
        const QString tProgramDir = tPrefix.filePath("lib/kitebox");
        QCOMPARE(cxQMainWindow::mxInstalledGuide(tProgramDir), QString());
        QVERIFY(QDir(tPrefix.path()).mkpath("share/doc/kitebox/guide"));
        QFile tIndex(tPrefix.filePath("share/doc/kitebox/guide/index.html"));
        QVERIFY(tIndex.open(QIODevice::WriteOnly));
        tIndex.close();
        QCOMPARE(cxQMainWindow::mxInstalledGuide(tProgramDir),
                 QDir::cleanPath(QFileInfo(tIndex).absoluteFilePath()));

        // A build tree: the guide is built into guide/ beside the program.
        QTemporaryDir tBuild;
        QVERIFY(QDir(tBuild.path()).mkpath("guide"));
        QFile tBuilt(tBuild.filePath("guide/index.html"));
        QVERIFY(tBuilt.open(QIODevice::WriteOnly));
        tBuilt.close();
        QCOMPARE(cxQMainWindow::mxInstalledGuide(tBuild.path()),
                 QDir::cleanPath(QFileInfo(tBuilt).absoluteFilePath()));
    }

    // The guide goes to the desktop's file opener; an opener that cannot start or ends in an
    // error is named in a message with the guide's place.
    void theGuideOpensOrTheWindowSaysWhyNot_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("reason");
        QTest::newRow("opened") << "recorder" << QString();
        QTest::newRow("ends in an error") << "/bin/false" << "/bin/false ended with exit code 1";
        QTest::newRow("cannot start") << "/nonexistent/opener" << "/nonexistent/opener could not be started";
    }
    void theGuideOpensOrTheWindowSaysWhyNot()
    {
        QFETCH(QString, opener);
        QFETCH(QString, reason);
        QTemporaryDir tBuild;
        QVERIFY(QDir(tBuild.path()).mkpath("guide"));
        QFile tIndex(tBuild.filePath("guide/index.html"));
        QVERIFY(tIndex.open(QIODevice::WriteOnly));
        tIndex.close();
        const QString tRecord = tBuild.filePath("opened.txt");
        if (opener == "recorder") {
            opener = tBuild.filePath("recorder.sh");
            QFile tScript(opener);
            QVERIFY(tScript.open(QIODevice::WriteOnly));
            tScript.write(QStringLiteral("#!/bin/sh\nprintf %s \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                              .arg(tRecord).toUtf8());
            tScript.close();
            tScript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        cxDesktop::mxSetFileOpener(opener);
        cxQMainWindow tWindow;
        tWindow.mxOpenGuide(tBuild.path());
        const QString tGuide = QDir::cleanPath(QFileInfo(tIndex).absoluteFilePath());
        if (reason.isEmpty()) {
            QTRY_VERIFY(QFile::exists(tRecord));
            QFile tOpened(tRecord);
            QVERIFY(tOpened.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(tOpened.readAll()), tGuide);
        } else {
            QMessageBox* tBox = nullptr;
            QTRY_VERIFY((tBox = tWindow.findChild<QMessageBox*>("uxGuideNotOpened")));
            QVERIFY2(tBox->text().contains(reason), qPrintable(tBox->text()));
            QVERIFY2(tBox->text().contains(tGuide), qPrintable(tBox->text()));
            tBox->close();
        }
        QTRY_COMPARE(cxDesktop::mxFileOpenersRunning(), 0); // and its process object goes
        cxDesktop::mxSetFileOpener(QString());
    }

    // A test program has no guide beside it.
    void documentationWithoutTheGuideOpensTheAddress()
    {
        kbOpenedUrls tOpened;
        for (const char* tScheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(tScheme, &tOpened, "open");
        cxQMainWindow tWindow;
        tWindow.ui->uxAction_Documentation->trigger();
        for (const char* tScheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(tScheme);
        QCOMPARE(tOpened.urls, QList<QUrl>{QUrl(kbBuildSettings::DocumentationUrl)});
    }

    void bothWaysOutQuitInOrderAndKeepTheFields_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("closed") << false;
        QTest::newRow("quit-menu") << true;
    }
    void bothWaysOutQuitInOrderAndKeepTheFields()
    {
        QFETCH(bool, byMenu);
        const QString tHosts = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".example");
        QVERIFY(kbTestApp::mxStart());
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        QCOMPARE(gApp.mMainWindow->windowTitle(), gApp.mProductName);
        QVERIFY(!gApp.mMainWindow->windowIcon().isNull());
        ui->uxTools_WhoisDomain_QLineEdit->setText(tHosts);
        ui->uxTools_Blacklist_CheckMailservers->setChecked(false);
        if (byMenu)
            ui->uxAction_Quit->trigger();
        else
            QVERIFY(gApp.mMainWindow->close());
        QVERIFY(!gApp.mQuit->mxIsQuitting()); // the quit runs on the next turn of the event loop
        QTRY_VERIFY(gApp.mQuit->mxIsQuitting());
        QVERIFY(kbTestApp::mxQuit());

        QVERIFY(kbTestApp::mxStart());
        QCOMPARE(gApp.mMainWindow->ui->uxTools_WhoisDomain_QLineEdit->text(), tHosts);
        QVERIFY(!gApp.mMainWindow->ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QVERIFY(kbTestApp::mxQuit());
    }

    // A tab's widgets are made when it is first shown, with the values remembered for it; a
    // tab never shown keeps its remembered values through a run, and through Clear Form
    // History, which empties its host field as it does a shown one's.
    void aTabIsMadeWhenFirstShownAndKeepsItsValues()
    {
        QVERIFY(kbTestApp::mxStart());
        Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
        ui->uxTools_WhoisDomain_QLineEdit->setText(QStringLiteral("never-shown.example"));
        ui->uxTools_Blacklist_CheckMailservers->setChecked(false);
        ui->uxTools_PortScan_Timeout->setValue(1234);
        ui->uxTools_MailCheck_QLineEdit->setText(QStringLiteral("mail.example"));
        QVERIFY(kbTestApp::mxQuit());

        QVERIFY(kbTestApp::mxStart({}, false));
        ui = gApp.mMainWindow->ui;
        QCOMPARE(ui->uxTools_TabWidget->currentWidget(), ui->uxTools_Ping_Tab);
        QVERIFY(gApp.mMainWindow->findChild<QLineEdit*>("uxTools_Ping_QLineEdit"));
        for (int tIndex = 1; tIndex < ui->uxTools_TabWidget->count(); ++tIndex) {
            const QWidget* tPage = ui->uxTools_TabWidget->widget(tIndex);
            QVERIFY2(tPage->children().isEmpty(), qPrintable(tPage->objectName()));
        }
        QVERIFY(!gApp.mMainWindow->findChild<QLineEdit*>("uxTools_WhoisDomain_QLineEdit"));
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_Blacklist_Tab);
        QVERIFY(gApp.mMainWindow->findChild<QCheckBox*>("uxTools_Blacklist_CheckMailservers"));
        QVERIFY(!ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QVERIFY(ui->uxTools_Blacklist_SubmitBtn->isVisible());
        QVERIFY(kbTestApp::mxQuit());

        QVERIFY(kbTestApp::mxStart({}, false));
        ui = gApp.mMainWindow->ui;
        ui->uxTools_TabWidget->setCurrentWidget(ui->uxTools_WhoisDomain_Tab);
        QCOMPARE(ui->uxTools_WhoisDomain_QLineEdit->text(), QStringLiteral("never-shown.example"));
        ui->uxAction_Clear_Tools_Form_History->trigger();
        QMessageBox* tQuestion = nullptr;
        QTRY_VERIFY((tQuestion = gApp.mMainWindow->findChild<QMessageBox*>("uxClearFormHistoryQuestion")));
        tQuestion->button(QMessageBox::Yes)->click();
        QTRY_VERIFY(!gApp.mMainWindow->findChild<QMessageBox*>("uxClearFormHistoryQuestion"));
        QVERIFY(ui->uxTools_MailCheck_QLineEdit->text().isEmpty());
        QVERIFY(kbTestApp::mxQuit());

        QVERIFY(kbTestApp::mxStart());
        ui = gApp.mMainWindow->ui;
        QVERIFY(ui->uxTools_WhoisDomain_QLineEdit->text().isEmpty());
        QVERIFY(ui->uxTools_MailCheck_QLineEdit->text().isEmpty());
        QVERIFY(!ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QCOMPARE(ui->uxTools_PortScan_Timeout->value(), 1234);
        QVERIFY(kbTestApp::mxQuit());
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
