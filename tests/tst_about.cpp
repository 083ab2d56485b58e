// The About dialog as the Help menu opens it.
#include "dialogs/cxDlgAbout.h"
#include "gui/cxQMainWindow.h"
#include "kbBuildSettings.h"
#include "process/sxAppContext.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Stands in for the desktop's browser: records every address handed to it.
class cxUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> mUrls;
public Q_SLOTS:
    // Must stay a slot named "open": QDesktopServices finds it by that name through the
    // meta-object.
    void open(const QUrl& pxUrl) { mUrls.append(pxUrl); }
};

// Each test function gets a fresh window from init(), while the recorder lives as long as the test
// object and keeps its addresses from one function to the next.
class tst_about : public QObject
{
    Q_OBJECT
    cxQMainWindow* mWindow = nullptr;
    cxUrlRecorder mBrowser;

    // Null when no dialog was made. It relies on trigger() returning while the dialog is still
    // open; a dialog run with exec() would block here.
    cxDlgAbout* openAbout()
    {
        mWindow->findChild<QAction*>("uxAction_Help_About")->trigger();
        return mWindow->findChild<cxDlgAbout*>("cxDlgAbout");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before a window exists, since the texts expected below are built from these three
        // values.
        QCoreApplication::setApplicationVersion("1.5.0");
        gApp.mProductName = "Kitebox";
        gApp.mMakerName = "Orvanto";
        // Both schemes are caught, so the maker's address reaches the recorder whichever of them
        // it uses.
        QDesktopServices::setUrlHandler("http", &mBrowser, "open");
        QDesktopServices::setUrlHandler("https", &mBrowser, "open");
    }
    void init()
    {
        mWindow = new cxQMainWindow;
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    }
    // Takes a dialog left open along as a child of the window, so the next test cannot find an old
    // one.
    void cleanup() { delete mWindow; }

    void opensWindowModalWithTheProgramsTexts()
    {
        cxDlgAbout* about = openAbout();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(about->findChild<QLabel*>("uxAppName")->text(), QString("Kitebox"));
        QCOMPARE(about->findChild<QLabel*>("uxAppVersion")->text(), QString("Version: 1.5.0"));
        const QString copyright = about->findChild<QLabel*>("uxCopyRight")->text();
        QVERIFY2(copyright.contains(">Orvanto</a>"), qPrintable(copyright));
        const QList<QAbstractButton*> buttons =
            about->findChild<QDialogButtonBox*>("uxButtonBox")->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QString("Close"));
        QVERIFY(!(about->windowFlags() & Qt::WindowContextHelpButtonHint));
    }

    void closingRemovesTheDialog_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Close button") << true;
        QTest::newRow("title bar close") << false;
    }
    void closingRemovesTheDialog()
    {
        QFETCH(bool, byButton);
        // Turns null when the dialog is destroyed, which tells a deleted dialog from one that is
        // merely hidden.
        QPointer<cxDlgAbout> about = openAbout();
        QVERIFY(about);
        if (byButton)
            QTest::mouseClick(
                about->findChild<QDialogButtonBox*>("uxButtonBox")->buttons().first(),
                Qt::LeftButton);
        else
            about->close();
        // Retried because the deletion may need a turn of the event loop after the close.
        QTRY_VERIFY(about.isNull());
    }

    void linkAndCommandLinkOpenTheMakersSite()
    {
        cxDlgAbout* about = openAbout();
        mBrowser.mUrls.clear();
        QTest::mouseClick(about->findChild<QCommandLinkButton*>("uxBtn_Website"), Qt::LeftButton);
        // The signal is emitted directly, which spares finding the link's position in the label.
        // Its argument is no address, so the test passes only if the receiver opens the maker's
        // address by itself.
        emit about->findChild<QLabel*>("uxCopyRight")->linkActivated("ignored");
        const QUrl maker(QString::fromUtf8(kbBuildSettings::MakerUrl));
        // One entry from the button and one from the label, in that order.
        QCOMPARE(mBrowser.mUrls, (QList<QUrl>{maker, maker}));
    }
};

QTEST_MAIN(tst_about)
#include "tst_about.moc"
