// Host lists, host rows, the detail pane and the end of a tool run: shared by every tool.
#include "gui/cxHostList.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "ui_cxQMainWindow.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTextCursor>
#include <QToolTip>

QStringList cxToolsGui::mxReadHostList(QLineEdit* pxHost_QLineEdit, QPushButton* pxSubmitBtn)
{
    const QStringList tHosts = cxHostList::mxParse(pxHost_QLineEdit->text());
    if (tHosts.isEmpty())
        QToolTip::showText(pxSubmitBtn->mapToGlobal(pxSubmitBtn->rect().topRight()),
                           tr("Please enter at least one target host."), pxSubmitBtn);
    return tHosts;
}

QList<QStandardItem*> cxToolsGui::mxBuildHostRows(QTreeView* pxTree, QTextEdit* pxPane,
                                                  const QStringList& pxHosts, int pxColumns,
                                                  bool pxSetHostRole)
{
    if (pxPane)
        pxPane->clear();
    auto* tModel = qobject_cast<QStandardItemModel*>(pxTree->model());
    tModel->removeRows(0, tModel->rowCount());
    QList<QStandardItem*> tFirstCells;
    for (const QString& tHost : pxHosts) {
        if (tHost.isEmpty())
            continue;
        auto* tFirst = new QStandardItem(cxIconSet::mxIcons().hourglass, tHost);
        if (pxSetHostRole)
            tFirst->setData(tHost, eRole_Host);
        QList<QStandardItem*> tRow{tFirst};
        for (int tColumn = 1; tColumn < pxColumns; ++tColumn)
            tRow.append(new QStandardItem());
        tModel->appendRow(tRow);
        tFirstCells.append(tFirst);
    }
    return tFirstCells;
}

void cxToolsGui::mxAddToHistory(const QStringList& pxHosts)
{
    QStringList tNew;
    for (const QString& tHost : pxHosts) {
        if (tHost.isEmpty() || mHistoryHosts.contains(tHost))
            continue;
        mHistoryHosts.insert(tHost);
        tNew.append(tHost);
    }
    if (tNew.isEmpty())
        return;
    const int tFirst = mHistoryModel->rowCount();
    mHistoryModel->insertRows(tFirst, tNew.size());
    for (int tIndex = 0; tIndex < tNew.size(); ++tIndex)
        mHistoryModel->setData(mHistoryModel->index(tFirst + tIndex), tNew.at(tIndex));
}

void cxToolsGui::mxSetRunning(QLineEdit* pxHost_QLineEdit, QPushButton* pxSubmitBtn)
{
    pxSubmitBtn->setText(tr("Cancel"));
    pxHost_QLineEdit->setEnabled(false);
    const sxToolWidgets* tTool = mxToolOfHostField(pxHost_QLineEdit);
    if (tTool && tTool->mRunOption)
        tTool->mRunOption->setEnabled(false);
}

void cxToolsGui::mxShowRowResult(QTreeView* pxTree, QStandardItem* pxFirstCell)
{
    const QModelIndex tIndex = pxFirstCell->index();
    if (!pxTree->selectionModel()->hasSelection()) {
        pxTree->setCurrentIndex(tIndex); // shown through mxSelectionChanged
        return;
    }
    if (pxTree->currentIndex().row() != tIndex.row())
        return;
    const sxToolWidgets* tTool = mxToolOfModel(pxTree->model());
    if (tTool && tTool->mPane)
        mxShowPage(*tTool, tIndex);
}

void cxToolsGui::mxShowPage(const sxToolWidgets& pxTool, const QModelIndex& pxRow)
{
    if (pxTool.mShowPage)
        pxTool.mShowPage(pxRow);
    else
        pxTool.mPane->setHtml(pxRow.data(eRole_DetailHead).toString() +
                              pxRow.data(eRole_DetailTail).toString());
}

QString cxToolsGui::mxDetailHead(const QString& pxTitle, const QString& pxText)
{
    return QStringLiteral("<img src=:r/img/info_12.png>&nbsp; <B>") + pxTitle +
           QStringLiteral("</B><p>") + pxText;
}

const cxToolsGui::sxToolWidgets* cxToolsGui::mxToolOfModel(const QAbstractItemModel* pxModel) const
{
    for (const sxToolWidgets& tTool : mTools)
        if (tTool.mTree->model() == pxModel)
            return &tTool;
    return nullptr;
}

void cxToolsGui::mxMarkFinal(bool pxForce, QModelIndex pxQModelIndex, QLineEdit* pxHost_QLineEdit,
                             QTreeView* pxHostList_QTreeView, QPushButton* pxSubmitBtn,
                             quint32& pxVarTotalQueries, quint32& pxVarFinishedQueries)
{
    ++pxVarFinishedQueries;
    if (pxQModelIndex.isValid())
        pxHostList_QTreeView->model()->setData(pxQModelIndex, QIcon(), Qt::DecorationRole);
    if (!pxForce && pxVarTotalQueries != pxVarFinishedQueries)
        return;
    pxSubmitBtn->setText(pxSubmitBtn->objectName());
    pxHost_QLineEdit->setEnabled(true);
    const sxToolWidgets* tTool = mxToolOfHostField(pxHost_QLineEdit);
    if (tTool && tTool->mRunOption)
        tTool->mRunOption->setEnabled(true);
}

void cxToolsGui::mxSelectionChanged(QModelIndex pxQModelIndex)
{
    if (!pxQModelIndex.isValid())
        return;
    const sxToolWidgets* tTool = mxToolOfModel(pxQModelIndex.model());
    if (!tTool || !tTool->mPane)
        return;
    if (pxQModelIndex.column() != 0) {
        tTool->mTree->setCurrentIndex(pxQModelIndex.sibling(pxQModelIndex.row(), 0));
        return;
    }
    mxShowPage(*tTool, pxQModelIndex);
    // These panes grow line by line while the run goes on; keep the newest lines in view.
    if (tTool->mFlags & eTool_PaneFollowsEnd)
        tTool->mPane->moveCursor(QTextCursor::End);
}

void cxToolsGui::mxSelectionChanged(QModelIndex pxQModelIndex, QModelIndex pxQModelIndex_Previous)
{
    Q_UNUSED(pxQModelIndex_Previous)
    mxSelectionChanged(pxQModelIndex);
}

void cxToolsGui::mxAppendToDetailHead(QStandardItem* pxFirstCell, const QString& pxFragment,
                                      int pxBeforeLast)
{
    // Taking the text out of the item first leaves its buffer unshared, so the append does not
    // copy it, and setting it back finds no old value to compare with. No view shows this role,
    // and the caller feeds the pane itself: telling the views of every line would only make the
    // tree fit its columns to their contents again.
    const QSignalBlocker tQuiet(pxFirstCell->model());
    QString tText = pxFirstCell->data(eRole_DetailHead).toString();
    pxFirstCell->setData(QVariant(), eRole_DetailHead);
    tText.insert(tText.size() - pxBeforeLast, pxFragment);
    pxFirstCell->setData(tText, eRole_DetailHead);
}

void cxToolsGui::mxWatchFieldLength(QLineEdit* pxField)
{
    pxField->setMaxLength(cxHostList::kMaxFieldChars);
    // Typing and pasting stop at the field's end without a word of their own.
    connect(pxField, &QLineEdit::textEdited, this, [this, pxField](const QString& pxText) {
        if (pxText.size() >= pxField->maxLength())
            mxShowFieldFull(pxField);
    });
}

void cxToolsGui::mxShowFieldFull(QLineEdit* pxField)
{
    QToolTip::showText(pxField->mapToGlobal(pxField->rect().bottomLeft()),
                       tr("This field holds at most %1 characters; the rest of the list was left out.")
                           .arg(pxField->maxLength()),
                       pxField);
}

void cxToolsGui::mxSetListText(QLineEdit* pxField, const QString& pxList)
{
    const QString tText = cxHostList::mxCutAtWholeEntry(pxList, pxField->maxLength());
    // The host validator would rewrite the joined list; it goes back on afterwards.
    const QValidator* tValidator = pxField->validator();
    pxField->setValidator(nullptr);
    pxField->setText(tText);
    pxField->setValidator(tValidator);
    if (tText.size() < pxList.size())
        mxShowFieldFull(pxField);
}
