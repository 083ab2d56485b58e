/*
 * Drives the list editor dialog, the selection list it opens and the tool tabs' list-edit buttons
 * as a user would, by keys, clicks and menus. Most tests build an editor with mxEditor, act on its
 * widgets, found by object name, and compare the model's rows, where a blank entry row normally
 * stands last. Dialogs that block are run through kbModalDriver::mxAnswer, which takes one
 * callable to open the dialog and one to answer it. The main window made in initTestCase is shared
 * by the tests of the tool tabs, and the clipboard is shared by the copy and paste tests, which
 * set or fill it before they use it.
 */
#include "dialogs/cxDlgListEditor.h"
#include "dialogs/cxDlgSelectionList.h"
#include "dialogs/cxFunctionsGui.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "kbModalDriver.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/sxAppContext.h"
#include "tools/cxDnsBlacklistTable.h"
#include "tools/cxWellKnownPorts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// With the overload for unique_ptr below, this lets mxW take either a plain pointer or the owner
// that mxEditor returns.
QObject* mxObj(QObject* pxObject)
{
    return pxObject;
}

template <typename D>
QObject* mxObj(const std::unique_ptr<D>& pxObject)
{
    return pxObject.get();
}

// The widget of a dialog by its object name; a missing one ends the test program.
template <typename T, typename D>
T* mxW(const D& pxOwner, const char* pxName)
{
    // The owner's type depends on a template parameter, so the word template is needed for
    // findChild<T*> to be parsed as a call.
    T* tWidget = mxObj(pxOwner)->template findChild<T*>(pxName);
    if (tWidget == nullptr)
        qFatal("no widget %s", pxName);
    return tWidget;
}

// Shows the dialog without running it modally, so a test goes on at once and can ask which widgets
// are visible. The caller owns the dialog, which goes when the pointer leaves scope.
std::unique_ptr<cxDlgListEditor> mxEditor(const QStringList& pxItems)
{
    auto tDialog = std::make_unique<cxDlgListEditor>(nullptr, pxItems, "Host List Editor", "",
                                                     "Add Multiple Hosts", "Please enter hosts",
                                                     "Save", "Cancel");
    tDialog->show();
    return tDialog;
}

// Reads the rows straight from the model, blank entry row included, whereas mxResultList gives the
// trimmed list without it.
QStringList mxRows(cxDlgListEditor& pxDialog)
{
    return qobject_cast<QStringListModel*>(mxW<QTableView>(&pxDialog, "uxTableView")->model())->stringList();
}

// The table's cell editor, or null when no cell is being typed in. An editor that was closed may
// still be a child of the table until it is deleted, so only a visible one counts.
QLineEdit* mxOpenEditor(cxDlgListEditor& pxDialog)
{
    for (QLineEdit* tEdit : mxW<QTableView>(&pxDialog, "uxTableView")->findChildren<QLineEdit*>()) {
        if (tEdit->isVisible())
            return tEdit;
    }
    return nullptr;
}

// Leaves exactly the given rows selected. It goes through the selection model, so the current row
// stays where it was and no mouse events are involved.
void mxSelectRows(cxDlgListEditor& pxDialog, const QList<int>& pxRows)
{
    QTableView* tTable = mxW<QTableView>(&pxDialog, "uxTableView");
    tTable->clearSelection();
    for (int tRow : pxRows)
        tTable->selectionModel()->select(tTable->model()->index(tRow, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The marker returned on failure differs from the expected content, so the comparison fails with a
// readable text.
QByteArray mxReadAll(const QString& pxPath)
{
    QFile tFile(pxPath);
    return tFile.open(QIODevice::ReadOnly) ? tFile.readAll() : QByteArray("<unreadable>");
}

} // namespace

class tst_dlglisteditor : public QObject
{
    Q_OBJECT
    QTemporaryDir mDataDir;

private Q_SLOTS:
    // The export asks for its file through the controller's save dialog.
    void initTestCase()
    {
        gApp.mDataDirectory = mDataDir.path();
        // The order matters: cxToolsGui takes the window just made, and the wiring and the tabs
        // are then called on that object.
        gApp.mMainWindow = new cxQMainWindow();
        gApp.mToolsGui = new cxToolsGui(gApp.mMainWindow);
        gApp.mToolsGui->mxWireWindow();
        gApp.mToolsGui->mxMakeEveryTab(); // the tests reach every tab's widgets
    }
    void cleanupTestCase() { delete gApp.mMainWindow; }

    void opensWithBlankEntryRow()
    {
        auto tEmpty = mxEditor({""});
        // An empty list gives one row, not two: its blank row serves as the entry row. A list with
        // content gets the blank row added at its end.
        QCOMPARE(mxRows(*tEmpty), QStringList{""});
        QVERIFY2(mxOpenEditor(*tEmpty) != nullptr, "an empty field starts in typing mode");

        auto tOne = mxEditor({"a"});
        QCOMPARE(mxRows(*tOne), (QStringList{"a", ""}));
        QCOMPARE(mxW<QTableView>(tOne, "uxTableView")->currentIndex().row(), 0);
        QVERIFY(mxOpenEditor(*tOne) == nullptr);

        // isHidden tells whether the widget itself was hidden, whatever its parents' state. The
        // casts give the list's elements one common type.
        for (QWidget* tHidden :
             {static_cast<QWidget*>(mxW<QPushButton>(tOne, "uxBtnAdd")), static_cast<QWidget*>(mxW<QPushButton>(tOne, "uxBtnAddMultiple")),
              static_cast<QWidget*>(mxW<QPushButton>(tOne, "uxBtnDelete")), static_cast<QWidget*>(mxW<QPushButton>(tOne, "uxBtnAddWellKnown")),
              static_cast<QWidget*>(mxW<QToolButton>(tOne, "uxBtnSmartPasteAddToList")), mxW<QWidget>(tOne, "uxContainer_SmartText")})
            QVERIFY2(tHidden->isHidden(), qPrintable(tHidden->objectName()));
        QVERIFY(mxW<QPushButton>(tOne, "uxBtnSmartPaste")->isVisible());
    }

    void resultIsTrimmedWithoutBlankEntryRow()
    {
        auto tDialog = mxEditor({" a ", "", "b\t"});
        // Only the blank entry row that the dialog added at the end is dropped. The blank row
        // between "a" and "b" belongs to the input and stays.
        QCOMPARE(tDialog->mxResultList(), (QStringList{"a", "", "b"}));
    }

    void typingMovesOnToNextRow()
    {
        auto tDialog = mxEditor({""});
        // The keys below go to the application's focus widget, which exists only while the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(tDialog.get()));
        QTRY_VERIFY(mxOpenEditor(*tDialog) != nullptr);
        QStringList tExpected{""};
        for (const QString& tEntry : {QString("a.b"), QString("c.d")}) {
            // The focus widget is asked for anew each time, because Return ends the editor of one
            // row and typing goes on in the next.
            QTest::keyClicks(QApplication::focusWidget(), tEntry);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The entry goes in before the last, blank element: {""} becomes {"a.b", ""} and then
            // {"a.b", "c.d", ""}.
            tExpected.insert(tExpected.size() - 1, tEntry);
            QTRY_COMPARE(mxRows(*tDialog), tExpected);
        }
        QCOMPARE(mxRows(*tDialog), (QStringList{"a.b", "c.d", ""}));
        QCOMPARE(mxW<QTableView>(tDialog, "uxTableView")->currentIndex().row(), 2);

        // After a deletion the follow-up is in force again.
        mxSelectRows(*tDialog, {0});
        tDialog->mxOnBtnDelete();
        // The deletion left "c.d" and the blank row, so row 1 is the entry row. Filling it must
        // add a new blank row and move the current row on to 2.
        mxW<QTableView>(tDialog, "uxTableView")->model()->setData(mxW<QTableView>(tDialog, "uxTableView")->model()->index(1, 0), "e.f");
        QCOMPARE(mxRows(*tDialog), (QStringList{"c.d", "e.f", ""}));
        QCOMPARE(mxW<QTableView>(tDialog, "uxTableView")->currentIndex().row(), 2);
    }

    void deleteKeepsBlankRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank entry row only") << "key" << QStringList{"a"} << QList<int>{1}
                                              << QStringList{"a", ""};
        // All four rows are selected, the added entry row included. The two with text go, while
        // the row holding a space and the entry row stay.
        QTest::newRow("blank in between") << "key" << QStringList{"a", " ", "b"}
                                          << QList<int>{0, 1, 2, 3} << QStringList{" ", ""};
        QTest::newRow("menu") << "menu" << QStringList{"a", "b"} << QList<int>{1}
                              << QStringList{"a", ""};
        QTest::newRow("button slot") << "slot" << QStringList{"a", "b"} << QList<int>{0}
                                     << QStringList{"b", ""};
    }
    void deleteKeepsBlankRows()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, expected);
        auto tDialog = mxEditor(items);
        mxSelectRows(*tDialog, selected);
        if (how == "key") {
            QTest::keyClick(mxW<QTableView>(tDialog, "uxTableView"), Qt::Key_Delete);
        } else if (how == "menu") {
            // The menu blocks until it is answered, so it is opened by emitting the table's signal
            // inside the driver.
            QVERIFY(kbModalDriver::mxAnswer<QMenu>(
                [&]() { emit mxW<QTableView>(tDialog, "uxTableView")->customContextMenuRequested(QPoint(5, 5)); },
                [](QMenu* pxMenu) {
                    // The entry is found by its text, so its place in the menu may change. Return
                    // then triggers the active entry.
                    for (QAction* tAction : pxMenu->actions()) {
                        if (tAction->text() == "Delete")
                            pxMenu->setActiveAction(tAction);
                    }
                    QTest::keyClick(pxMenu, Qt::Key_Return);
                }));
        } else {
            tDialog->mxOnBtnDelete();
        }
        QCOMPARE(mxRows(*tDialog), expected);
    }

    void deletingEverythingLeavesOneEmptyRow()
    {
        auto tDialog = mxEditor({"a"});
        // Without its entry row the list holds only "a", so deleting the selection would leave no
        // row at all; the editor has to put an empty one back.
        mxW<QTableView>(tDialog, "uxTableView")->model()->removeRow(1); // as Add Well-Known leaves it
        tDialog->mxSelectAll();
        tDialog->mxOnBtnDelete();
        QCOMPARE(mxRows(*tDialog), QStringList{""});
    }

    void pasteTakesHostsOnce()
    {
        auto tDialog = mxEditor({"x.y", "", "x.y"});
        QApplication::clipboard()->setText(
            "Visit http://a.b/start and 10.0.0.1, or 10.0.0.1 and 010.0.0.1, A.B and X.Y");
        QTest::keyClick(mxW<QTableView>(tDialog, "uxTableView"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(mxRows(*tDialog), (QStringList{"x.y", "a.b", "10.0.0.1", ""}));
        QVERIFY(mxW<QWidget>(tDialog, "uxContainer_SmartText")->isHidden());
    }

    void smartPastePanelTakesPortsAndCloses()
    {
        auto tDialog = mxEditor({"21"});
        // Outside host mode the text is read for ports: 25, 110 and the range 80-90 are new, 21 is
        // there already, and "tcp" is passed over.
        tDialog->mHostMode = false;
        QTest::mouseClick(mxW<QPushButton>(tDialog, "uxBtnSmartPaste"), Qt::LeftButton);
        QVERIFY(mxW<QWidget>(tDialog, "uxContainer_SmartText")->isVisible());
        QVERIFY(mxW<QToolButton>(tDialog, "uxBtnSmartPasteAddToList")->isVisible());
        mxW<QPlainTextEdit>(tDialog, "uxQTextEdit_SmartPaste")->setPlainText("21 25\n110 80-90 tcp 21");
        QTest::mouseClick(mxW<QToolButton>(tDialog, "uxBtnSmartPasteAddToList"), Qt::LeftButton);
        QCOMPARE(mxRows(*tDialog), (QStringList{"21", "25", "110", "80-90", ""}));
        QVERIFY(mxW<QPlainTextEdit>(tDialog, "uxQTextEdit_SmartPaste")->toPlainText().isEmpty());
        // The panel may still be closing when the click returns, so this check waits for it.
        QTRY_VERIFY(mxW<QWidget>(tDialog, "uxContainer_SmartText")->isHidden());
        QVERIFY(mxW<QWidget>(tDialog, "uxMainContainer")->isVisible());
    }

    void copyAndExportWholeList()
    {
        auto tDialog = mxEditor({"a", "b"});
        mxSelectRows(*tDialog, {0});
        QTest::keyClick(mxW<QTableView>(tDialog, "uxTableView"), Qt::Key_C, Qt::ControlModifier);
        // One row is selected, yet the whole list is copied, without the blank entry row. The
        // clipboard gets plain line feeds, the exported file below carriage return and line feed.
        QCOMPARE(QApplication::clipboard()->text(), QString("a\nb\n"));

        QTemporaryDir tDir;
        const QString tPath = tDir.filePath("list.txt");
        QVERIFY(kbModalDriver::mxAnswer<QFileDialog>(
            [&]() { QTest::mouseClick(mxW<QPushButton>(tDialog, "uxBtnExportFile"), Qt::LeftButton); },
            [&](QFileDialog* pxDialog) {
                kbModalDriver::mxChooseFile(pxDialog, tPath);
            }));
        QCOMPARE(mxReadAll(tPath), QByteArray("a\r\nb\r\n"));
    }

    void failedExportShowsError()
    {
        auto tDialog = mxEditor({"a"});
        QTemporaryDir tDir;
        const QString tPath = tDir.filePath("taken");
        QVERIFY(QDir().mkdir(tPath)); // a directory in place of the file fails even for root
        QString tTitle, tText;
        QVERIFY(kbModalDriver::mxAnswer<QMessageBox>(
            [&]() { QVERIFY(!tDialog->mxExportFile(tPath)); },
            [&](QMessageBox* pxBox) {
                // Title and text are copied while the box is open and compared after it has
                // closed. The box has to be dismissed here, or mxExportFile would not return.
                tTitle = pxBox->windowTitle();
                tText = pxBox->text();
                pxBox->reject();
            }));
        QCOMPARE(tTitle, QString("Error"));
        QVERIFY2(tText.contains(tPath), qPrintable(tText));
    }

    void importParsesFileUpToZeroByte()
    {
        QTemporaryDir tDir;
        const QString tPath = tDir.filePath("hosts.txt");
        QFile tFile(tPath);
        QVERIFY(tFile.open(QIODevice::WriteOnly));
        // The length is given because the text holds a zero byte, at which the array would
        // otherwise end: 13 characters, the zero and "e.f" make 17. "e.f" lies behind the zero and
        // must not be imported.
        tFile.write(QByteArray("mail a.b, c.d\0e.f", 17));
        tFile.close();

        auto tDialog = mxEditor({"a.b"});
        QVERIFY(kbModalDriver::mxAnswer<QFileDialog>(
            [&]() { QTest::mouseClick(mxW<QPushButton>(tDialog, "uxBtnImportFile"), Qt::LeftButton); },
            [&](QFileDialog* pxDialog) {
                kbModalDriver::mxChooseFile(pxDialog, tPath);
            }));
        QCOMPARE(mxRows(*tDialog), (QStringList{"a.b", "c.d", ""}));

        // A file that cannot be opened leaves the rows as they are. No driver is waiting here, so
        // a modal message would leave the test hanging.
        tDialog->mxImportFile(tDir.filePath("missing"));
        QCOMPARE(mxRows(*tDialog), (QStringList{"a.b", "c.d", ""}));

        // A quit request closes the open-file dialog like any other modal dialog.
        QVERIFY(kbModalDriver::mxAnswer<QFileDialog>(
            [&]() { QTest::mouseClick(mxW<QPushButton>(tDialog, "uxBtnImportFile"), Qt::LeftButton); },
            [&](QFileDialog*) { gApp.mDialogs->mxCloseDialogs(); }));
        QCOMPARE(mxRows(*tDialog), (QStringList{"a.b", "c.d", ""}));
    }

    void addWellKnownShowsPresentItemsGray_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<QStringList>("expected");
        // Gray marks an item as present but does not lock it: choosing 25 again adds a second 25.
        // In both rows the blank entry row is gone afterwards.
        QTest::newRow("all present") << QStringList{"21", "25"} << true
                                     << QStringList{"21", "25", "25"};
        QTest::newRow("none present") << QStringList{"80"} << false
                                      << QStringList{"80", "25"};
    }
    void addWellKnownShowsPresentItemsGray()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, noteShown);
        QFETCH(QStringList, expected);
        auto tDialog = mxEditor(items);
        tDialog->mHostMode = false;
        // The button starts hidden, as an earlier test checks, and has to be shown before it can
        // be clicked.
        mxW<QPushButton>(tDialog, "uxBtnAddWellKnown")->show();
        // The two lists go together by position: the second is what the selection list shows, the
        // first what is added to the rows.
        tDialog->mxSetWellKnownItems({"21", "25"}, {"21\tftp", "25\tsmtp"});

        QStringList tShown;
        QList<bool> tGray;
        bool tNote = false;
        QString tTitle;
        QVERIFY(kbModalDriver::mxAnswer<cxDlgSelectionList>(
            [&]() { QTest::mouseClick(mxW<QPushButton>(tDialog, "uxBtnAddWellKnown"), Qt::LeftButton); },
            [&](cxDlgSelectionList* pxList) {
                QAbstractItemModel* tModel = mxW<QListView>(pxList, "uxListView")->model();
                for (int i = 0; i < tModel->rowCount(); ++i) {
                    const QModelIndex tIndex = tModel->index(i, 0);
                    tShown << tIndex.data().toString();
                    tGray << (tIndex.data(Qt::ForegroundRole).value<QBrush>().color() == Qt::gray);
                }
                tNote = mxW<QLabel>(pxList, "uxFooter")->isVisible();
                tTitle = pxList->windowTitle();
                mxW<QListView>(pxList, "uxListView")->selectionModel()->select(
                    tModel->index(1, 0), QItemSelectionModel::ClearAndSelect);
                mxW<QDialogButtonBox>(pxList, "uxButtonBox")->buttons().at(0)->click();
            }));
        QCOMPARE(tShown, (QStringList{"21\tftp", "25\tsmtp"}));
        QCOMPARE(tGray, (QList<bool>{items.contains("21"), items.contains("25")}));
        QCOMPARE(tNote, noteShown);
        // The selection list takes its title from the fifth argument that mxEditor passes.
        QCOMPARE(tTitle, QString("Add Multiple Hosts"));
        QCOMPARE(mxRows(*tDialog), expected);
    }

    // The list-edit buttons of the tool tabs open the editor on their field and write the
    // accepted list back, comma-joined.
    void listEditButtonsWriteBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("after");
        QTest::newRow("ping hosts") << "uxTools_Ping_ListEditBtn" << "uxTools_Ping_QLineEdit"
                                    << "a.b,c.d" << "Host List Editor" << "edit" << "a#b.c,c.d";
        QTest::newRow("cancel keeps field") << "uxTools_DnsLookup_ListEditBtn" << "uxTools_DnsLookup_QLineEdit"
                                            << "x.y" << "Host List Editor" << "cancel" << "x.y";
        QTest::newRow("ports") << "uxTools_PortScan_Ports_ListEditBtn" << "uxTools_PortScan_Ports"
                               << "21" << "Port Range Editor" << "add" << "21,25";
        // Here the selection list is opened and then cancelled, so the editor is accepted without
        // an entry and the field has to stay empty.
        QTest::newRow("blacklists") << "uxTools_Blacklist_Servers_ListEditBtn" << "uxTools_BlackList_Servers"
                                    << "" << "DNS Blacklist Servers Editor" << "add" << "";
    }
    void listEditButtonsWriteBack()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, title);
        QFETCH(QString, how);
        QFETCH(QString, after);
        // The port list is the shipped one beside the executable; other tests read it too.
        const QStringList tShippedPorts = cxWellKnownPorts::mxReadLines();
        QVERIFY(tShippedPorts.size() > 2);
        auto* tField = mxW<QLineEdit>(gApp.mMainWindow, qPrintable(field));
        // Kept for the comparison at the end: the field must have the very same validator again
        // once the editor is closed, after a cancel too.
        const QValidator* tValidator = tField->validator();
        tField->setText(before);

        QString tTitle;
        bool tWellKnownVisible = false;
        QStringList tShown;
        // The calls nest: this one answers the editor, and from inside it the "add" rows answer
        // the selection list that the editor opens. The inner list must be closed before the
        // editor's own button is clicked.
        QVERIFY(kbModalDriver::mxAnswer<cxDlgListEditor>(
            [&]() { mxW<QPushButton>(gApp.mMainWindow, qPrintable(button))->click(); },
            [&](cxDlgListEditor* pxEditor) {
                tTitle = pxEditor->windowTitle();
                tWellKnownVisible = mxW<QPushButton>(pxEditor, "uxBtnAddWellKnown")->isVisible();
                if (how == "edit") {
                    // Set while the field's validator is off, so "#" survives.
                    QAbstractItemModel* tModel = mxW<QTableView>(pxEditor, "uxTableView")->model();
                    tModel->setData(tModel->index(0, 0), "a#b.c");
                }
                if (how == "add") {
                    kbModalDriver::mxAnswer<cxDlgSelectionList>(
                        [&]() { mxW<QPushButton>(pxEditor, "uxBtnAddWellKnown")->click(); },
                        [&](cxDlgSelectionList* pxList) {
                            QAbstractItemModel* tModel = mxW<QListView>(pxList, "uxListView")->model();
                            for (int i = 0; i < tModel->rowCount(); ++i)
                                tShown << tModel->index(i, 0).data().toString();
                            const bool tPorts = field == "uxTools_PortScan_Ports";
                            // The pattern has to fit a whole line, so port 25 is found and not,
                            // say, 125. The list shows the shipped lines in their order, so the
                            // line's index is also its row.
                            if (tPorts)
                                mxW<QListView>(pxList, "uxListView")->selectionModel()->select(
                                    tModel->index(tShippedPorts.indexOf(QRegularExpression("25\t.*")), 0),
                                    QItemSelectionModel::ClearAndSelect);
                            mxW<QDialogButtonBox>(pxList, "uxButtonBox")->buttons().at(tPorts ? 0 : 1)->click();
                        });
                }
                // The buttons are taken by position: 0 accepts and 1 cancels, as in the selection
                // list.
                mxW<QDialogButtonBox>(pxEditor, "uxButtonBox")->buttons().at(how == "cancel" ? 1 : 0)->click();
            }));
        QCOMPARE(tTitle, title);
        QCOMPARE(tWellKnownVisible, how == "add");
        QCOMPARE(tField->text(), after);
        QCOMPARE(tField->validator(), tValidator);
        if (field == "uxTools_PortScan_Ports") {
            QCOMPARE(tShown, tShippedPorts);
        } else if (how == "add") {
            const auto tTable = cxDnsBlacklistTable::mxWellKnown();
            QCOMPARE(tShown.size(), tTable.size());
            // The first row shows the second value of the table's first entry, followed by its key
            // in brackets.
            QCOMPARE(tShown.first(), tTable.first().value(1) + " (" + tTable.firstKey() + ")");
        }
    }

    void selectionListAnswers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("empty model accepted") << 0 << "accept" << int(QDialog::Accepted) << QList<int>{};
        QTest::newRow("double-click") << 3 << "double-click" << int(QDialog::Accepted) << QList<int>{2};
        QTest::newRow("cancel") << 3 << "cancel" << int(QDialog::Rejected) << QList<int>{};
        QTest::newRow("window closed") << 3 << "close" << int(QDialog::Rejected) << QList<int>{};
        QTest::newRow("quit request") << 3 << "quit" << int(QDialog::Rejected) << QList<int>{};
    }
    void selectionListAnswers()
    {
        QFETCH(int, rows);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QList<int>, selected);
        QStandardItemModel tModel;
        for (int i = 0; i < rows; ++i)
            tModel.appendRow(new QStandardItem(QString::number(i)));
        cxDlgSelectionList tDialog(nullptr, &tModel, 0, "Title", "Prompt", "Add", "Cancel");
        mxW<QListView>(&tDialog, "uxListView")->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QCOMPARE(mxW<QLabel>(&tDialog, "uxLabel")->text(), QString("Prompt"));
        QVERIFY(mxW<QLabel>(&tDialog, "uxFooter")->isHidden());

        // Neither Accepted nor Rejected has the value -1, so a dialog that did not return a result
        // fails the comparison.
        int tResult = -1;
        QVERIFY(kbModalDriver::mxAnswer<cxDlgSelectionList>(
            [&]() { tResult = cxFunctionsGui::mxExecRegistered(&tDialog); },
            [&](cxDlgSelectionList* pxDialog) {
                QListView* tView = mxW<QListView>(pxDialog, "uxListView");
                const QList<QAbstractButton*> tButtons = mxW<QDialogButtonBox>(pxDialog, "uxButtonBox")->buttons();
                if (how == "accept") {
                    tButtons.at(0)->click();
                } else if (how == "cancel") {
                    tButtons.at(1)->click();
                } else if (how == "close") {
                    pxDialog->close();
                } else if (how == "quit") {
                    // Ends the dialog from outside, without a button; the call that runs it must
                    // then return Rejected, as after a cancel.
                    gApp.mDialogs->mxCloseDialogs();
                } else {
                    // Row 0 is selected and the Ctrl-click adds row 2. The plain double-click then
                    // narrows the selection to row 2 and accepts, so {2} is expected and not {0,
                    // 2}.
                    tView->selectionModel()->select(tModel.index(0, 0), QItemSelectionModel::Select);
                    const QPoint tAt = tView->visualRect(tModel.index(2, 0)).center();
                    QTest::mouseClick(tView->viewport(), Qt::LeftButton, Qt::ControlModifier, tAt);
                    QTest::mouseDClick(tView->viewport(), Qt::LeftButton, Qt::NoModifier, tAt);
                }
            }));
        QCOMPARE(tResult, result);
        QList<int> tSelected;
        for (const QModelIndex& tIndex : mxW<QListView>(&tDialog, "uxListView")->selectionModel()->selectedIndexes())
            tSelected << tIndex.row();
        // The selection counts only when the dialog was accepted; after a rejection it may hold
        // anything.
        if (result == QDialog::Accepted)
            QCOMPARE(tSelected, selected);
    }
};

// These tests use widgets, so they need the full QApplication that this macro creates.
QTEST_MAIN(tst_dlglisteditor)
#include "tst_dlglisteditor.moc"
