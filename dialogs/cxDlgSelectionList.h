#pragma once
#include <QDialog>
#include <QModelIndex>

class QAbstractItemModel;

namespace Ui {
class cxDlgSelectionList;
}

// Lets the user pick entries of a caller's model. The caller keeps the model alive, sets the
// selection mode and the note's visibility through the form, and reads the selection of the
// list view after the dialog was accepted; item looks come from the model alone.
class cxDlgSelectionList : public QDialog
{
    Q_OBJECT
public:
    cxDlgSelectionList(QWidget* pxParent, QAbstractItemModel* pxModel, int pxModelColumn,
                       const QString& pxTitle, const QString& pxPrompt,
                       const QString& pxAcceptCaption, const QString& pxRejectCaption);
    ~cxDlgSelectionList() override;

    Ui::cxDlgSelectionList* ui;

public Q_SLOTS:
    void mxOnDoubleClick(QModelIndex pxQModelIndex);
    void mxOnBtnOk();
    void mxOnBtnCancel();

private:
    QAbstractItemModel* mModel; // not owned
};
