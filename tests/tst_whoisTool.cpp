// The Domain Whois and IP Whois tabs with the whole program up and no name server reachable
// (loopback only): the failures a user meets first, and the double-click opener.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "kbBuildSettings.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QDesktopServices>
#include <QStandardItemModel>
#include <QToolTip>
#include <QtTest>

// Takes the place of the desktop's browser.
class cxOpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of opening and compared as a whole list, so a second, unwanted open fails
    // the test as surely as a missing one.
    QList<QUrl> mUrls;
public Q_SLOTS:
    // Called by its name as a string through setUrlHandler, so it has to stay a slot that takes
    // one QUrl.
    void mxOpen(const QUrl& pxUrl) { mUrls.append(pxUrl); }
};

class tst_whoisTool : public QObject
{
    Q_OBJECT
private:
    // Borrowed from the running main window in initTestCase and not owned here.
    Ui::cxQMainWindow* ui = nullptr;
    // Gives null when the view's model is of another class, for instance a proxy; the tests use
    // the result unchecked.
    static QStandardItemModel* mxModel(QTreeView* pxTree) { return qobject_cast<QStandardItemModel*>(pxTree->model()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(kbTestApp::mxStart());
        ui = gApp.mMainWindow->ui;
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void emptyFieldShowsTheTooltip()
    {
        // A lone comma is not an empty text, yet it holds no host, so it must end in the same
        // message as an empty field.
        ui->uxTools_WhoisIp_QLineEdit->setText(",");
        ui->uxTools_WhoisIp_SubmitBtn->click();
        QTRY_COMPARE(QToolTip::text(), QString("Please enter at least one target host."));
        // Zero rows can be expected because Qt Test runs the slots in the order of their
        // declaration, and no earlier one submits on this tab.
        QCOMPARE(mxModel(ui->uxTools_WhoisIp_QTreeView)->rowCount(), 0);
    }

    void unresolvableNameOnIpWhois()
    {
        QStandardItemModel* model = mxModel(ui->uxTools_WhoisIp_QTreeView);
        ui->uxTools_WhoisIp_QLineEdit->setText("no-such-host.invalid");
        ui->uxTools_WhoisIp_SubmitBtn->click();
        // Checked without waiting: the click itself must add the row, with an icon that stays
        // until the lookup ends.
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->item(0, 0)->icon().isNull());
        // The vanished icon is the sign that the result is in. The macro keeps the event loop
        // running meanwhile, so the answer can arrive.
        QTRY_VERIFY_WITH_TIMEOUT(model->item(0, 0)->icon().isNull(), 30000);
        QCOMPARE(model->item(0, 0)->data(Qt::UserRole).toString(),
                 QString("<img src=:/r/img/info_12.png>&nbsp; <B>Whois Result for IP address no-such-host.invalid</B><p>"
                         "Cannot resolve Hostname to IP Address"));
        QCOMPARE(model->item(0, 0)->text(), QString("no-such-host.invalid"));
        QCOMPARE(model->item(0, 1)->text(), QString());
        QCOMPARE(model->item(0, 2)->text(), QString());
        QVERIFY(ui->uxTools_WhoisIp_QTextBrowser->toPlainText().contains("Cannot resolve Hostname to IP Address"));
    }

    // The root server's name does not resolve (no name server): three tries of 10 s each, then
    // the page names the server and the cause.
    void unresolvableRootServerIsNamed()
    {
        QStandardItemModel* model = mxModel(ui->uxTools_WhoisDomain_QTreeView);
        ui->uxTools_WhoisDomain_QLineEdit->setText("example.test");
        ui->uxTools_WhoisDomain_SubmitBtn->click();
        // Three tries of 10 s take about 30 s, so 60 s leaves as much again for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(model->item(0, 0)->icon().isNull(), 60000);
        const QString page = model->item(0, 0)->data(Qt::UserRole).toString();
        QVERIFY2(page.endsWith(QString("<B>Whois Result for example.test</B><p>The whois server ") + kbBuildSettings::WhoisRootServer
                               + " (port 43) could not be asked: its name does not resolve to an address."),
                 qPrintable(page));
        QCOMPARE(model->item(0, 1)->text(), QString("?"));
        QCOMPARE(model->item(0, 2)->text(), QString());
    }

    void doubleClickOpensTheDomain()
    {
        cxOpenedUrls opened;
        // From here on an http address opened through QDesktopServices goes to the recorder
        // instead of a browser.
        QDesktopServices::setUrlHandler("http", &opened, "mxOpen");
        ui->uxTools_WhoisDomain_QLineEdit->setText("example.test");
        ui->uxTools_WhoisDomain_SubmitBtn->click();
        QTreeView* tree = ui->uxTools_WhoisDomain_QTreeView;
        emit tree->doubleClicked(mxModel(tree)->index(0, 2));
        // An invalid index, as for a click beside the rows, must open nothing; the list below
        // therefore still holds one address.
        emit tree->doubleClicked(QModelIndex());
        // Done before the comparison, because a failing QCOMPARE returns at once and would skip
        // it.
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(opened.mUrls, QList<QUrl>{QUrl("http://example.test")});
    }
};

QTEST_MAIN(tst_whoisTool)
#include "tst_whoisTool.moc"
