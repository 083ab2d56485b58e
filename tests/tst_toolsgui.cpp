// The main window's tool tabs and the machinery all tools share, driven through the real
// window and controller by the widgets' object names.
#include "dialogs/cxDlgListEditor.h"
#include "gui/cxDnsLookupTab.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxHostList.h"
#include "gui/cxIconSet.h"
#include "gui/cxPingTab.h"
#include "gui/cxPingTranscript.h"
#include "gui/cxPortScanTab.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolsGui.h"
#include "kbFileSizeLimit.h"
#include "kbMessageBoxCatcher.h"
#include "kbModalDriver.h"
#include "process/sxAppContext.h"

#include <cmath>

#include <QAbstractItemView>
#include <QTabBar>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <functional>
#include <memory>

namespace {
// Retries pxStep on fresh zero-delay timers until it reports done; bounded, so a missing
// dialog ends as a test failure instead of a hang.
void whenReady(std::function<bool()> pxStep, int pxAttemptsLeft = 300)
{
    // The timer also fires inside the nested event loop of a menu or dialog, which is how a step
    // can act while the code that opened it is still blocked. Tries are 10 ms apart, so the
    // default of 300 gives up after about three seconds. Steps capture locals by reference and
    // must be done before the caller's frame ends.
    QTimer::singleShot(10, [pxStep, pxAttemptsLeft] {
        // The step runs before the counter is looked at, so a count of 0 still gets one last try:
        // 300 means 301 tries in all.
        if (!pxStep() && pxAttemptsLeft > 0)
            whenReady(pxStep, pxAttemptsLeft - 1);
    });
}

// Compares the whole text, letter case included, and takes the first match. A missing entry gives
// nullptr, which tests use to prove that an entry is not offered.
QAction* findAction(QMenu* pxMenu, const QString& pxText)
{
    for (QAction* tAction : pxMenu->actions())
        if (tAction->text() == pxText)
            return tAction;
    return nullptr;
}

// Keeps the menu's order. A separator is an action too and would appear as an empty string, so
// comparing with a full list also proves that there are none.
QStringList actionTexts(QMenu* pxMenu)
{
    QStringList tTexts;
    for (QAction* tAction : pxMenu->actions())
        tTexts.append(tAction->text());
    return tTexts;
}

// The cast gives null for any other kind of model, so the callers rely on the tree showing its
// QStandardItemModel directly, without a proxy between: row numbers in the view and in the model
// are then the same, also after sorting.
QStandardItemModel* modelOf(QTreeView* pxTree)
{
    return qobject_cast<QStandardItemModel*>(pxTree->model());
}
}

// Each test function, and each data row of one, gets a fresh window: init() removes the stored
// settings and starts, cleanup() stops. Tests about stored settings stop and start the window
// again themselves, calling mxShutdown on the controller first when the form has to be written.
class tst_toolsgui : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests and removed with the test object. Only conf.dat is deleted between
    // tests, so other files written here need names of their own.
    QTemporaryDir mDataDir;
    // The one pointer that mxStop deletes. The controller gets the window as its parent and ui is
    // taken from the window, so all three are valid between mxStart and mxStop only, and widgets
    // fetched before a restart must not be used after it.
    cxQMainWindow* mWindow = nullptr;
    cxToolsGui* mTools = nullptr;
    Ui::cxQMainWindow* ui = nullptr;

    // Reads conf.dat as it is at this moment, so a test that prepares the file does so before
    // calling this. A failing QVERIFY in here leaves this helper only, not the test that called
    // it.
    void mxStart()
    {
        mWindow = new cxQMainWindow();
        mTools = new cxToolsGui(mWindow);
        mTools->mxWireWindow();
        mTools->mxMakeEveryTab(); // the tests reach every tab's widgets
        ui = mWindow->ui;
        mWindow->show();
        // Focus, popup and geometry checks need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    }
    void mxStop()
    {
        // Deleting a null pointer does nothing, so a test may stop the window itself and cleanup()
        // can still call this again. Tests that read the stored form back call mxShutdown before
        // this.
        delete mWindow;
        mWindow = nullptr;
        mTools = nullptr;
        ui = nullptr;
    }
    // Must name the file the controller uses under gApp.mDataDirectory, which initTestCase points
    // at the same directory.
    QString mxConfPath() const { return mDataDir.filePath(QStringLiteral("conf.dat")); }
    // "h0.test,h1.test,...": pxCount hosts.
    static QString mxHostList(int pxCount)
    {
        // The length matters to the limit tests. Names have 7 characters up to h9, 8 up to h99, 9
        // up to h999 and 10 up to h9999, with one comma between two hosts: 10 000 hosts make 98
        // 890 + 9 999 = 108 889 characters.
        QStringList tHosts;
        for (int tIndex = 0; tIndex < pxCount; ++tIndex)
            tHosts << QStringLiteral("h%1.test").arg(tIndex);
        return tHosts.join(',');
    }

    // Opens pxWidget's context menu as a right click would and hands the open menu to pxInspect.
    void mxWithContextMenu(QWidget* pxWidget, std::function<void(QMenu*)> pxInspect)
    {
        // Set by the step while the signal below is still being handled. It is checked right after
        // the emit, so the handler has to run the menu in an event loop of its own; a menu that
        // merely popped up and returned would fail the check.
        bool tSeen = false;
        whenReady([&] {
            auto* tMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!tMenu)
                return false;
            tSeen = true;
            // Closed before it is inspected, because pxInspect may trigger an action that opens a
            // modal dialog, which should not have to compete with an open popup. The menu object
            // can still be used: the handler that opened it has not returned yet.
            tMenu->close();
            pxInspect(tMenu);
            return true;
        });
        // The signal is emitted directly, so no mouse event is involved and the position only has
        // to lie inside the widget.
        emit pxWidget->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(tSeen);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(mDataDir.isValid());
        // Set once before the first window exists, since init() starts one right after this and
        // the controller reads its settings from here.
        gApp.mDataDirectory = mDataDir.path();
        gApp.mProductName = QStringLiteral("Kitebox");
    }
    void init()
    {
        // Removed before the start, not after the test, so that a test which failed halfway cannot
        // hand its settings to the next one.
        QFile::remove(mxConfPath());
        mxStart();
    }
    void cleanup() { mxStop(); }

    // "Look up AS numbers": on for Traceroute+, off for Ping the first time, then as left; the
    // origin service's zones in conf.dat stay as the user wrote them.
    void lookUpAsBoxesStartAsDefaultsAndAsLeft()
    {
        // init() has already started a window on an empty directory; it goes first, so that the
        // file is written while nobody else uses it.
        mxStop();
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // value to disk before mxStart reads the file.
        QSettings(mxConfPath(), QSettings::IniFormat).setValue("AsLookup/OriginZone", "origin.example.");
        mxStart();
        // Looks the box up in the window that exists at the time of the call, so the same helper
        // serves before and after the restart; tTrace and tPing point into the first window only.
        const auto box = [this](const char* pxName) {
            return mWindow->findChild<QCheckBox*>(QLatin1String(pxName));
        };
        QCheckBox* tTrace = box("uxTools_Trace_LookupAs_QCheckBox");
        QCheckBox* tPing = box("uxTools_Ping_LookupAs_QCheckBox");
        QVERIFY(tTrace && tPing);
        QVERIFY(tTrace->isChecked());
        QVERIFY(!tPing->isChecked());
        // Both boxes are set to the opposite of their defaults; a value that was not stored would
        // come back as the default and show.
        tTrace->setChecked(false);
        tPing->setChecked(true);
        mTools->mxShutdown();
        mxStop();
        QSettings tStored(mxConfPath(), QSettings::IniFormat);
        // An INI file holds text, so the flags are compared as the words false and true.
        QCOMPARE(tStored.value("FormHistory/Traceroute_LookupAs").toString(), QString("false"));
        QCOMPARE(tStored.value("FormHistory/Ping_LookupAs").toString(), QString("true"));
        // The zone lives in another group than the form history, so this shows that saving the
        // form does not drop groups it does not own.
        QCOMPARE(tStored.value("AsLookup/OriginZone").toString(), QString("origin.example."));
        mxStart();
        QVERIFY(!box("uxTools_Trace_LookupAs_QCheckBox")->isChecked());
        QVERIFY(box("uxTools_Ping_LookupAs_QCheckBox")->isChecked());
    }

    void iconsResolveUnderBothResourceSpellings_data()
    {
        // The short spelling without the slash is the one the tools' HTML uses in its img tags,
        // the rooted one is the usual resource path. Both have to load the picture.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("ok 12 short") << ":r/img/ok_12.png" << 12;
        QTest::newRow("ok 12 rooted") << ":/r/img/ok_12.png" << 12;
        QTest::newRow("info 12 short") << ":r/img/info_12.png" << 12;
        QTest::newRow("hourglass 16") << ":/r/img/hourglass_16.png" << 16;
        QTest::newRow("excl 14") << ":/r/img/excl_14.png" << 14;
        QTest::newRow("ge_arrow 12") << ":r/img/ge_arrow_12.png" << 12;
        QTest::newRow("appicon 272") << ":/r/img/appicon_272.png" << 272;
    }
    void iconsResolveUnderBothResourceSpellings()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        // A missing resource and a picture format that cannot be read both end as a null image, so
        // the one check below covers the two.
        const QImage tImage(path);
        QVERIFY2(!tImage.isNull(), qPrintable(path));
        QCOMPARE(tImage.size(), QSize(size, size));
        QVERIFY(!cxIconSet::mxIcons().hourglass.isNull());
        // Three sizes must be registered in the one icon; with fewer, Qt would have to scale one
        // of the others.
        QCOMPARE(cxIconSet::mxIcons().x.availableSizes().size(), 3);
    }

    // The window fits a small screen (its pages scroll), every tab's title shows at 1366 pixels,
    // and the tabs' text stands out from their colour as WCAG AA asks (4.5:1).
    void windowFitsCommonScreens()
    {
        QVERIFY2(mWindow->minimumSizeHint().width() <= 800 && mWindow->minimumSizeHint().height() <= 600,
                 qPrintable(QStringLiteral("%1x%2").arg(mWindow->minimumSizeHint().width()).arg(mWindow->minimumSizeHint().height())));
        const QSize tBefore = mWindow->size();
        mWindow->resize(1366, 800);
        // A resize only posts the new layout. Delivering the request now makes the tab rectangles
        // below belong to the width of 1366 and not to the earlier one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QTabBar* tBar = ui->uxTools_TabWidget->tabBar();
        // right() is the last pixel inside the rectangle, so a tab that fits ends below the bar's
        // width: in a bar 1000 wide the last tab may end at 999.
        for (int tTab = 0; tTab < tBar->count(); ++tTab)
            QVERIFY2(tBar->tabRect(tTab).right() < tBar->width(), qPrintable(tBar->tabText(tTab)));
        mWindow->resize(tBefore);

        // Relative luminance: each channel is made linear, then weighted by how bright the eye
        // sees it. White gives 1 and black 0. Against white text, a ratio of 4.5 means 1.05 / (L +
        // 0.05) >= 4.5, so a background may have a luminance of at most about 0.183.
        const auto tLuminance = [](const QColor& pxColour) {
            const auto tLinear = [](qreal pxValue) {
                return pxValue <= 0.03928 ? pxValue / 12.92 : std::pow((pxValue + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * tLinear(pxColour.redF()) + 0.7152 * tLinear(pxColour.greenF())
                   + 0.0722 * tLinear(pxColour.blueF());
        };
        const QString tSheet = mWindow->styleSheet();
        // Matches the plain tab rule and the one for a tab that is hovered but not selected; a
        // selector with another state after "tab" does not match, as a blank and a brace must
        // follow. Group 2 is the rule's body up to its closing brace.
        const QRegularExpression tRule(QStringLiteral("QTabBar::tab(:hover:!selected)? \\{([^}]*)\\}"));
        int tRules = 0;
        for (auto tMatch = tRule.globalMatch(tSheet); tMatch.hasNext(); ++tRules) {
            const QString tBody = tMatch.next().captured(2);
            // Expects the colour as a # value right after "background: ". Without one, the
            // captured text is empty, the colour is invalid and the next check fails with the
            // rule's body as its message.
            const QColor tBackground(QRegularExpression(QStringLiteral("background: (#\\w+)")).match(tBody).captured(1));
            QVERIFY2(tBackground.isValid(), qPrintable(tBody));
            const qreal tWhite = tLuminance(Qt::white);
            const qreal tRatio = (tWhite + 0.05) / (tLuminance(tBackground) + 0.05);
            QVERIFY2(tRatio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(tBackground.name()).arg(tRatio)));
        }
        // Without this count, a style sheet in which the pattern finds nothing would pass with no
        // colour checked.
        QCOMPARE(tRules, 2); // the tab and the tab under the pointer
    }

    void wiringPreparesEveryTab()
    {
        QCOMPARE(ui->uxTools_TabWidget->count(), 9);
        QCOMPARE(ui->uxTools_TabWidget->currentIndex(), 0);
        QVERIFY(ui->uxTools_TabWidget_Snmp->isHidden());
        QVERIFY(ui->uxInfo_PartOfKeelwatch_Btn->isHidden());
        QCOMPARE(ui->uxTools_Ping_SubmitBtn->objectName(), QStringLiteral("Ping"));
        QCOMPARE(ui->uxTools_Blacklist_SaveReportBtn->text(), QStringLiteral("Save As Report"));
        QCOMPARE(modelOf(ui->uxTools_Trace_QTreeView)->columnCount(), 13);
        QCOMPARE(ui->uxTools_DnsLookup_RecordsCombo->count(), 17); // All, the eight of old, eight more
        // The number kept with an entry tells the record type, not its place in the list: place 3
        // holds 4. It is the program's own numbering, as DNS itself gives CNAME the type 5.
        QCOMPARE(ui->uxTools_DnsLookup_RecordsCombo->itemData(3).toUInt(), 4u); // CNAME; 3 is skipped
        // Layout requests are delivered before both measurements, so the two rectangles compare
        // settled layouts and a tab widget that moved when the button appeared would be caught.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect tTabs = ui->uxTools_TabWidget->geometry();
        ui->uxTools_WhoisIp_SubmitBtn->click();
        QVERIFY(ui->uxInfo_PartOfKeelwatch_Btn->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(ui->uxTools_TabWidget->geometry(), tTabs); // the info button's place was kept
    }

    // The rows fall into two kinds. Text on one line only has its blanks turned into commas and
    // stray characters removed, while text with line breaks is searched for entries that look like
    // hosts.
    void hostFieldRewritesWhitespaceAndDropsStrayCharacters_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "" << "a.example b.example" << "a.example,b.example";
        QTest::newRow("blank run") << "" << "a.example \t  b.example" << "a.example,b.example";
        QTest::newRow("blank beside a comma") << "" << "a.example , b.example,,c.example"
                                              << "a.example,b.example,c.example";
        QTest::newRow("line feed") << "" << "a.example\nb.example" << "a.example,b.example";
        QTest::newRow("crlf lines") << "" << "a.example\r\n\r\nb.example" << "a.example,b.example";
        // On one line even a word without a dot stays, so the remaining letters join to abcdefghi.
        QTest::newRow("stray characters") << "" << "a#b+c*de!f?g&h=i" << "abcdefghi";
        QTest::newRow("blocks and ranges kept") << "" << "192.0.2.0/24 10.0.0.1-254"
                                                << "192.0.2.0/24,10.0.0.1-254";
        QTest::newRow("pasted lines keep blocks whole") << "" << "hosts:\n2001:db8::/120\n10.0.0.1-10.0.1.20"
                                                        << "2001:db8::/120,10.0.0.1-10.0.1.20";
        QTest::newRow("address kept") << "" << "203.0.113.15" << "203.0.113.15";
        QTest::newRow("mail text") << "" << "Hi team,\nhosts: a.example, user@b.example\nThanks"
                                   << "a.example,b.example";
        // What the field already held is not filtered again: localhost has no dot and stays. In
        // the pasted part "see" goes, and the link shrinks to its host name.
        QTest::newRow("lines after an entry") << "localhost," << "see\nhttps://c.example/index.html"
                                              << "localhost,c.example";
    }
    void hostFieldRewritesWhitespaceAndDropsStrayCharacters()
    {
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        for (QLineEdit* tField : {ui->uxTools_Ping_QLineEdit, ui->uxTools_Blacklist_QLineEdit}) {
            // The earlier text is set first and the cursor placed behind it without a selection,
            // so that insert() adds to the text and replaces nothing.
            tField->setText(before);
            tField->end(false);
            tField->insert(input); // what a paste does
            QCOMPARE(tField->text(), expected);
        }
        ui->uxTools_DnsLookup_QLineEdit->clear();
        // Typed key by key, the rewriting has to work on single characters as well: the blank
        // becomes a comma at once and the # never appears.
        QTest::keyClicks(ui->uxTools_DnsLookup_QLineEdit, QStringLiteral("x.example y.example#"));
        QCOMPARE(ui->uxTools_DnsLookup_QLineEdit->text(), QStringLiteral("x.example,y.example"));
        ui->uxTools_Trace_HostQLineEdit->setText(QString());
        QTest::keyClicks(ui->uxTools_Trace_HostQLineEdit, QStringLiteral("a b"));
        QCOMPARE(ui->uxTools_Trace_HostQLineEdit->text(), QStringLiteral("a b")); // single host, unvalidated
    }

    void focusingAHostFieldSelectsItsText()
    {
        ui->uxTools_WhoisIp_QLineEdit->setText(QStringLiteral("203.0.113.15,203.0.113.24"));
        // Starts without a selection, so that what is found below can only come from the field
        // gaining focus. The check is retried, because the focus change may be handled later than
        // this call.
        ui->uxTools_WhoisIp_QLineEdit->deselect();
        ui->uxTools_WhoisIp_QLineEdit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(ui->uxTools_WhoisIp_QLineEdit->selectedText(),
                     QStringLiteral("203.0.113.15,203.0.113.24"));
    }

    void startedHostsAreOfferedInEveryHostField()
    {
        // Another spelling is another entry; the same spelling is kept once, within one run
        // and across runs.
        mTools->mxAddToHistory({QStringLiteral("Mail.example"), QStringLiteral("mail.example"),
                                QStringLiteral("Mail.example")});
        // A second call stands for a second run. Together the two calls name three hosts in the
        // first and one in the second, of which two spellings remain.
        mTools->mxAddToHistory({QStringLiteral("Mail.example")});
        QLineEdit* tField = ui->uxTools_WhoisDomain_QLineEdit;
        tField->clear();
        tField->setFocus();
        QTRY_VERIFY(tField->hasFocus());
        // Upper-case letters that neither entry starts with exactly: both are offered only if the
        // completer ignores letter case while the history keeps the spellings apart.
        QTest::keyClicks(tField, QStringLiteral("MA"));
        QCompleter* tCompleter = tField->completer();
        QVERIFY(tCompleter);
        QTRY_VERIFY(tCompleter->popup()->isVisible());
        QCOMPARE(tCompleter->completionCount(), 2);
        // A completer that fills in the rest of the word would leave that rest selected, and the
        // next key would replace it.
        QCOMPARE(tField->selectedText(), QString()); // typing goes on where it stopped
    }

    void readingAHostListBuildsOneRowPerDistinctHost_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("hosts");
        QTest::newRow("commas only") << ", ,,," << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("duplicate") << "a.example,b.example,a.example"
                                   << QStringList{"a.example", "b.example"};
        // A part made of blanks counts as empty, and blanks around a host do not belong to it.
        QTest::newRow("empty parts and blanks") << ",a.example, ,b.example ,"
                                                << QStringList{"a.example", "b.example"};
        QTest::newRow("letter case differs") << "A.example,a.example"
                                             << QStringList{"A.example", "a.example"};
    }
    void readingAHostListBuildsOneRowPerDistinctHost()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, hosts);
        // A tip left over from an earlier row must not be taken for the one this row waits for.
        QToolTip::hideText();
        ui->uxTools_DnsLookup_QLineEdit->setText(field);
        // Put there so that the rows built below have something to clear; an empty pane would
        // prove nothing.
        ui->uxTools_DnsLookup_QTextEdit->setPlainText(QStringLiteral("old detail"));
        const QStringList tHosts =
            mTools->mxTabOfHostField(ui->uxTools_DnsLookup_QLineEdit)->mxReadHostList();
        QCOMPARE(tHosts, hosts);
        // With no host there are no rows to build: the tip is the whole answer, and the test ends
        // here.
        if (hosts.isEmpty()) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("Please enter at least one target host."));
            return;
        }
        cxToolTab::mxBuildHostRows(ui->uxTools_DnsLookup_QTreeView, ui->uxTools_DnsLookup_QTextEdit,
                                tHosts, 2);
        QStandardItemModel* tModel = modelOf(ui->uxTools_DnsLookup_QTreeView);
        QCOMPARE(tModel->rowCount(), hosts.size());
        QCOMPARE(tModel->columnCount(), 2);
        QVERIFY(ui->uxTools_DnsLookup_QTextEdit->toPlainText().isEmpty());
        for (int tRow = 0; tRow < hosts.size(); ++tRow) {
            // The host is kept twice, as visible text and under eRole_Host, so code that needs the
            // host does not depend on what the cell shows.
            QCOMPARE(tModel->item(tRow, 0)->text(), hosts.at(tRow));
            QCOMPARE(tModel->item(tRow, 0)->data(cxToolTab::eRole_Host).toString(), hosts.at(tRow));
            QVERIFY(!tModel->item(tRow, 0)->icon().isNull()); // in progress
        }
    }

    void aResultFindsItsRowByIdNotByItsText()
    {
        // A lookup of an earlier run reports for a host that the new run asks again: its row has
        // gone, and the new row waits for its own lookup.
        auto* tTab = mTools->mxTab<cxDnsLookupTab>();
        QStandardItemModel* tModel = modelOf(ui->uxTools_DnsLookup_QTreeView);
        // Only the number is kept. The second build below replaces the rows, and an item pointer
        // from the first must not be used after that.
        const quint32 tOld =
            tTab->mxBuildRows({"a.example"}, 2).value(0)->data(cxToolTab::eRole_Id).toUInt();
        QStandardItem* tNew = tTab->mxBuildRows({"a.example"}, 2).value(0);
        const quint32 tNewId = tNew->data(cxToolTab::eRole_Id).toUInt();
        QVERIFY2(tNewId != tOld, qPrintable(QString::number(tNewId)));
        // Same host text but the old id: a search by text would find the new row and fill it with
        // the old answer.
        tTab->mxDnsLookup_ResultsToGui(tOld, "a.example", "old", "old page");
        QCOMPARE(tModel->item(0, 1)->text(), QString());
        // The icon marks a row in progress; it must survive the late report and go with the report
        // that has the row's own id.
        QVERIFY(!tNew->icon().isNull());
        tTab->mxDnsLookup_ResultsToGui(tNewId, "a.example", "new", "new page");
        QCOMPARE(tModel->item(0, 1)->text(), QString("new"));
        QVERIFY(tNew->icon().isNull());
        QVERIFY(tNew->data(cxToolTab::eRole_DetailHead).toString().endsWith("new page"));
    }

    void markFinalReturnsTheTabToIdleOnceAllHaveFinished_data()
    {
        QTest::addColumn<int>("tool"); // 0 Ping, 1 Blacklist
        QTest::addColumn<bool>("force");
        QTest::newRow("ping, all finish") << 0 << false;
        QTest::newRow("ping, cancelled") << 0 << true;
        QTest::newRow("blacklist, all finish") << 1 << false;
    }
    // Starts a run of two through the tab's job without any engine, then reports finishes by hand.
    // Forced, one call ends the run; otherwise the tab stays busy until the second finish is
    // counted.
    void markFinalReturnsTheTabToIdleOnceAllHaveFinished()
    {
        QFETCH(int, tool);
        QFETCH(bool, force);
        QLineEdit* tField = tool == 0 ? ui->uxTools_Ping_QLineEdit : ui->uxTools_Blacklist_QLineEdit;
        QTreeView* tTree = tool == 0 ? ui->uxTools_Ping_QTreeView : ui->uxTools_Blacklist_QTreeView;
        QPushButton* tSubmit = tool == 0 ? ui->uxTools_Ping_SubmitBtn : ui->uxTools_Blacklist_SubmitBtn;
        // Read before the start, since the button says Cancel while a run lasts and must get this
        // text back.
        const QString tIdleCaption = tSubmit->text();
        const QList<QStandardItem*> tRows =
            cxToolTab::mxBuildHostRows(tTree, nullptr, {"a.example", "b.example"}, 4);
        cxToolTab* tTab = mTools->mxTabOfHostField(tField);
        tTab->mxJob()->mxStart(2);
        QCOMPARE(tSubmit->text(), QStringLiteral("Cancel"));
        QVERIFY(!tField->isEnabled());
        // The mail server box belongs to the Blacklist tab, so a Ping run leaves it enabled and a
        // Blacklist run disables it.
        QCOMPARE(ui->uxTools_Blacklist_CheckMailservers->isEnabled(), tool == 0);

        tTab->mxMarkFinal(force, tRows.at(0)->index());
        // Both cases count one finish here. What force changes is that the run ends at 1 of 2; the
        // second row keeps its icon, because only the row passed in is marked.
        QCOMPARE(tTab->mxJob()->mxFinished(), 1);
        QVERIFY(tRows.at(0)->icon().isNull());
        QVERIFY(!tRows.at(1)->icon().isNull());
        if (!force) {
            QCOMPARE(tSubmit->text(), QStringLiteral("Cancel"));
            QVERIFY(!tField->isEnabled());
            // An invalid index names no row but still counts as a finish: 2 of 2, and the tab
            // returns to idle.
            tTab->mxMarkFinal(false, QModelIndex());
        }
        QCOMPARE(tSubmit->text(), tIdleCaption);
        QVERIFY(tField->isEnabled());
        QVERIFY(ui->uxTools_Blacklist_CheckMailservers->isEnabled());
    }

    void selectingAnyCellShowsTheRowDetail()
    {
        const QList<QStandardItem*> tRows = cxToolTab::mxBuildHostRows(
            ui->uxTools_ReverseDns_QTreeView, ui->uxTools_ReverseDns_QTextEdit,
            {"203.0.113.15", "203.0.113.24"}, 3);
        // The detail is stored in two parts, head and tail, on the item of the row. The pane has
        // to show both together.
        tRows.at(1)->setData(cxToolTab::mxDetailHead("Second", "head text"), cxToolTab::eRole_DetailHead);
        tRows.at(1)->setData(QStringLiteral("<p>tail text</p>"), cxToolTab::eRole_DetailTail);
        QTreeView* tTree = ui->uxTools_ReverseDns_QTreeView;
        // Choosing the third cell moves the current index to the first of the same row, so code
        // that asks the current index for the row's data finds it whichever cell was clicked.
        tTree->setCurrentIndex(tTree->model()->index(1, 2));
        QCOMPARE(tTree->currentIndex(), tTree->model()->index(1, 0));
        const QString tShown = ui->uxTools_ReverseDns_QTextEdit->toPlainText();
        QVERIFY2(tShown.contains("Second") && tShown.contains("head text") && tShown.contains("tail text"),
                 qPrintable(tShown));
    }

    // An empty tree offers the same entries as one row, but disabled. With two rows the single run
    // entry splits into one for the selected row and one for all.
    void runMenusAreOfferedAsTheRowsAllow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << 0 << QStringList{"Save As Report", "Run in Tool", "Open in Web Browser"} << false;
        QTest::newRow("one row") << 1 << QStringList{"Save As Report", "Run in Tool", "Open in Web Browser"} << true;
        QTest::newRow("two rows") << 2
            << QStringList{"Save As Report", "Run Selected in Tool", "Run All in Tool", "Open in Web Browser"} << true;
    }
    void runMenusAreOfferedAsTheRowsAllow()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, entries);
        QFETCH(bool, enabled);
        // Takes as many hosts as the row asks for; 0 gives an empty list and so an empty tree.
        const QStringList tHosts = QStringList{"a.example", "b.example"}.mid(0, rows);
        cxToolTab::mxBuildHostRows(ui->uxTools_Ping_QTreeView, ui->uxTools_Ping_QTextEdit, tHosts, 4);
        mxWithContextMenu(ui->uxTools_Ping_QTreeView, [&](QMenu* pxMenu) {
            QCOMPARE(actionTexts(pxMenu), entries);
            for (QAction* tAction : pxMenu->actions())
                QVERIFY2(tAction->isEnabled() == enabled, qPrintable(tAction->text()));
            const QStringList tTools{"Ping", "Traceroute", "DNS Lookup", "Reverse DNS", "Ip Whois",
                                     "Domain Whois", "Port Scan", "Blacklist Lookup", "Mail Check"};
            // Place 1 is a run entry in both layouts, "Run in Tool" or "Run Selected in Tool", so
            // the same index reaches the list of tools.
            QCOMPARE(actionTexts(pxMenu->actions().at(1)->menu()), tTools);
        });
    }

    void runAllInToolHandsEveryHostToTheTarget()
    {
        QTreeView* tTree = ui->uxTools_Ping_QTreeView;
        cxToolTab::mxBuildHostRows(tTree, ui->uxTools_Ping_QTextEdit, {"a.example", "b.example", "c.example"}, 4);
        // One row is chosen although "Run All" comes first: the choice must not narrow that run,
        // and the second menu then hands over just this host.
        tTree->setCurrentIndex(tTree->model()->index(1, 0));
        // A row from before, so that the check on the row count below can tell a started trace
        // from a tree that was left alone.
        cxToolTab::mxBuildHostRows(ui->uxTools_Trace_QTreeView, nullptr, {"old"}, 11);
        mxWithContextMenu(tTree, [&](QMenu* pxMenu) {
            findAction(findAction(pxMenu, "Run All in Tool")->menu(), "Traceroute")->trigger();
        });
        QCOMPARE(ui->uxTools_TabWidget->currentWidget(), ui->uxTools_Trace_Tab);
        // The list goes over whole, although a trace takes one host: this field is not rewritten
        // or checked on the way.
        QCOMPARE(ui->uxTools_Trace_HostQLineEdit->text(), QStringLiteral("a.example,b.example,c.example"));
        // The click started a trace: the old rows gave way to the placeholder row.
        QCOMPARE(ui->uxTools_Trace_QTreeView->model()->rowCount(), 1);
        QCOMPARE(ui->uxTools_Trace_QTreeView->model()->index(0, 1).data().toString(),
                 QStringLiteral("Pinging..."));

        mxWithContextMenu(tTree, [&](QMenu* pxMenu) {
            findAction(findAction(pxMenu, "Run Selected in Tool")->menu(), "Port Scan")->trigger();
        });
        QCOMPARE(ui->uxTools_TabWidget->currentWidget(), ui->uxTools_PortScan_Tab);
        QCOMPARE(ui->uxTools_PortScan_QLineEdit->text(), QStringLiteral("b.example"));
    }

    // The menu judges by the average cell: empty means that the ping still runs, a figure such as
    // 12.5 that it has ended.
    void cancelPingIsOfferedOnlyWhileThePingRuns_data()
    {
        QTest::addColumn<QString>("average");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("running") << "" << true;
        QTest::newRow("finished") << "12.5" << false;
    }
    void cancelPingIsOfferedOnlyWhileThePingRuns()
    {
        QFETCH(QString, average);
        QFETCH(bool, enabled);
        QTreeView* tTree = ui->uxTools_Ping_QTreeView;
        cxToolTab::mxBuildHostRows(tTree, ui->uxTools_Ping_QTextEdit, {"a.example"}, 4);
        // Written into the cell by hand, which brings the row into either state without an engine.
        modelOf(tTree)->item(0, 1)->setText(average);
        tTree->setCurrentIndex(tTree->model()->index(0, 0));
        mxWithContextMenu(ui->uxTools_Ping_QTextEdit, [&](QMenu* pxMenu) {
            QVERIFY(findAction(pxMenu, "Save Page Text"));
            QAction* tCancel = findAction(pxMenu, "Cancel Ping");
            QVERIFY(tCancel);
            QCOMPARE(tCancel->isEnabled(), enabled);
        });
        // The entry belongs to the Ping pane; another tool's pane offers the saving of its text
        // and nothing about pings.
        mxWithContextMenu(ui->uxTools_DnsLookup_QTextEdit, [&](QMenu* pxMenu) {
            QVERIFY(findAction(pxMenu, "Save Page Text"));
            QVERIFY(!findAction(pxMenu, "Cancel Ping"));
        });
    }

    // The engine's calls name the host and the run; they must reach the rows that show that
    // host (letter case aside) and that run, also after the rows were sorted or built anew.
    void pingResultsReachTheRowsOfTheirHostAndRun()
    {
        QTreeView* tTree = ui->uxTools_Ping_QTreeView;
        QStandardItemModel* tModel = modelOf(tTree);
        // Joins the transcripts of all rows with exactly this spelling, so a second row of the
        // same name would show as an extra part behind a bar.
        const auto transcriptOf = [&](const QString& pxHost) {
            QStringList tTexts;
            for (QStandardItem* tCell : tModel->findItems(pxHost)) // exact case
                tTexts << tCell->data(Qt::UserRole).toString();
            return tTexts.join('|');
        };
        // The five figures of the first row with this name, in column order: average, smallest,
        // largest, loss in percent, deviation. The host must be in the tree, as the row pointer is
        // used unchecked.
        const auto cells = [&](const QString& pxHost) {
            const int tRow = tModel->findItems(pxHost).value(0)->row();
            QStringList tCells;
            for (int tColumn = 1; tColumn <= 5; ++tColumn)
                tCells << tModel->index(tRow, tColumn).data().toString();
            return tCells.join(',');
        };
        cxToolTab::mxBuildHostRows(tTree, ui->uxTools_Ping_QTextEdit,
                                {"a.example", "b.example", "A.example"}, 3, false);
        // Start calls come while the tab runs; one for an idle tab is cancelled unseen.
        cxToolTab* tPing = mTools->mxTabOfHostField(ui->uxTools_Ping_QLineEdit);
        tPing->mxJob()->mxStart(100); // runs on while the old and the new rows report

        // Steps of the runs, each told apart by its piece of transcript.
        cxPingTab* tPingTab = mTools->mxTab<cxPingTab>();
        const auto step = [](const QString& pxHost, ushort pxId, sxPingResult::eKind pxKind) {
            sxPingResult tResult;
            tResult.mHost = pxHost;
            tResult.mPingId = pxId;
            tResult.mKind = pxKind;
            return tResult;
        };
        const auto start = [&](const QString& pxHost, ushort pxId) {
            sxPingResult tResult = step(pxHost, pxId, sxPingResult::eStarted);
            tResult.mAddress = QStringLiteral("192.0.2.%1").arg(pxId);
            tResult.mBytes = pxId;
            return tResult;
        };
        // A fault carries its label into the transcript, which makes it easy to tell whose line
        // arrived in which row.
        const auto line = [&](const QString& pxHost, ushort pxId, const QString& pxLabel) {
            sxPingResult tResult = step(pxHost, pxId, sxPingResult::eFault);
            tResult.mError = pxLabel;
            return tResult;
        };
        const auto stats = [&](const QString& pxHost, ushort pxId, const sxPingSummary& pxSummary) {
            sxPingResult tResult = step(pxHost, pxId, sxPingResult::eFinished);
            tResult.mSummary = pxSummary;
            return tResult;
        };
        // Builds the expected text with the program's own formatter. The test therefore checks
        // which pieces arrive where and in what order, not how they are worded.
        const auto pieces = [](const QVector<sxPingResult>& pxResults) {
            QString tText;
            for (const sxPingResult& tResult : pxResults)
                tText += cxPingTranscript::mxPiece(tResult);
            return tText;
        };
        const sxPingResult start1 = start("a.example", 1), start2 = start("A.example", 2);
        const sxPingResult line1 = line("a.example", 1, "line1"), line2 = line("A.example", 2, "line2");

        // Both spellings match either start call; the later run takes both rows.
        tPingTab->mxPingResults_ToGui(start1);
        tPingTab->mxPingResults_ToGui(start2);
        tPingTab->mxPingResults_ToGui(line1);
        tPingTab->mxPingResults_ToGui(line2);
        // Run 1 reaches both rows with its start, then run 2 takes both over. Its id no longer
        // belongs to a row, so line1 appears nowhere, while line2 appears twice.
        QCOMPARE(transcriptOf("a.example"), pieces({start1, start2, line2}));
        QCOMPARE(transcriptOf("A.example"), pieces({start1, start2, line2}));
        // The row keeps the spelling it was built with, even though a call for the other spelling
        // has reached it.
        QCOMPARE(tModel->findItems("A.example").value(0)->data(Qt::UserRole + 1).toString(),
                 QString("A.example"));

        // Sorted, the rows are found in their new order: with nothing selected, the first
        // row that reports becomes current.
        tTree->sortByColumn(0, Qt::AscendingOrder);
        // Upper case sorts before lower case here, so the row that was built last is now the
        // first.
        QCOMPARE(tModel->index(0, 0).data().toString(), QString("A.example"));
        // Clears the current index along with the selection, so that the next report has to choose
        // a row itself.
        tTree->selectionModel()->clear();
        // Names the lower-case host, yet the run's id decides: both rows of run 2 get the line,
        // and the upper-case one, being first in the tree, becomes current.
        const sxPingResult line2b = line("a.example", 2, "line2b");
        tPingTab->mxPingResults_ToGui(line2b);
        QCOMPARE(tTree->currentIndex(), tModel->index(0, 0));
        QCOMPARE(transcriptOf("a.example"), pieces({start1, start2, line2, line2b}));
        // Four sent and none received: a loss of 100 percent, and an X in the four cells for which
        // no reply time exists.
        sxPingSummary tNone;
        tNone.mSent = 4;
        sxPingSummary tBoth;
        tBoth.mSent = 2;
        tBoth.mReceived = 2;
        tBoth.mMinMs = 1.0;
        tBoth.mMaxMs = 2.0;
        tBoth.mAverageMs = 1.5;
        tBoth.mDeviationMs = 0.5;
        const sxPingResult start3 = start("b.example", 3), stats3 = stats("b.example", 3, tNone);
        tPingTab->mxPingResults_ToGui(start3);
        tPingTab->mxPingResults_ToGui(stats3);
        tPingTab->mxPingResults_ToGui(stats("a.example", 2, tBoth));
        QCOMPARE(transcriptOf("b.example"), pieces({start3, stats3}));
        QCOMPARE(cells("b.example"), QString("X,X,X,100,X"));
        // Two of two received is a loss of 0. The average comes first, and the deviation has two
        // decimals where the other times have one.
        QCOMPARE(cells("a.example"), QString("1.5,1.0,2.0,0,0.50"));
        QCOMPARE(cells("A.example"), QString("1.5,1.0,2.0,0,0.50"));
        // All three rows have ended, two through run 2 and one through run 3, so none may still
        // carry the icon of a row in progress.
        for (int tRow = 0; tRow < tModel->rowCount(); ++tRow)
            QVERIFY(tModel->item(tRow, 0)->icon().isNull());

        // A new run's rows take nothing of the old run that is still reporting.
        cxToolTab::mxBuildHostRows(tTree, ui->uxTools_Ping_QTextEdit, {"b.example"}, 3, false);
        const sxPingResult start4 = start("b.example", 4), line4 = line("b.example", 4, "line4");
        tPingTab->mxPingResults_ToGui(start4);
        // Run 3 belonged to a row that is gone. The host matches the new row, but that one is tied
        // to run 4, so the line is dropped.
        tPingTab->mxPingResults_ToGui(line("b.example", 3, "late3"));
        tPingTab->mxPingResults_ToGui(line4);
        QCOMPARE(transcriptOf("b.example"), pieces({start4, line4}));
        // The run was started with 100 expected finishes and few have come; cancelling leaves the
        // tab idle.
        tPing->mxJob()->mxCancel();
    }

    void savePageTextWritesTheFileOrSaysWhyNot_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("portScan");
        QTest::newRow("text written") << true << "Text file (*.txt)" << false;
        QTest::newRow("html written") << true << "HTML file (*.html)" << false;
        QTest::newRow("directory missing") << false << "Text file (*.txt)" << false;
        // The Port Scan pane draws its table itself; the file still has it as text.
        QTest::newRow("port scan text") << true << "Text file (*.txt)" << true;
        QTest::newRow("port scan html") << true << "HTML file (*.html)" << true;
    }
    void savePageTextWritesTheFileOrSaysWhyNot()
    {
        QFETCH(bool, writable);
        QFETCH(QString, filter);
        QFETCH(bool, portScan);
        // The tag becomes the file name, for instance port_scan_html, so that the rows do not
        // overwrite each other in the shared directory.
        const QString tName = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QString tPath = writable ? mDataDir.filePath(tName)
                                       : mDataDir.filePath(QStringLiteral("missing/") + tName);
        QTextEdit* tPane = portScan ? ui->uxTools_PortScan_QTextEdit : ui->uxTools_DnsLookup_QTextEdit;
        if (portScan) {
            QTreeView* tTree = ui->uxTools_PortScan_QTreeView;
            QStandardItem* tRow = cxToolTab::mxBuildHostRows(tTree, tPane, {"a.example"}, 2).value(0);
            // The id is set by hand so that the result call below, which names its row by id,
            // finds this one without a scan having run.
            tRow->setData(4242u, cxToolTab::eRole_Id);
            tTree->setCurrentIndex(tRow->index());
            mTools->mxTab<cxPortScanTab>()->mxPortScan_ResultsToGui(4242u, "a.example", "a.example",
                                            {sxPortResult{22, sxPortResult::eOpen}, sxPortResult{8, sxPortResult::eClosed}}, true);
        } else {
            // The accented letter shows in the saved file whether it was written as UTF-8.
            tPane->setHtml(cxToolTab::mxDetailHead("a.example", "line one<br>line two\u00e9"));
        }
        QString tProposed;
        QString tBoxTitle;
        QString tBoxText;
        // Tried again until a message box is the active modal window, then notes its texts and
        // closes it. In the rows that should succeed it is not even scheduled.
        auto tHandleBox = [&] {
            auto* tBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!tBox)
                return false;
            tBoxTitle = tBox->windowTitle();
            tBoxText = tBox->text();
            tBox->accept();
            return true;
        };
        auto tHandleDialog = [&] {
            auto* tDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!tDialog)
                return false;
            // The proposed name has to be read before a file is chosen, since choosing replaces
            // it.
            tProposed = tDialog->selectedFiles().value(0);
            tDialog->selectNameFilter(filter);
            // Scheduled before the file is chosen: the error box blocks in its own event loop, and
            // by then nothing here would run to close it.
            if (!writable)
                whenReady(tHandleBox);
            kbModalDriver::mxChooseFile(tDialog, tPath); // runs the save dialog's own checks
            return true;
        };
        mxWithContextMenu(tPane, [&](QMenu* pxMenu) {
            // Scheduled before the action is triggered, because trigger() does not return until
            // the file dialog has been closed.
            whenReady(tHandleDialog);
            findAction(pxMenu, "Save Page Text")->trigger();
        });
        QVERIFY2(QFileInfo(tProposed).fileName().startsWith(tPane->objectName() + "_ 2"),
                 qPrintable(tProposed));
        QVERIFY(tProposed.endsWith(".html"));
        if (writable) {
            QFile tFile(tPath);
            QVERIFY(tFile.open(QIODevice::ReadOnly));
            const QByteArray tBytes = tFile.readAll();
            // Reading as UTF-8 works without a byte order mark, and the file is expected to have
            // none.
            QVERIFY(!tBytes.startsWith("\xEF\xBB\xBF"));
            const QString tText = QString::fromUtf8(tBytes);
            if (portScan) {
                const QString tRows = filter.contains("html") ? "<table.*Port.*Status.*Well-Known Use.*"
                                                                "22.*OPEN.*8.*CLOSED.*</table>.*Finished"
                                                              : "Port\r\nStatus\r\nWell-Known Use\r\n"
                                                                ".*22\r\nOPEN\r\n.*8\r\nCLOSED.*Finished";
                // The dots may run across line ends, so the pattern fixes the order only:
                // headings, port 22 open, port 8 closed, then the closing line. U+FFFC is what
                // Qt's plain text shows in place of a picture, so none may be left.
                QVERIFY2(tText.contains(QRegularExpression(tRows, QRegularExpression::DotMatchesEverythingOption)) &&
                             tText.contains("a.example") && !tText.contains("<img") && !tText.contains(QChar(0xFFFC)),
                         qPrintable(tText));
            } else if (filter.contains("html")) {
                // The second pattern finds a line feed without a carriage return before it, so its
                // absence means that all line ends are CR LF.
                QVERIFY2(tText.contains("<html>") && !tText.contains("<img") &&
                             !tText.contains(QRegularExpression("[^\r]\n")) && tText.contains("line two\u00e9"),
                         qPrintable(tText));
            } else {
                // The whole file is compared: the head's title and the two lines that the br tag
                // separates, with no line end after the last.
                QCOMPARE(tText, QStringLiteral("a.example\r\nline one\r\nline two\u00e9"));
            }
            QVERIFY(tBoxTitle.isEmpty());
        } else {
            QCOMPARE(tBoxTitle, QStringLiteral("Error"));
            QVERIFY2(tBoxText.contains(QDir::toNativeSeparators(tPath)) &&
                         tBoxText.contains("No such file or directory"),
                     qPrintable(tBoxText));
        }
    }

    void firstStartShowsTheDefaults()
    {
        for (QLineEdit* tField : {ui->uxTools_Ping_QLineEdit, ui->uxTools_Trace_HostQLineEdit,
                                  ui->uxTools_DnsLookup_QLineEdit, ui->uxTools_ReverseDns_QLineEdit,
                                  ui->uxTools_WhoisIp_QLineEdit, ui->uxTools_WhoisDomain_QLineEdit,
                                  ui->uxTools_PortScan_QLineEdit, ui->uxTools_Blacklist_QLineEdit})
            QVERIFY2(tField->text().isEmpty(), qPrintable(tField->objectName()));
        QCOMPARE(ui->uxTools_PortScan_Ports->text(),
                 QStringLiteral("80,443,21,22,23,25,53,110,115,143,587,993,995"));
        QVERIFY(ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QVERIFY(!ui->uxTools_BlackList_Servers->text().isEmpty()); // the blacklist tool's defaults
    }

    // Lists longer than a limit lose whole entries only.
    void cutAtWholeEntry_data()
    {
        // The text is 13 characters long, which is exactly the first limit, so nothing is cut.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short enough") << "a.test,b.test" << 13 << "a.test,b.test";
        // The first 12 characters end in b.tes; a cut name could be another real host, so the
        // whole entry goes.
        QTest::newRow("cut inside the last host") << "a.test,b.test" << 12 << "a.test";
        // The cut falls just before the comma, so a.test is complete and stays although the text
        // goes on after it.
        QTest::newRow("cut right at a comma") << "a.test,b.test" << 6 << "a.test";
        // Seven characters end with the comma, which is dropped as well.
        QTest::newRow("cut right after a comma") << "a.test,b.test" << 7 << "a.test";
        QTest::newRow("first host too long") << "a.test,b.test" << 5 << "";
        // Without a comma inside the limit there is no whole entry to keep, so nothing is left.
        QTest::newRow("one long name") << QString(20005, 'a') << 20000 << "";
    }
    void cutAtWholeEntry()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(cxHostList::mxCutAtWholeEntry(text, limit), kept);
    }

    // A list of 10 000 hosts (about 109 000 characters) fits a host field whichever way it
    // gets there, and reads back as 10 000 hosts with the last one whole.
    void tenThousandHostsFitAHostField_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("pasted") << "pasted";
        QTest::newRow("written back by the list editor") << "editor";
        QTest::newRow("typed at the end") << "typed";
    }
    void tenThousandHostsFitAHostField()
    {
        QFETCH(QString, how);
        const QString tList = mxHostList(10000);
        QVERIFY(tList.size() > 108000);
        QLineEdit* tField = ui->uxTools_Ping_QLineEdit;
        tField->clear();
        if (how == "pasted") {
            // Goes through the clipboard, as a real paste does, so the field's handling of
            // inserted text is part of the test.
            QApplication::clipboard()->setText(tList);
            tField->paste();
        } else if (how == "editor") {
            tField->setText(tList.left(30000)); // what the field held before: no limit is reached
            tField->setText(tList);
            // The editor is opened and accepted without a change, so the field ends up with the
            // list after a full trip through the dialog.
            QVERIFY(kbModalDriver::mxAnswer<cxDlgListEditor>(
                [&] { ui->uxTools_Ping_ListEditBtn->click(); },
                [](cxDlgListEditor* pxDialog) { pxDialog->accept(); }));
        } else {
            // Only the last entry is typed, the comma and h9999.test, 11 keys; the rest is set at
            // once, as typing some 109 000 characters would take far too long.
            const int tLastComma = tList.lastIndexOf(',');
            tField->setText(tList.left(tLastComma));
            tField->end(false);
            QTest::keyClicks(tField, tList.mid(tLastComma));
        }
        const QStringList tHosts = cxHostList::mxParse(tField->text());
        QCOMPARE(tHosts.size(), 10000);
        QCOMPARE(tHosts.last(), QStringLiteral("h9999.test"));
    }

    // What a field cannot hold is not dropped without a word.
    void fullFieldIsTold()
    {
        QLineEdit* tField = ui->uxTools_DnsLookup_QLineEdit;
        tField->clear();
        QToolTip::hideText();
        // 30 000 hosts make 348 889 characters, well above the limit of 250 000.
        QApplication::clipboard()->setText(mxHostList(30000));
        tField->paste();
        QCOMPARE(tField->text().size(), cxHostList::kMaxFieldChars);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("This field holds at most 250000 characters; the "
                                                  "rest of the list was left out."));
    }

    // Values of every kind read back as they were written.
    void iniValueReadsBackUnchanged_data()
    {
        // Each row holds something that the INI format gives a meaning of its own and that
        // therefore has to be quoted or escaped when written.
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "a.test";
        QTest::newRow("empty") << "";
        // QSettings reads bare commas as a list of strings, and toString() of such a list is
        // empty; the value has to be quoted to stay one text.
        QTest::newRow("commas") << "a.test,b.test,";
        QTest::newRow("quotes and back-slashes") << "say \"a\\b\" \\";
        // A hex escape takes in all hex digits that follow it, so the c after the first accented
        // letter, or the ab1F after the second, could be swallowed.
        QTest::newRow("non-ASCII before hex digits") << QString::fromUtf8("b\u00fccher.example,\u00fcab1F");
        QTest::newRow("surrogate pair") << QString::fromUtf8("\U0001F600.test");
        QTest::newRow("controls") << "a\tb\nc\rd";
        // QSettings treats a leading @ as the start of an encoded value, so a plain text that
        // begins with one needs an escape.
        QTest::newRow("leading at sign") << "@Variant(\\0)";
        QTest::newRow("comment and equals signs") << "a;b=c#d";
        // Blanks at the ends are lost when the value is read without quotes.
        QTest::newRow("blanks around") << "  a.test ";
    }
    void iniValueReadsBackUnchanged()
    {
        QFETCH(QString, text);
        const QString tPath = mDataDir.filePath(QStringLiteral("value.ini"));
        // An empty return value means success. The second key proves that the first value was
        // closed properly and did not swallow the line after it.
        QCOMPARE(cxFormHistoryFile::mxWrite(tPath, {{"G", {{"K", text}, {"After", "x"}}}}), QString());
        QSettings tRead(tPath, QSettings::IniFormat);
        QCOMPARE(tRead.value("G/K").toString(), text);
        QCOMPARE(tRead.value("G/After").toString(), QStringLiteral("x"));
    }

    // conf.dat as it may be found: what can be read is kept, the rest starts from the defaults,
    // and the quit either writes a complete file or says why not and leaves the old one.
    void storedSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ping");    // the Ping field after the start
        QTest::addColumn<QString>("servers"); // the blacklist servers field; "default" for the defaults
        QTest::addColumn<QString>("ports");   // the port field; "default" for the defaults
        QTest::addColumn<QString>("reason");  // what the message box at quit says; empty: no box
        QByteArray tGarbage;
        // A fixed seed gives the same bytes in each run, so a failure can be repeated. The
        // unsigned arithmetic may wrap, and the top byte is taken because the low bits of such a
        // generator repeat quickly.
        quint32 tSeed = 12345;
        for (int tIndex = 0; tIndex < 4096; ++tIndex) {
            tSeed = tSeed * 1103515245u + 12345u;
            tGarbage.append(char(tSeed >> 24));
        }
        const QByteArray tValid = "[FormHistory]\nPing=kept.test\n";
        // The first line is complete and must be kept; only the tail of the file is damaged.
        QTest::newRow("truncated inside a value")
            << QByteArray("[FormHistory]\nPing=a.test\nTraceroute=x.te") << "file" << "a.test"
            << "default" << "default" << "";
        QTest::newRow("truncated inside the group name")
            << QByteArray("[FormHist") << "file" << "" << "default" << "default" << "";
        QTest::newRow("binary garbage") << tGarbage << "file" << "" << "default" << "default" << "";
        // Without quotes these values arrive as lists and have to be joined again. The blank after
        // the comma in "22, 80" is gone in the field.
        QTest::newRow("hand-written comma lists")
            << QByteArray("[FormHistory]\nPing=p1.test,p2.test\nBlacklist_Dnsbl=bl.test,bl2.test\n"
                          "PortScan_Range=22, 80\n")
            << "file" << "p1.test,p2.test" << "bl.test,bl2.test" << "22,80" << "";
        QTest::newRow("a directory") << QByteArray() << "directory" << "" << "default" << "default"
                                     << "Filename refers to a directory";
        QTest::newRow("read-only") << tValid << "read-only" << "kept.test" << "default" << "default"
                                   << "the file is read-only";
        QTest::newRow("full disk") << tValid << "full disk" << "kept.test" << "default" << "default"
                                   << "File too large";
    }
    void storedSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, ping);
        QFETCH(QString, servers);
        QFETCH(QString, ports);
        QFETCH(QString, reason);
        // Taken from the window that init() started without a conf.dat, as that is the only one
        // showing the defaults. It has to happen before mxStop, which clears ui.
        const QString tDefaultServers = ui->uxTools_BlackList_Servers->text();
        const QString tDefaultPorts = ui->uxTools_PortScan_Ports->text();
        mxStop();
        const QString tPath = mxConfPath();
        if (kind == "directory") {
            QVERIFY(QDir().mkpath(tPath));
        } else {
            QFile tFile(tPath);
            QVERIFY(tFile.open(QIODevice::WriteOnly));
            tFile.write(content);
        }
        // The permissions change last, because the content could not be written otherwise.
        if (kind == "read-only")
            QVERIFY(QFile::setPermissions(tPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

        mxStart();
        QCOMPARE(ui->uxTools_Ping_QLineEdit->text(), ping);
        QCOMPARE(ui->uxTools_BlackList_Servers->text(), servers == "default" ? tDefaultServers : servers);
        QCOMPARE(ui->uxTools_PortScan_Ports->text(), ports == "default" ? tDefaultPorts : ports);

        // Changes the form, so that a save has something new to write and an old file that stayed
        // in place can be told from a new one.
        ui->uxTools_DnsLookup_QLineEdit->setText(QStringLiteral("new.test"));
        QString tShown;
        {
            // The scope ends before the file is looked at, which lifts the size limit again, and
            // the catcher's texts are read while it still exists.
            kbMessageBoxCatcher tBoxes;
            std::unique_ptr<kbFileSizeLimit> tFull;
            if (kind == "full disk")
                tFull.reset(new kbFileSizeLimit(16));
            mTools->mxShutdown();
            tShown = tBoxes.mxShown();
        }
        if (reason.isEmpty()) {
            QCOMPARE(tShown, QString());
            QSettings tStored(tPath, QSettings::IniFormat);
            tStored.beginGroup(QStringLiteral("FormHistory"));
            QCOMPARE(tStored.status(), QSettings::NoError);
            // The count shows that the file is complete: even values that were damaged or missing
            // at the start have been written again.
            QCOMPARE(tStored.childKeys().size(), 23); // five of them the Mail Check tab's
            QCOMPARE(tStored.value("Ping").toString(), ui->uxTools_Ping_QLineEdit->text());
            QCOMPARE(tStored.value("DnsLookup").toString(), QStringLiteral("new.test"));
            QCOMPARE(tStored.value("DnsLookup_Server").toString(), QStringLiteral("System resolver"));
            QCOMPARE(tStored.value("DnsLookup_Validate").toString(), QStringLiteral("false"));
            QCOMPARE(tStored.value("Blacklist_Dnsbl").toString(), ui->uxTools_BlackList_Servers->text());
            QCOMPARE(tStored.value("Blacklist_Resolver").toString(), QStringLiteral("System resolver"));
            QCOMPARE(tStored.value("ReverseDns_Server").toString(), QStringLiteral("System resolver"));
            QCOMPARE(tStored.value("PortScan_Range").toString(), ui->uxTools_PortScan_Ports->text());
        } else {
            QVERIFY2(tShown.startsWith("Error|The form history could not be saved in "
                                       + QDir::toNativeSeparators(tPath) + ": ")
                         && tShown.contains(reason),
                     qPrintable(tShown));
            if (kind == "directory") {
                QVERIFY(QFileInfo(tPath).isDir());
            } else {
                QFile tFile(tPath);
                QVERIFY(tFile.open(QIODevice::ReadOnly));
                // Compared byte for byte, so a save that failed must not have touched the old
                // file, not even to shorten it.
                QCOMPARE(tFile.readAll(), content); // the old file, whole
            }
        }
        QFile::setPermissions(tPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Needed for the directory row: QFile::remove in init() deletes files only, and the next
        // test would find a directory in place of its settings.
        QDir(tPath).removeRecursively();
        // Looks for leftovers named conf.dat. and something more, hidden ones included; neither a
        // finished nor a failed save may leave one.
        QVERIFY(QDir(mDataDir.path()).entryList(QDir::Files | QDir::Hidden).filter("conf.dat.").isEmpty());
    }

    void formHistoryRoundTrip()
    {
        // 2000 hosts make 20 889 characters, so the stored text must be shorter than the field's.
        const QString tLong = mxHostList(2000); // more than the 20000 characters stored
        ui->uxTools_Ping_QLineEdit->setText(tLong);
        ui->uxTools_Trace_HostQLineEdit->setText(QStringLiteral("trace.example"));
        ui->uxTools_WhoisDomain_QLineEdit->setText(QStringLiteral("d1.example,d2.example"));
        ui->uxTools_PortScan_Ports->setText(QStringLiteral("22,80"));
        ui->uxTools_BlackList_Servers->setText(QStringLiteral("bl.example"));
        ui->uxTools_Blacklist_CheckMailservers->setChecked(false);
        ui->uxTools_Blacklist_Resolver_QComboBox->setCurrentText(QStringLiteral("[2001:db8::53]:5353"));
        ui->uxTools_ReverseDns_Server_QComboBox->setCurrentText(QStringLiteral("192.0.2.53:5353"));
        ui->uxTools_Ping_RespondingOnly_QCheckBox->setChecked(true);
        ui->uxTools_MailCheck_DkimSelectors_QLineEdit->setText(QStringLiteral("s2027,mail"));
        QCOMPARE(ui->uxTools_MailCheck_MailFrom_QLineEdit->text(), QStringLiteral("postmaster"));
        ui->uxTools_MailCheck_SenderIp_QLineEdit->setText(QStringLiteral("2001:db8::25"));
        ui->uxTools_MailCheck_MailFrom_QLineEdit->setText(QStringLiteral("bounces"));
        ui->uxTools_MailCheck_Helo_QLineEdit->setText(QStringLiteral("out.example"));
        // The number fields, the window's size and the splitters are kept too.
        ui->uxTools_Ping_RetriesField->setValue(7);
        ui->uxTools_Ping_ReplyTimeoutField->setValue(2.5);
        // Resized before the splitter is set, since a new window size would move the splitter
        // again.
        mWindow->resize(900, 640);
        const QList<int> tSplit{150, 350};
        ui->uxTools_Ping_DetailSplitter->setSizes(tSplit);
        // The splitter fits the requested 150 and 350 to the room it has, so the sizes it really
        // took are the ones to compare with later.
        const QList<int> tSplitShown = ui->uxTools_Ping_DetailSplitter->sizes();
        mTools->mxShutdown();
        mxStop();

        // h0.test to h1918.test: 19 998 characters; with h1919.test the text would pass 20 000.
        const QString tStoredPing = mxHostList(1919);
        // Names of 70 + 720 + 8100 + 9190 = 18 080 characters and 1918 commas. One more host would
        // add 11 and reach 20 009.
        QCOMPARE(tStoredPing.size(), 19998);
        QSettings tStored(mxConfPath(), QSettings::IniFormat);
        QCOMPARE(tStored.value("FormHistory/Ping").toString(), tStoredPing);
        mxStart();
        QCOMPARE(ui->uxTools_Ping_QLineEdit->text(), tStoredPing);
        QCOMPARE(ui->uxTools_Trace_HostQLineEdit->text(), QStringLiteral("trace.example"));
        QCOMPARE(ui->uxTools_WhoisDomain_QLineEdit->text(), QStringLiteral("d1.example,d2.example"));
        QCOMPARE(ui->uxTools_PortScan_Ports->text(), QStringLiteral("22,80"));
        QCOMPARE(ui->uxTools_BlackList_Servers->text(), QStringLiteral("bl.example"));
        QVERIFY(!ui->uxTools_Blacklist_CheckMailservers->isChecked());
        QCOMPARE(ui->uxTools_Blacklist_Resolver_QComboBox->currentText(), QStringLiteral("[2001:db8::53]:5353"));
        QCOMPARE(ui->uxTools_ReverseDns_Server_QComboBox->currentText(), QStringLiteral("192.0.2.53:5353"));
        QVERIFY(ui->uxTools_Ping_RespondingOnly_QCheckBox->isChecked());
        QCOMPARE(ui->uxTools_MailCheck_DkimSelectors_QLineEdit->text(), QStringLiteral("s2027,mail"));
        QCOMPARE(ui->uxTools_MailCheck_SenderIp_QLineEdit->text(), QStringLiteral("2001:db8::25"));
        QCOMPARE(ui->uxTools_MailCheck_MailFrom_QLineEdit->text(), QStringLiteral("bounces"));
        QCOMPARE(ui->uxTools_MailCheck_Helo_QLineEdit->text(), QStringLiteral("out.example"));
        QCOMPARE(ui->uxTools_Ping_RetriesField->value(), 7);
        QCOMPARE(ui->uxTools_Ping_ReplyTimeoutField->value(), 2.5);
        QCOMPARE(mWindow->size(), QSize(900, 640));
        QCOMPARE(ui->uxTools_Ping_DetailSplitter->sizes(), tSplitShown);

        // Clearing asks first; No, the default, keeps everything.
        for (const QMessageBox::StandardButton tAnswer : {QMessageBox::No, QMessageBox::Yes}) {
            ui->uxAction_Clear_Tools_Form_History->trigger();
            QMessageBox* tQuestion = nullptr;
            // The action returns while the question is still open, so the box is looked for by its
            // name until it appears.
            QTRY_VERIFY((tQuestion = mWindow->findChild<QMessageBox*>("uxClearFormHistoryQuestion")));
            QCOMPARE(tQuestion->defaultButton(), tQuestion->button(QMessageBox::No));
            tQuestion->button(tAnswer)->click();
            // Waits until the box is gone, or the second pass could find the first question again
            // and press its button.
            QTRY_VERIFY(!mWindow->findChild<QMessageBox*>("uxClearFormHistoryQuestion"));
            if (tAnswer == QMessageBox::No) {
                QCOMPARE(ui->uxTools_Ping_QLineEdit->text(), tStoredPing);
                QVERIFY(QSettings(mxConfPath(), QSettings::IniFormat).childGroups().contains("FormHistory"));
            }
        }
        QVERIFY(ui->uxTools_Ping_QLineEdit->text().isEmpty());
        QVERIFY(ui->uxTools_WhoisDomain_QLineEdit->text().isEmpty());
        // Clearing empties the host fields but leaves the port list as the user set it.
        QCOMPARE(ui->uxTools_PortScan_Ports->text(), QStringLiteral("22,80"));
        // A new QSettings, so that the groups are those in the file after the clearing.
        QSettings tCleared(mxConfPath(), QSettings::IniFormat);
        QVERIFY(!tCleared.childGroups().contains(QStringLiteral("FormHistory")));
    }
};

// Widgets, the clipboard and popups need a full QApplication, which this macro creates.
QTEST_MAIN(tst_toolsgui)
#include "tst_toolsgui.moc"
