// The whole program's main window: both ways out end in the orderly quit, and what was typed
// into the tool fields is there again at the next start.
#include "app/cxQuit.h"
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "kbTestApp.h"
#include "ui_cxQMainWindow.h"

#include <QTest>

class tst_mainwindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        Ui::cxQMainWindow* ui = gMainWindow->ui;
        QCOMPARE(gMainWindow->windowTitle(), gProductName);
        QVERIFY(!gMainWindow->windowIcon().isNull());
        ui->uxTools_WhoisDomain_QLineEdit->setText(tHosts);
        ui->uxTools_Blacklist_CheckMailservers->setChecked(false);
        if (byMenu)
            ui->uxAction_Quit->trigger();
        else
            QVERIFY(gMainWindow->close());
        QVERIFY(!gQuit.mxIsQuitting()); // the quit runs on the next turn of the event loop
        QTRY_VERIFY(gQuit.mxIsQuitting());
        QVERIFY(kbTestApp::mxQuit());

        QVERIFY(kbTestApp::mxStart());
        QCOMPARE(gMainWindow->ui->uxTools_WhoisDomain_QLineEdit->text(), tHosts);
        QVERIFY(!gMainWindow->ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QVERIFY(kbTestApp::mxQuit());
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
