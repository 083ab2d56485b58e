/*
 * Checks the docked status pop-up: its place in the window, the stack of open pop-ups, and when
 * one is deleted or just hidden. Every test gets a fresh shown main window from init(), and
 * cleanup() deletes it and demands an empty stack. Three things act on a pop-up's lifetime here:
 * the auto-delete mark, closing, and the close timer; adding a progress bar clears the mark. As
 * deletion is deferred, tests hold pop-ups in QPointer and either wait for it to become null or
 * deliver the pending deletions and check that it did not.
 */
#include "dialogs/cxStatusPopup.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QToolTip>
#include <QtTest>

// Counts the timer events a pop-up receives, so a test can wait for the timer itself.
class cxTimerCounter : public QObject
{
public:
    int mCount = 0;
    bool eventFilter(QObject*, QEvent* pxEvent) override
    {
        // The comparison adds 1 for a timer event and 0 for others.
        mCount += pxEvent->type() == QEvent::Timer;
        // False passes the event on; true would swallow the timer event and the pop-up could never
        // act on it.
        return false;
    }
};

class tst_statuspopup : public QObject
{
    Q_OBJECT
    QMainWindow* mWindow = nullptr;

    // Builds an Information pop-up without a second action or a progress bar. The window is its
    // parent, so a pop-up that a test leaves open goes away in cleanup().
    cxStatusPopup* popup(const QString& pxText, bool pxAutoDelete, int pxCloseMs = 0,
                         QAction* pxAction = nullptr)
    {
        return new cxStatusPopup(mWindow, pxText, cxStatusPopup::Information, pxCloseMs,
                                 pxAction, nullptr, false, pxAutoDelete);
    }

private Q_SLOTS:
    void init()
    {
        mWindow = new QMainWindow;
        mWindow->setCentralWidget(new QWidget);
        mWindow->resize(800, 400);
        mWindow->show();
        // Visibility checks depend on the parent: a child does not count as visible while its
        // window is not shown.
        QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    }
    void cleanup()
    {
        delete mWindow;
        // The stack is static and outlives the window. An entry left behind would point to a
        // deleted pop-up and disturb the next test.
        QCOMPARE(cxStatusPopup::mxStack().size(), 0);
    }

    void docksAtTheTopClosableOnly()
    {
        cxStatusPopup* p = popup("Docked", true);
        QVERIFY(p->isVisible());
        QCOMPARE(mWindow->dockWidgetArea(p), Qt::TopDockWidgetArea);
        QCOMPARE(p->features(), QDockWidget::DockWidgetClosable);
        QCOMPARE(p->windowTitle().trimmed(), QString("Docked"));
        QVERIFY2(p->windowTitle().startsWith("     "), qPrintable(p->windowTitle()));
    }

    void newestHidesOlderAndClosingRevealsIt()
    {
        QPointer<cxStatusPopup> first = popup("first", true);
        QPointer<cxStatusPopup> second = popup("second", true);
        QVERIFY(first->isHidden());
        QVERIFY(second->isVisible());
        // The stack runs from oldest to newest, and the hidden one stays in it, which is how
        // closing the newest can bring it back.
        QCOMPARE(cxStatusPopup::mxStack(), (QList<cxStatusPopup*>{first, second}));

        second->close();
        QTRY_VERIFY(second.isNull());
        QVERIFY(first->isVisible());
        QCOMPARE(cxStatusPopup::mxStack(), (QList<cxStatusPopup*>{first}));
    }

    void autoDeleteMark()
    {
        QPointer<cxStatusPopup> kept = popup("kept", false);
        kept->close();
        // Delivers pending deleteLater() calls at once. Without this the next check would pass
        // even for a pop-up already scheduled for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!kept.isNull());
        QVERIFY(kept->isHidden());

        // Once marked, the closing timer removes it although it is hidden.
        kept->mxSetAutoDelete(true);
        kept->mxStartCloseTimer(100);
        QTRY_VERIFY(kept.isNull());
    }

    void timerDeletesOnlyWhenMarked()
    {
        QPointer<cxStatusPopup> older = popup("older", true);
        QPointer<cxStatusPopup> unmarked = popup("unmarked", false, 50);
        cxTimerCounter fired;
        unmarked->installEventFilter(&fired);
        // Two events show that the timer keeps repeating while the mark is missing. That is why
        // setting the mark later is enough, without starting the timer again.
        QTRY_VERIFY(fired.mCount >= 2);
        QVERIFY(!unmarked.isNull());
        unmarked->mxSetAutoDelete(true);
        QTRY_VERIFY(unmarked.isNull());
        // Deletion by the timer does not reveal the older pop-up; only closing does.
        QVERIFY(older->isHidden());
    }

    void progressBarClearsAutoDelete()
    {
        QPointer<cxStatusPopup> p = popup("download", true);
        QCOMPARE(p->mxProgressBar(), static_cast<QProgressBar*>(nullptr));
        // The pop-up was created with the mark set; adding the bar takes it away, so the close()
        // below just hides it.
        p->mxAddProgressBar();
        QProgressBar* bar = p->mxProgressBar();
        QVERIFY(bar);
        QCOMPARE(bar->maximumHeight(), 13);
        // A second call keeps the existing bar, so a pointer to it stays valid.
        p->mxAddProgressBar();
        QCOMPARE(p->mxProgressBar(), bar);
        QCOMPARE(p->findChildren<QProgressBar*>().size(), 1);
        p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p.isNull());

        // The last two arguments ask for a bar and for auto-delete together; the bar wins here
        // too, and the pop-up survives its closing.
        QPointer<cxStatusPopup> withBar = new cxStatusPopup(
            mWindow, "bar", cxStatusPopup::Waiting, 0, nullptr, nullptr, true, true);
        QVERIFY(withBar->mxProgressBar());
        withBar->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!withBar.isNull());
    }

    // The bar shows a download's progress: busy while its size is not known, in KiB past what
    // its int range holds.
    void progressShownOnTheBar_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        // 3 GiB is 3221225472 bytes, above the int limit of 2147483647. In KiB the maximum is
        // 3145728, and half of it done gives 1572864.
        const qint64 large = qint64(3) * 1024 * 1024 * 1024;
        // A range of 0 to 0 makes QProgressBar show its busy state. The -1 is a filler: the value
        // is not compared when the total is negative.
        QTest::newRow("size not known") << qint64(5000) << qint64(-1) << 0 << -1;
        QTest::newRow("bytes") << qint64(150000) << qint64(300000) << 300000 << 150000;
        QTest::newRow("3 GiB, in KiB") << large / 2 << large << int(large / 1024) << int(large / 2048);
    }
    void progressShownOnTheBar()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QPointer<cxStatusPopup> p = popup("download", true);
        p->mxSetProgress(1, 2); // no bar yet: nothing to show it on
        p->mxAddProgressBar();
        p->mxSetProgress(done, total);
        QCOMPARE(p->mxProgressBar()->minimum(), 0);
        QTEST(p->mxProgressBar()->maximum(), "maximum");
        if (total >= 0)
            QTEST(p->mxProgressBar()->value(), "value");
        // The bar cleared the mark, so it has to be set again before close() can lead to deletion.
        p->mxSetAutoDelete(true);
        p->close();
        QTRY_VERIFY(p.isNull());
    }

    // The detail takes the bar's place, keeps the auto-delete mark, shows markup as text and
    // leaves a click on it to the pop-up's menu; an empty one brings the bar back.
    void detailTakesTheBarsPlace()
    {
        // The action has no parent and lives on the stack, while the pop-up merely refers to it;
        // the pop-up is therefore gone before the function ends.
        QAction upgrade("Upgrade now", nullptr);
        QPointer<cxStatusPopup> p = popup("failed", true, 0, &upgrade);
        p->mxSetDetail("Error: <b>not bold</b>");
        QCOMPARE(p->mxDetail(), QString("Error: <b>not bold</b>"));
        auto* label = p->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Added while a detail is shown, the bar must stay hidden until the detail is emptied.
        p->mxAddProgressBar();
        QTRY_VERIFY(label->isVisible());
        QVERIFY(!p->mxProgressBar()->isVisible());
        // The click goes to the label and not to the pop-up, so the menu opens just if the label
        // lets the event through to its parent.
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        // An open menu grabs the input, so it is closed before the test goes on.
        QApplication::activePopupWidget()->close();
        p->mxSetDetail(QString());
        QTRY_VERIFY(p->mxProgressBar()->isVisible());
        QVERIFY(!label->isVisible());

        QPointer<cxStatusPopup> detailOnly = popup("detail only", true);
        detailOnly->mxSetDetail("why");
        detailOnly->close();
        QTRY_VERIFY(detailOnly.isNull()); // a detail does not clear the auto-delete mark
        p->mxSetAutoDelete(true);
        p->close();
        QTRY_VERIFY(p.isNull());
    }

    void clickOpensMenuWithOwnerActionsThenClose()
    {
        QAction upgrade("Upgrade now", nullptr);
        QPointer<cxStatusPopup> p = popup("question", true, 0, &upgrade);
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(p->width() / 2, 5));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // One owner action and Close: the missing second action leaves no entry.
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0), &upgrade);
        QCOMPARE(menu->actions().at(1)->text(), QString("Close"));
        // trigger() runs the action as a click would but leaves the menu open, hence the separate
        // close().
        menu->actions().at(1)->trigger();
        menu->close();
        QTRY_VERIFY(p.isNull());
    }

    void kindChoosesIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("success") << 0 << ":/r/img/ok_12.png";
        QTest::newRow("failure") << 1 << ":/r/img/x_12.png";
        QTest::newRow("information") << 2 << ":/r/img/info_12.png";
        QTest::newRow("warning") << 3 << ":/r/img/excl_12.png";
        QTest::newRow("question") << 4 << ":/r/img/q_12.png";
        QTest::newRow("waiting") << 5 << ":/r/img/hourglass_12.png";
        // A number past the known kinds is accepted and gives an empty url, not the icon of the
        // kind set before.
        QTest::newRow("6: none") << 6 << "";
    }
    void kindChoosesIcon()
    {
        QFETCH(int, kind);
        QFETCH(QString, icon);
        cxStatusPopup* p = popup("kind", true);
        p->mxSetKind(kind);
        QVERIFY2(p->styleSheet().contains("background-image: url(\"" + icon + "\")"),
                 qPrintable(p->styleSheet()));
        // The expected colour is read from the tooltip palette at run time, so the check holds
        // under any desktop theme.
        const QString base = QToolTip::palette().color(QPalette::Window).name();
        QVERIFY(p->styleSheet().contains("background-color:" + base + ";"));
    }
};

QTEST_MAIN(tst_statuspopup)
#include "tst_statuspopup.moc"
