#pragma once
#include <QDialog>
#include <QModelIndex>
#include <QStringList>

class QStringListModel;

namespace Ui {
class cxDlgListEditor;
}

// Edits a comma-separated field as a one-column list. The last row is kept as a blank entry
// row that the user types the next entry into. Free text can be pasted or imported and is
// parsed into entries (host names and addresses in host mode, words otherwise); lists with
// pre-defined entries can be extended through a selection dialog. The caller reads the result
// with mxResultList() after exec() returned QDialog::Accepted.
class cxDlgListEditor : public QDialog
{
    Q_OBJECT
public:
    cxDlgListEditor(QWidget* pxParent, const QStringList& pxItems, const QString& pxTitle,
                    const QString& pxColumnHeader, const QString& pxSecondaryTitle,
                    const QString& pxSecondaryPrompt, const QString& pxAcceptCaption,
                    const QString& pxRejectCaption);
    ~cxDlgListEditor() override;

    // Smart paste parses host names and addresses when true, plain words when false.
    bool mHostMode = true;

    void mxSetWellKnownItems(const QStringList& pxValues, const QStringList& pxShownTexts);
    QStringList mxResultList() const;

    // The file steps behind the import and export buttons, once a file was chosen.
    void mxImportFile(const QString& pxPath);
    bool mxExportFile(const QString& pxPath);

    // Decodes an imported file: UTF-8 up to its first zero byte.
    static QString mxDecodeImport(const QByteArray& pxBytes);

    bool eventFilter(QObject* pxObject, QEvent* pxEvent) override;

public Q_SLOTS:
    void mxOnBtnOk();
    void mxOnBtnCancel();
    void mxOnBtnSmartPaste();
    void mxOnBtnSmartPasteAddToList();
    void mxOnSmartPasteContainerHide();
    void mxOnBtnImportFile();
    void mxOnBtnExportFile();
    void mxOnBtnDelete();
    void mxOnBtnAddWellKnown();
    void mxOnDataChanged(QModelIndex pxTopLeft_QModelIndex,
                         QModelIndex pxBottomRight_QModelIndex);
    void mxOnListViewMenu(QPoint pxQPoint);

    void mxSelectAll();
    void mxCopy();
    void mxPaste();

private:
    void mxCloseSmartPasteIfOpen();

    Ui::cxDlgListEditor* ui;

    QStringListModel* mModel;
    QStringList mSecondary; // title, then prompt, of the Add Well-Known selection dialog
    QStringList mWellKnownValues;
    QStringList mWellKnownShownTexts;
    bool mFollowUpSuspended = false; // set while Delete removes rows
};
