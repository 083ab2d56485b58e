// The window without a mouse: Tab walks every tab's fields in reading order, and one tab is
// used by keyboard alone, from switching to it to the Save As Report menu. Keys go to the
// widget that holds the window's focus, as they would from the keyboard; nothing here needs
// the window to be active.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "kbModalDriver.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QMenu>
#include <QTest>

namespace {
// Usable only once initTestCase has started the application, as the main window does not exist
// before.
Ui::cxQMainWindow* ui()
{
    return gApp.mMainWindow->ui;
}

// Asks the window, not QApplication: a window remembers its focus child even while it is not
// active, and QApplication would then report none. May be null.
QWidget* focused()
{
    return gApp.mMainWindow->focusWidget();
}

// Gives a name even without a focus widget, so that a comparison fails with readable text instead
// of following a null pointer.
QString focusedName()
{
    return focused() ? focused()->objectName() : QStringLiteral("(none)");
}

// Looks the focus up anew for each key, so a key that moves the focus sends the next one to the
// new widget. Some widget must hold the focus.
void key(Qt::Key pxKey, Qt::KeyboardModifiers pxModifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), pxKey, pxModifiers);
}

// Replaces the focused field's text, as Ctrl+A and typing do.
void type(const QString& pxText)
{
    // Selects everything, so that the first typed character replaces the old text.
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), pxText);
}
}

// The slots share one running window and leave their tab, focus and field contents to the next
// one, so each sets the tab and focus it starts from.
class tst_keyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other slots; if it fails, they are not run.
    void initTestCase() { QVERIFY(kbTestApp::mxStart()); }
    // Runs last, and makes a failed shutdown a test failure as well.
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void tabWalksTheFieldsInReadingOrder_data()
    {
        // The rows hold pointers into the live window, so they can be built only after
        // initTestCase.
        QTest::addColumn<QWidget*>("page");
        QTest::addColumn<QList<QWidget*>>("order");
        Ui::cxQMainWindow* u = ui();
        // The list names the stops in the order Tab must reach them; the first is where the walk
        // starts. Tab skips disabled and hidden widgets, so the order holds only while the tab is
        // idle. The cast gives the value exactly the column's type, which Qt Test compares. A
        // field added to the form needs its place here, or the names after it shift.
        QTest::newRow("Ping") << static_cast<QWidget*>(u->uxTools_Ping_Tab)
            << QList<QWidget*>{u->uxTools_Ping_QLineEdit, u->uxTools_Ping_ListEditBtn,
                           u->uxTools_Ping_ReverseDnsCheckMark, u->uxTools_Ping_LookupAs_QCheckBox,
                           u->uxTools_Ping_RespondingOnly_QCheckBox,
                           u->uxTools_Ping_RetriesField,
                           u->uxTools_Ping_ReplyTimeoutField, u->uxTools_Ping_TimeBetweenRetriesField,
                           u->uxTools_Ping_BytesField, u->uxTools_Ping_SubmitBtn,
                           u->uxTools_Ping_SaveReportBtn, u->uxTools_Ping_QTreeView,
                           u->uxTools_Ping_QTextEdit};
        // Here the check boxes follow the number fields, and the results tree is the last stop,
        // with no text pane after it.
        QTest::newRow("Traceroute") << static_cast<QWidget*>(u->uxTools_Trace_Tab)
            << QList<QWidget*>{u->uxTools_Trace_HostQLineEdit, u->uxTools_Trace_HopsField,
                           u->uxTools_Trace_ReplyTimeoutField, u->uxTools_Trace_RetriesField,
                           u->uxTools_Trace_TimeBetweenRetriesField,
                           u->uxTools_Trace_ReverseDnsCheckMark, u->uxTools_Trace_LookupAs_QCheckBox,
                           u->uxTools_Trace_SubmitBtn,
                           u->uxTools_Trace_SaveReportBtn, u->uxTools_Trace_QTreeView};
        QTest::newRow("DNS Lookup") << static_cast<QWidget*>(u->uxTools_DnsLookup_Tab)
            << QList<QWidget*>{u->uxTools_DnsLookup_QLineEdit, u->uxTools_DnsLookup_ListEditBtn,
                           u->uxTools_DnsLookup_RecordsCombo, u->uxTools_DnsLookup_Server_QComboBox,
                           u->uxTools_DnsLookup_Validate_QCheckBox, u->uxTools_DnsLookup_SubmitBtn,
                           u->uxTools_DnsLookup_SaveReportBtn, u->uxTools_DnsLookup_QTreeView,
                           u->uxTools_DnsLookup_QTextEdit};
        QTest::newRow("Reverse DNS") << static_cast<QWidget*>(u->uxTools_ReverseDns_Tab)
            << QList<QWidget*>{u->uxTools_ReverseDns_QLineEdit, u->uxTools_ReverseDns_ListEditBtn,
                           u->uxTools_ReverseDns_Server_QComboBox, u->uxTools_ReverseDns_SubmitBtn, u->uxTools_ReverseDns_SaveReportBtn,
                           u->uxTools_ReverseDns_QTreeView, u->uxTools_ReverseDns_QTextEdit};
        // Two list buttons occur here, one for the hosts and one for the servers, each right after
        // the field it belongs to.
        QTest::newRow("Blacklist") << static_cast<QWidget*>(u->uxTools_Blacklist_Tab)
            << QList<QWidget*>{u->uxTools_Blacklist_QLineEdit, u->uxTools_Blacklist_ListEditBtn,
                           u->uxTools_Blacklist_CheckMailservers, u->uxTools_BlackList_Servers,
                           u->uxTools_Blacklist_Servers_ListEditBtn,
                           u->uxTools_Blacklist_Servers_DefaultListBtn, u->uxTools_Blacklist_Mode,
                           u->uxTools_Blacklist_Resolver_QComboBox, u->uxTools_Blacklist_SubmitBtn, u->uxTools_Blacklist_SaveReportBtn,
                           u->uxTools_Blacklist_QTreeView, u->uxTools_Blacklist_QTextBrowser};
        QTest::newRow("Mail Check") << static_cast<QWidget*>(u->uxTools_MailCheck_Tab)
            << QList<QWidget*>{u->uxTools_MailCheck_QLineEdit, u->uxTools_MailCheck_ListEditBtn,
                           u->uxTools_MailCheck_DkimSelectors_QLineEdit, u->uxTools_MailCheck_SenderIp_QLineEdit,
                           u->uxTools_MailCheck_MailFrom_QLineEdit, u->uxTools_MailCheck_Helo_QLineEdit,
                           u->uxTools_MailCheck_SubmitBtn,
                           u->uxTools_MailCheck_SaveReportBtn, u->uxTools_MailCheck_QTreeView,
                           u->uxTools_MailCheck_QTextEdit};
        QTest::newRow("IP Whois") << static_cast<QWidget*>(u->uxTools_WhoisIp_Tab)
            << QList<QWidget*>{u->uxTools_WhoisIp_QLineEdit, u->uxTools_WhoisIp_ListEditBtn,
                           u->uxTools_WhoisIp_SubmitBtn, u->uxTools_WhoisIp_SaveReportBtn,
                           u->uxTools_WhoisIp_QTreeView, u->uxTools_WhoisIp_QTextBrowser};
        // Its Submit button takes no focus: Return in the field starts it.
        QTest::newRow("Domain Whois") << static_cast<QWidget*>(u->uxTools_WhoisDomain_Tab)
            << QList<QWidget*>{u->uxTools_WhoisDomain_QLineEdit, u->uxTools_WhoisDomain_ListEditBtn,
                           u->uxTools_WhoisDomain_SaveReportBtn, u->uxTools_WhoisDomain_QTreeView,
                           u->uxTools_WhoisDomain_QTextBrowser};
        // portScanByKeyboardOnly relies on the start of this order: from the host field two Tabs
        // lead to the ports.
        QTest::newRow("Port Scan") << static_cast<QWidget*>(u->uxTools_PortScan_Tab)
            << QList<QWidget*>{u->uxTools_PortScan_QLineEdit, u->uxTools_PortScan_ListEditBtn,
                           u->uxTools_PortScan_Ports, u->uxTools_PortScan_Ports_ListEditBtn,
                           u->uxTools_PortScan_Timeout, u->uxTools_PortScan_Retries,
                           u->uxTools_PortScan_TimeBtwnRetries,
                           u->uxTools_PortScan_Parallel_QSpinBox, u->uxTools_PortScan_SubmitBtn,
                           u->uxTools_PortScan_SaveReportBtn, u->uxTools_PortScan_QTreeView,
                           u->uxTools_PortScan_QTextEdit};
    }
    void tabWalksTheFieldsInReadingOrder()
    {
        QFETCH(QWidget*, page);
        QFETCH(QList<QWidget*>, order);
        QStringList tOrder; // by name, for a readable failure
        for (QWidget* tWidget : order)
            tOrder << tWidget->objectName();
        // The page has to be shown first: fields on a hidden page are not reached by Tab.
        ui()->uxTools_TabWidget->setCurrentWidget(page);
        order.first()->setFocus(Qt::TabFocusReason);
        QStringList tForward{focusedName()};
        // The starting field is already noted, so n fields take n - 1 presses; the 13 of Ping take
        // 12.
        for (int tStep = 1; tStep < order.size(); ++tStep) {
            key(Qt::Key_Tab);
            tForward << focusedName();
        }
        QCOMPARE(tForward, tOrder);
        // Starts from the last field, where the forward walk has just ended; QCOMPARE has returned
        // already if it ended elsewhere.
        QStringList tBackward{focusedName()};
        for (int tStep = 1; tStep < order.size(); ++tStep) {
            // Shift+Tab reaches Qt widgets as Key_Backtab with Shift, so that is what is sent.
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            // Names are put in front, so a correct walk back gives the same list as the one
            // forward.
            tBackward.prepend(focusedName());
        }
        QCOMPARE(tBackward, tOrder);
    }

    // Port Scan of closed loopback ports: long enough (a pause of 500 ms between ports) to be
    // cancelled while it runs.
    void portScanByKeyboardOnly()
    {
        // A known start on another tab, so that the switch really happens by keyboard whatever ran
        // before.
        ui()->uxTools_TabWidget->setCurrentWidget(ui()->uxTools_Ping_Tab);
        ui()->uxTools_Ping_QLineEdit->setFocus(Qt::OtherFocusReason);
        // Ctrl+Tab moves on by one tab. After as many presses as there are tabs the loop ends, so
        // a switch that does not work fails the check below instead of hanging.
        for (int tTab = 0; tTab < ui()->uxTools_TabWidget->count()
                           && ui()->uxTools_TabWidget->currentWidget() != ui()->uxTools_PortScan_Tab;
             ++tTab)
            key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(ui()->uxTools_TabWidget->currentWidget(), ui()->uxTools_PortScan_Tab);
        // The tab's focus is where it was left; Tab leads round to the host field.
        QVERIFY2(ui()->uxTools_PortScan_Tab->isAncestorOf(focused()), qPrintable(focusedName()));
        // The tab has 12 stops in the list above, so 20 presses are enough to come round from any
        // of them.
        for (int tStep = 0; tStep < 20 && focused() != ui()->uxTools_PortScan_QLineEdit; ++tStep)
            key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QString("uxTools_PortScan_QLineEdit"));

        type("127.0.0.1");
        // The first Tab lands on the list button beside the host field, the second on the ports.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QString("uxTools_PortScan_Ports"));
        type("1-300");
        // Back over the same button, since the scan is started by Return in the host field.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QString("uxTools_PortScan_QLineEdit"));

        // The button's text tells the state: Scan when idle, Cancel while a scan runs.
        QPushButton* tSubmit = ui()->uxTools_PortScan_SubmitBtn;
        key(Qt::Key_Return);
        // The scan starts through the event loop, so this waits for the text to change, by default
        // up to 5 seconds.
        QTRY_COMPARE(tSubmit->text(), QString("Cancel"));
        // The disabled host field hands the focus on; Escape reaches the window from there.
        QVERIFY(focused()->isEnabled());
        // Escape stands for the Cancel button. 299 pauses of 500 ms come to about 150 seconds, far
        // more than the wait below, so the return to Scan can only come from the key.
        key(Qt::Key_Escape);
        QTRY_COMPARE(tSubmit->text(), QString("Scan"));
        // The fields that were locked for the run have to be usable again after a cancel.
        QVERIFY(ui()->uxTools_PortScan_QLineEdit->isEnabled());
        // One host was scanned, and its row stays in the results although the scan was cut short;
        // it is what the report menu then has to offer.
        QCOMPARE(ui()->uxTools_PortScan_QTreeView->model()->rowCount(), 1);

        // Filled while the menu is open and compared after it has closed, since a failing QCOMPARE
        // inside the lambda would leave only the lambda.
        QStringList tOffered;
        QString tActive;
        // An open menu holds up the code that opened it, so the first function sends Ctrl+S and
        // the second is handed the menu to read and close.
        QVERIFY(kbModalDriver::mxAnswer<QMenu>([] { key(Qt::Key_S, Qt::ControlModifier); },
                                               [&](QMenu* pxMenu) {
                                                   for (QAction* tAction : pxMenu->actions())
                                                       tOffered << tAction->text();
                                                   // The preselected entry may be set a moment after
                                                   // the menu appears, so wait for it before reading
                                                   // its text.
                                                   QTRY_VERIFY(pxMenu->activeAction());
                                                   tActive = pxMenu->activeAction()->text();
                                                   // Closes the menu without choosing, so no report is
                                                   // saved and no file dialog follows.
                                                   QTest::keyClick(pxMenu, Qt::Key_Escape);
                                               }));
        QCOMPARE(tOffered, (QStringList{"Full Report", "Compact Report"}));
        QCOMPARE(tActive, QString("Full Report")); // Return saves at once
    }

    void menusHaveMnemonics()
    {
        // Covers both menus and, below, each of their entries.
        for (QMenu* tMenu : {ui()->uxMenu_File, ui()->uxMenu_Help}) {
            QVERIFY2(tMenu->title().contains('&'), qPrintable(tMenu->title()));
            // A new set for each menu: a letter has to be unique within its own menu, but File and
            // Help may share one.
            QSet<QChar> tLetters;
            for (QAction* tAction : tMenu->actions()) {
                const int tAmp = tAction->text().indexOf('&');
                // An entry without & fails here. That includes a separator, whose text is empty,
                // so adding one to these menus means changing this loop.
                QVERIFY2(tAmp >= 0, qPrintable(tAction->text()));
                // The letter after & is the mnemonic. Lower case makes &Save and &search clash, as
                // they would on the keyboard.
                const QChar tLetter = tAction->text().at(tAmp + 1).toLower();
                // With a letter used twice, Qt only moves between the entries and triggers
                // neither, so a second use is a failure.
                QVERIFY2(!tLetters.contains(tLetter), qPrintable(tAction->text()));
                tLetters << tLetter;
            }
        }
    }
};

// Unlike the GUI-less variant, this creates a QApplication, which has to exist before the main
// window and its menus.
QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
