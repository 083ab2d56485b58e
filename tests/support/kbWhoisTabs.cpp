/*
 * Drives a whois tab through its own entry field and submit button, then reads the results from
 * the tree's item model. An icon in a row's first column marks it as still running.
 */
#include "kbWhoisTabs.h"

#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "process/sxAppContext.h"

#include <QStandardItemModel>
#include <QtTest>

bool kbWhoisTabs::mxRun(bool pxDomain, const QStringList& pxEntries, QHash<QString, QStringList>& pxRows)
{
    Ui::cxQMainWindow* ui = gApp.mMainWindow->ui;
    QLineEdit* field = pxDomain ? ui->uxTools_WhoisDomain_QLineEdit : ui->uxTools_WhoisIp_QLineEdit;
    QPushButton* submit = pxDomain ? ui->uxTools_WhoisDomain_SubmitBtn : ui->uxTools_WhoisIp_SubmitBtn;
    auto* model = qobject_cast<QStandardItemModel*>(
        (pxDomain ? ui->uxTools_WhoisDomain_QTreeView : ui->uxTools_WhoisIp_QTreeView)->model());
    field->setText(pxEntries.join(','));
    submit->click();
    // A model without rows passes at once, so the click must have added them before it returns.
    const bool done = QTest::qWaitFor([model] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (!model->item(row, 0)->icon().isNull())
                return false;
        return true;
    }, 90000);
    // Rows are copied after a timeout too; of rows with the same key the last stays.
    pxRows.clear();
    for (int row = 0; row < model->rowCount(); ++row)
        pxRows.insert(model->item(row, 0)->data(Qt::UserRole + 1).toString(),
                      {model->item(row, 0)->text(), model->item(row, 1)->text(), model->item(row, 2)->text(),
                       model->item(row, 0)->data(Qt::UserRole).toString()});
    return done;
}
