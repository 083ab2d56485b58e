// The Blacklist Lookup tab with the whole program up and no name server reachable (loopback
// only): rows, tooltips, the default blacklists and the finished page of a host whose zones
// all end offline.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"

#include <QStandardItemModel>
#include <QToolTip>
#include <QtTest>

class tst_blacklistTool : public QObject
{
    Q_OBJECT
private:
    Ui::cxQMainWindow* ui = nullptr;
    QStandardItemModel* mxModel() { return qobject_cast<QStandardItemModel*>(ui->uxTools_Blacklist_QTreeView->model()); }
    bool mxIdle() { return ui->uxTools_Blacklist_SubmitBtn->text() == "Lookup"; }
    void mxRun(const QString& pxHosts, const QString& pxZones, bool pxMailServers)
    {
        ui->uxTools_Blacklist_QLineEdit->setText(pxHosts);
        ui->uxTools_BlackList_Servers->setText(pxZones);
        ui->uxTools_Blacklist_CheckMailservers->setChecked(pxMailServers);
        ui->uxTools_Blacklist_SubmitBtn->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A first start: no form history from an earlier run of this test.
        QVERIFY(kbTestApp::mxStart([] { QFile::remove(QDir(gApp.mDataDirectory).filePath("conf.dat")); }));
        ui = gApp.mMainWindow->ui;
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void firstStartHasTheDefaultBlacklists()
    {
        const QStringList zones = ui->uxTools_BlackList_Servers->text().split(',');
        QCOMPARE(zones.size(), 45);
        QStringList sorted = zones;
        sorted.sort();
        QCOMPARE(zones, sorted);
        QVERIFY(ui->uxTools_Blacklist_CheckMailservers->isChecked());

        ui->uxTools_BlackList_Servers->setText("x.test");
        ui->uxTools_Blacklist_Servers_DefaultListBtn->click();
        QCOMPARE(ui->uxTools_BlackList_Servers->text(), zones.join(','));
    }

    // Nothing starts without a host, a blacklist or a resolver that is an address.
    void badFieldShowsTheTooltip_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QString>("zones");
        QTest::addColumn<QString>("resolver");
        QTest::addColumn<QString>("tooltip");
        const QString empty = "Please enter at least one DNS Blacklist Server.";
        const QString noAddress = "The resolver \"%1\" is no address. Give an address with an optional port, or "
                                  "choose the system resolver.";
        QTest::newRow("no blacklist") << "192.0.2.1" << " , " << "System resolver" << empty;
        QTest::newRow("no host") << ",," << "zone.test" << "System resolver" << empty;
        QTest::newRow("resolver by name") << "192.0.2.1" << "zone.test" << "dns.example" << noAddress.arg("dns.example");
        QTest::newRow("all authoritative servers") << "192.0.2.1" << "zone.test" << "All authoritative servers"
                                                   << noAddress.arg("All authoritative servers");
        QTest::newRow("over TLS") << "192.0.2.1" << "zone.test" << "tls://192.0.2.53" << noAddress.arg("tls://192.0.2.53");
        QTest::newRow("resolver port out of range") << "192.0.2.1" << "zone.test" << "127.0.0.1:65536"
                                                    << noAddress.arg("127.0.0.1:65536");
    }
    void badFieldShowsTheTooltip()
    {
        QFETCH(QString, hosts);
        QFETCH(QString, zones);
        QFETCH(QString, resolver);
        QFETCH(QString, tooltip);
        mxModel()->removeRows(0, mxModel()->rowCount());
        QToolTip::hideText();
        ui->uxTools_Blacklist_Resolver_QComboBox->setCurrentText(resolver);
        mxRun(hosts, zones, false);
        QTRY_COMPARE(QToolTip::text(), tooltip);
        QCOMPARE(mxModel()->rowCount(), 0);
        QVERIFY(mxIdle());
        ui->uxTools_Blacklist_Resolver_QComboBox->setCurrentIndex(0);
    }

    // A public resolver that a chosen zone is known to refuse is named before the run; the same
    // choice pressed again starts it. (Unit tests run in a namespace of their own: nothing leaves.)
    void publicResolverIsNamedFirst()
    {
        mxModel()->removeRows(0, mxModel()->rowCount());
        QToolTip::hideText();
        ui->uxTools_Blacklist_Resolver_QComboBox->setCurrentText("9.9.9.9");
        mxRun("192.0.2.1", "zone.test,zen.spamhaus.org", false);
        QTRY_COMPARE(QToolTip::text(),
                     QString("9.9.9.9 is a public resolver (Quad9), which zen.spamhaus.org does not answer: those "
                             "lists would read Offline. Choose your own resolver, or press Lookup again to ask anyway."));
        QCOMPARE(mxModel()->rowCount(), 0);
        QVERIFY(mxIdle());
        mxRun("192.0.2.1", "zone.test,zen.spamhaus.org", false);
        QCOMPARE(mxModel()->rowCount(), 1);
        ui->uxTools_Blacklist_SubmitBtn->click(); // Cancel
        QTRY_VERIFY(mxIdle());
        ui->uxTools_Blacklist_Resolver_QComboBox->setCurrentIndex(0);
    }

    // Both hosts end at once (no name server): the typed order stays, a repeat makes no row, an
    // address is never resolved and a name that does not resolve shows its error with "?".
    void directModeRowsAndFinishedPage()
    {
        mxRun("192.0.2.1,no-such-host.invalid,192.0.2.1", "bl.spamcop.net, unknown.zone.test", false);
        QCOMPARE(mxModel()->rowCount(), 2);
        QCOMPARE(mxModel()->item(0, 0)->data(Qt::UserRole + 1).toString(), QString("192.0.2.1"));
        QCOMPARE(mxModel()->item(1, 0)->data(Qt::UserRole + 1).toString(), QString("no-such-host.invalid"));
        QVERIFY(mxModel()->item(1, 0)->data(Qt::UserRole + 2).toInt() > mxModel()->item(0, 0)->data(Qt::UserRole + 2).toInt());
        QVERIFY(!mxIdle());
        QVERIFY(!ui->uxTools_Blacklist_QLineEdit->isEnabled());
        QVERIFY(!ui->uxTools_Blacklist_CheckMailservers->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QVERIFY(ui->uxTools_Blacklist_QLineEdit->isEnabled());
        QVERIFY(ui->uxTools_Blacklist_CheckMailservers->isEnabled());

        QStandardItem* first = mxModel()->item(0, 0);
        QCOMPARE(first->text(), QString("192.0.2.1 "));
        QVERIFY(first->icon().isNull());
        const QStringList counts{"0", "2", "0"};
        const int keys[] = {20, 3, 21};
        for (int column = 1; column <= 3; ++column) {
            QStandardItem* cell = mxModel()->item(0, column);
            QCOMPARE(cell->text(), counts.at(column - 1));
            // No list lists the host: its Listed cell shows nothing red, in the tree or the report.
            const bool red = column == 1;
            QCOMPARE(cell->icon().isNull(), red);
            QCOMPARE(cell->data(Qt::UserRole + 4).isValid(), !red);
            if (!red)
                QCOMPARE(cell->data(Qt::UserRole + 4).toInt(), keys[column - 1]);
        }
        const QString page = first->data(Qt::UserRole).toString();
        QVERIFY2(page.startsWith("<img src=:r/img/info_12.png>&nbsp; <B>Result of DNS Blacklist Lookup for 192.0.2.1</B><p>"), qPrintable(page));
        QVERIFY2(page.contains("<tr> <td>SPAMCOP (bl.spamcop.net)</td> <td><img src=:r/img/q_12.png> Offline</td> <td>no answer </td> <td>no answer </td> "
                               "<td><a href=\"http://www.spamcop.net\">http://www.spamcop.net</a> </td> </tr>"), qPrintable(page));
        QVERIFY2(page.contains("<tr> <td>unknown.zone.test</td> <td><img src=:r/img/q_12.png> Offline</td> <td>no answer </td> <td>no answer </td> <td>N/A</td> </tr>"),
                 qPrintable(page));
        QCOMPARE(first->data(Qt::UserRole + 3).toString(), QString("<p>--<br>Finished."));

        QStandardItem* failed = mxModel()->item(1, 0);
        QCOMPARE(failed->text(), QString("no-such-host.invalid"));
        QVERIFY(failed->data(Qt::UserRole).toString().endsWith("Error: Host 'no-such-host.invalid' could not be resolved."));
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(mxModel()->item(1, column)->text(), QString("?"));

        // Nothing selected before: the first finished row became current and is shown.
        QVERIFY(ui->uxTools_Blacklist_QTreeView->currentIndex().isValid());
        QVERIFY(ui->uxTools_Blacklist_QTextBrowser->toPlainText().contains("Result of DNS Blacklist Lookup for"));
    }

    void mailServerModeWithoutAnswerEndsTheHost()
    {
        mxRun("mail.invalid", "zone.test", true);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        QStandardItem* first = mxModel()->item(0, 0);
        const QString page = first->data(Qt::UserRole).toString();
        QVERIFY2(page.contains("<B>Result of DNS Blacklist Lookup for all mail.invalid's mailservers</B>"), qPrintable(page));
        QVERIFY2(page.endsWith("Error: Unable to lookup the MX records (mailservers) for mail.invalid. The Blacklist "
                               "Lookup could not be started."), qPrintable(page));
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(mxModel()->item(0, column)->text(), QString("?"));
    }

    // An address has no mail servers: with "Check mailservers" ticked it is checked as itself,
    // beside a domain whose mail servers are looked up. The counts say what they count.
    void addressEntryIsCheckedAsAnAddress()
    {
        mxRun("192.0.2.3,2001:db8::3,mail.invalid", "zone.test", true);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        for (int row = 0; row < 2; ++row) {
            QStandardItem* first = mxModel()->item(row, 0);
            const QString host = first->data(Qt::UserRole + 1).toString();
            const QString page = first->data(Qt::UserRole).toString();
            QVERIFY2(page.contains("<B>Result of DNS Blacklist Lookup for " + host + "</B>") && !page.contains("MX records"),
                     qPrintable(page));
            QCOMPARE(first->text(), host + " ");
            QCOMPARE(mxModel()->item(row, 2)->text(), QString("1"));
        }
        QVERIFY(mxModel()->item(2, 0)->data(Qt::UserRole).toString().contains("all mail.invalid's mailservers"));
        for (int column = 1; column <= 3; ++column) {
            const QString tip = mxModel()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
            QVERIFY2(tip.endsWith("one per blacklist and address checked"), qPrintable(tip));
        }
    }

    // Host text is shown as text: markup typed as a host or zone never reaches the page as markup.
    void typedMarkupIsEscaped()
    {
        mxRun("<b>x", "<i>z", false);
        QTRY_VERIFY_WITH_TIMEOUT(mxIdle(), 60000);
        const QString page = mxModel()->item(0, 0)->data(Qt::UserRole).toString();
        QVERIFY2(!page.contains("<b>x") && page.contains("&lt;b&gt;x"), qPrintable(page));
    }
};

QTEST_MAIN(tst_blacklistTool)
#include "tst_blacklistTool.moc"
