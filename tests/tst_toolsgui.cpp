// The main window's tool tabs and the machinery all tools share, driven by object names.
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "ui_cxQMainWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class tst_toolsgui : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir mDataDir;
    cxQMainWindow* mWindow = nullptr;
    cxToolsGui* mTools = nullptr;

    void mxStart()
    {
        mWindow = new cxQMainWindow();
        mTools = new cxToolsGui(mWindow);
        mTools->mxWireWindow();
        mWindow->show();
    }
    void mxStop()
    {
        delete mWindow;
        mWindow = nullptr;
        mTools = nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(mDataDir.isValid());
        gDataDirectory = mDataDir.path();
        gProductName = QStringLiteral("Kitebox");
    }
    void init() { mxStart(); }
    void cleanup() { mxStop(); }

    void wiringKeepsTheFormIntact()
    {
        QCOMPARE(mWindow->ui->uxTools_TabWidget->count(), 8);
        QVERIFY(mWindow->ui->uxTools_TabWidget_Snmp->isHidden());
        QVERIFY(mWindow->ui->uxInfo_PartOfKeelwatch_Btn->isHidden());
        QCOMPARE(mWindow->ui->uxTools_Ping_SubmitBtn->objectName(), QStringLiteral("Ping"));
    }
};

QTEST_MAIN(tst_toolsgui)
#include "tst_toolsgui.moc"
