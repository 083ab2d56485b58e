// Context menus of the result trees and text panes, and the shared save dialog.
#include "dialogs/cxFunctionsGui.h"
#include "dialogs/cxTextFile.h"
#include "gui/cxListFields.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolTab.h"
#include "gui/cxToolsGui.h"

#include <QCursor>
#include <QDate>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextDocument>

void cxToolsGui::mxOnListViewMenu(QPoint pxQPoint)
{
    Q_UNUSED(pxQPoint) // the menu opens at the mouse cursor
    auto* tTree = qobject_cast<QTreeView*>(sender());
    if (!tTree)
        return;
    mMenuTree = tTree;
    const int tRows = tTree->model()->rowCount();

    QMenu tMenu;
    tMenu.addMenu(mSaveReportMenu);
    QMenu* tRunSelected = tMenu.addMenu(tRows >= 2 ? tr("Run Selected in Tool") : tr("Run in Tool"));
    QMenu* tRunAll = tRows >= 2 ? tMenu.addMenu(tr("Run All in Tool")) : nullptr;
    tMenu.addAction(ui->uxAction_OpenWebsite);
    for (int tTool = 0; tTool < mTabs.size(); ++tTool) {
        const QString tText = tr(mTabs.at(tTool)->mxRunText());
        connect(tRunSelected->addAction(tText), &QAction::triggered, this,
                [this, tTree, tTool] { mxRunInTool(tTree, tTool, false); });
        if (tRunAll)
            connect(tRunAll->addAction(tText), &QAction::triggered, this,
                    [this, tTree, tTool] { mxRunInTool(tTree, tTool, true); });
    }
    for (QAction* tAction : tMenu.actions())
        tAction->setEnabled(tRows > 0);
    tMenu.exec(QCursor::pos());
    mMenuTree = nullptr;
}

void cxToolsGui::mxOpenMenuRowInBrowser()
{
    if (!mMenuTree || !mMenuTree->currentIndex().isValid())
        return;
    const QModelIndex tCurrent = mMenuTree->currentIndex();
    cxFunctionsGui::mxOpenInBrowser(
        tCurrent.sibling(tCurrent.row(), 0).data(cxToolTab::eRole_Host).toString());
}

void cxToolsGui::mxRunInTool(QTreeView* pxSource, int pxTool, bool pxAllRows)
{
    mxMakeTab(mTabs.at(pxTool));
    const cxToolTab::sxWidgets& tTarget = mTabs.at(pxTool)->mxWidgets();
    ui->uxTools_TabWidget->setCurrentWidget(tTarget.mPage);
    const QModelIndex tCurrent = pxSource->currentIndex();
    if (!tCurrent.isValid())
        return;
    QStringList tHosts;
    const QAbstractItemModel* tModel = pxSource->model();
    if (pxAllRows) {
        for (int tRow = 0; tRow < tModel->rowCount(); ++tRow)
            tHosts.append(tModel->index(tRow, 0).data(cxToolTab::eRole_Host).toString());
    } else {
        tHosts.append(tModel->index(tCurrent.row(), 0).data(cxToolTab::eRole_Host).toString());
    }
    auto* tTargetModel = qobject_cast<QStandardItemModel*>(tTarget.mTree->model());
    tTargetModel->removeRows(0, tTargetModel->rowCount());
    if (tTarget.mPane)
        tTarget.mPane->clear();
    mListFields->mxSetListText(tTarget.mHost, tHosts.join(QLatin1Char(',')));
    tTarget.mSubmit->click();
}

void cxToolsGui::mxOnTextEditMenu(QPoint pxQPoint)
{
    auto* tPane = qobject_cast<QTextEdit*>(sender());
    if (!tPane)
        return;
    QMenu* tMenu = tPane->createStandardContextMenu(pxQPoint);
    mSaveReportMenu->menuAction()->setEnabled(true);
    tMenu->addMenu(mSaveReportMenu);
    connect(tMenu->addAction(tr("Save Page Text")), &QAction::triggered, this,
            [this, tPane] { mxSavePageText(tPane); });
    if (cxToolTab* tTab = mxTabOfPane(tPane))
        tTab->mxAddPaneMenuEntries(tMenu);
    tMenu->exec(QCursor::pos());
    delete tMenu;
}

void cxToolsGui::mxSavePageText(QTextEdit* pxPane)
{
    const QString tProposed = pxPane->objectName() + QStringLiteral("_ ") +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral(".html");
    QString tFilter;
    const QString tFileName =
        mxSaveFileDialog(tr("Save Per Host"), tProposed,
                         tr("HTML file (*.html);;Text file (*.txt)"), &tFilter);
    if (tFileName.isEmpty())
        return;
    // The info icon that opens every detail is a resource of the program: it means nothing in a
    // saved file, neither in the pane's HTML (as the pane writes it back) nor as the plain
    // text's object-replacement character (whose no-break space becomes a blank there).
    // A tab may save another page than the one its pane shows (a table the pane draws itself).
    const QTextDocument* tPage = pxPane->document();
    QTextDocument tOwnPage;
    const cxToolTab* tTab = mxTabOfPane(pxPane);
    const QString tOwnHtml = tTab ? tTab->mxPageToSave() : QString();
    if (!tOwnHtml.isEmpty()) {
        tOwnPage.setDefaultFont(tPage->defaultFont());
        tOwnPage.setHtml(tOwnHtml);
        tPage = &tOwnPage;
    }
    QString tText = tFilter.contains(QLatin1String("html")) ? tPage->toHtml() : tPage->toPlainText();
    tText.remove(QRegularExpression(
        QStringLiteral(R"((<img src="?:r/img/info_12\.png"?\s*/?>|\x{FFFC})(&nbsp;|\x{00A0}| ) )")));
    tText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    cxTextFile::mxWriteOrReport(mMainWindow, tFileName, tText);
}

QString cxToolsGui::mxSaveFileDialog(const QString& pxCaption, const QString& pxProposedName,
                                     const QString& pxFilter, QString* pxSelectedFilter,
                                     QWidget* pxParent)
{
    return cxFunctionsGui::mxSaveFileDialog(pxParent ? pxParent : mMainWindow, pxCaption,
                                            pxProposedName, pxFilter, pxSelectedFilter);
}
