/*
 * Shows one column of a model supplied by the caller in a list, with title, prompt and button
 * captions supplied too. A double-click is routed through the button box's accepted signal, so it
 * follows the same path as the accept button; the reject button ends the dialog with reject().
 */
#include "dialogs/cxDlgSelectionList.h"

#include "ui_cxDlgSelectionList.h"

#include <QApplication>
#include <QPushButton>

cxDlgSelectionList::cxDlgSelectionList(QWidget* pxParent, QAbstractItemModel* pxModel,
                                       int pxModelColumn, const QString& pxTitle,
                                       const QString& pxPrompt, const QString& pxAcceptCaption,
                                       const QString& pxRejectCaption)
    : QDialog(pxParent), ui(new Ui::cxDlgSelectionList), mModel(pxModel)
{
    ui->setupUi(this);
    setWindowTitle(pxTitle);
    ui->uxButtonBox->addButton(pxAcceptCaption, QDialogButtonBox::AcceptRole);
    ui->uxButtonBox->addButton(pxRejectCaption, QDialogButtonBox::RejectRole);
    ui->uxLabel->setText(pxPrompt);
    ui->uxListView->setModel(mModel);
    // Set after the model, because QListView ignores a column that its current model does not
    // have.
    ui->uxListView->setModelColumn(pxModelColumn);
    // An empty model has no first row to make current.
    if (mModel->rowCount() > 0)
        ui->uxListView->setCurrentIndex(mModel->index(0, 0));
    ui->uxFooter->hide();

    connect(ui->uxListView, &QAbstractItemView::doubleClicked, this,
            &cxDlgSelectionList::mxOnDoubleClick);
    connect(ui->uxButtonBox, &QDialogButtonBox::accepted, this, &cxDlgSelectionList::mxOnBtnOk);
    connect(ui->uxButtonBox, &QDialogButtonBox::rejected, this,
            &cxDlgSelectionList::mxOnBtnCancel);
}

cxDlgSelectionList::~cxDlgSelectionList()
{
    // Frees only the structure of widget pointers; the widgets are children of the dialog and go
    // with it. The model is not deleted here.
    delete ui;
}

void cxDlgSelectionList::mxOnDoubleClick(QModelIndex pxQModelIndex)
{
    // A plain double-click means "this one": drop whatever else an earlier click selected.
    if (pxQModelIndex.isValid() && QApplication::keyboardModifiers() == Qt::NoModifier)
        ui->uxListView->selectionModel()->select(pxQModelIndex,
                                                 QItemSelectionModel::ClearAndSelect);
    // With Ctrl or Shift held, the selection stays as the clicks left it and only this signal is
    // sent.
    emit ui->uxButtonBox->accepted();
}

void cxDlgSelectionList::mxOnBtnOk()
{
}

void cxDlgSelectionList::mxOnBtnCancel()
{
    reject();
}
