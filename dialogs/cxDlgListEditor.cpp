#include "dialogs/cxDlgListEditor.h"

#include "ui_cxDlgListEditor.h"
#include "ui_cxDlgSelectionList.h"

#include "dialogs/cxDlgSelectionList.h"
#include "dialogs/cxFunctionsGui.h"
#include "dialogs/cxSmartPaste.h"
#include "dialogs/cxTextFile.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QSet>
#include <QTimer>

cxDlgListEditor::cxDlgListEditor(QWidget* pxParent, const QStringList& pxItems,
                                 const QString& pxTitle, const QString& pxColumnHeader,
                                 const QString& pxSecondaryTitle,
                                 const QString& pxSecondaryPrompt,
                                 const QString& pxAcceptCaption, const QString& pxRejectCaption)
    : QDialog(pxParent), ui(new Ui::cxDlgListEditor),
      mSecondary({pxSecondaryTitle, pxSecondaryPrompt})
{
    ui->setupUi(this);
    setWindowTitle(pxTitle);

    QStringList tItems = pxItems;
    if (tItems.isEmpty() || !tItems.first().isEmpty())
        tItems.append(QString());
    mModel = new QStringListModel(tItems, this);
    ui->uxTableView->setModel(mModel);
    mModel->setHeaderData(0, Qt::Horizontal, pxColumnHeader, Qt::EditRole);
    ui->uxTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    for (QWidget* tHidden : {static_cast<QWidget*>(ui->uxBtnAdd),
                             static_cast<QWidget*>(ui->uxBtnAddMultiple),
                             static_cast<QWidget*>(ui->uxBtnDelete),
                             static_cast<QWidget*>(ui->uxBtnAddWellKnown),
                             static_cast<QWidget*>(ui->uxBtnSmartPasteAddToList),
                             ui->uxContainer_SmartText})
        tHidden->hide();
    ui->uxButtonBox->addButton(pxAcceptCaption, QDialogButtonBox::AcceptRole);
    ui->uxButtonBox->addButton(pxRejectCaption, QDialogButtonBox::RejectRole);

    connect(ui->uxButtonBox, &QDialogButtonBox::accepted, this, &cxDlgListEditor::mxOnBtnOk);
    connect(ui->uxButtonBox, &QDialogButtonBox::rejected, this, &cxDlgListEditor::mxOnBtnCancel);
    connect(ui->uxBtnSmartPaste, &QPushButton::clicked, this, &cxDlgListEditor::mxOnBtnSmartPaste);
    connect(ui->uxBtnSmartPasteAddToList, &QToolButton::clicked, this,
            &cxDlgListEditor::mxOnBtnSmartPasteAddToList);
    connect(ui->uxBtnImportFile, &QPushButton::clicked, this, &cxDlgListEditor::mxOnBtnImportFile);
    connect(ui->uxBtnExportFile, &QPushButton::clicked, this, &cxDlgListEditor::mxOnBtnExportFile);
    connect(ui->uxBtnDelete, &QPushButton::clicked, this, &cxDlgListEditor::mxOnBtnDelete);
    connect(ui->uxBtnAddWellKnown, &QPushButton::clicked, this,
            &cxDlgListEditor::mxOnBtnAddWellKnown);
    connect(mModel, &QAbstractItemModel::dataChanged, this, &cxDlgListEditor::mxOnDataChanged);
    connect(ui->uxTableView, &QWidget::customContextMenuRequested, this,
            &cxDlgListEditor::mxOnListViewMenu);
    ui->uxTableView->installEventFilter(this);
    adjustSize();

    const QModelIndex tFirst = mModel->index(0, 0);
    ui->uxTableView->setCurrentIndex(tFirst);
    if (mModel->rowCount() == 1)
        ui->uxTableView->edit(tFirst); // an empty field starts in typing mode
}

cxDlgListEditor::~cxDlgListEditor()
{
    delete ui;
}

void cxDlgListEditor::mxSetWellKnownItems(const QStringList& pxValues,
                                          const QStringList& pxShownTexts)
{
    mWellKnownValues = pxValues;
    mWellKnownShownTexts = pxShownTexts;
}

QStringList cxDlgListEditor::mxResultList() const
{
    QStringList tList = mModel->stringList();
    if (!tList.isEmpty() && tList.last().trimmed().isEmpty())
        tList.removeLast();
    for (QString& tItem : tList)
        tItem = tItem.trimmed();
    return tList;
}

QString cxDlgListEditor::mxDecodeImport(const QByteArray& pxBytes)
{
    const int tZero = pxBytes.indexOf('\0');
    return QString::fromUtf8(tZero < 0 ? pxBytes : pxBytes.left(tZero));
}

void cxDlgListEditor::mxImportFile(const QString& pxPath)
{
    QFile tFile(pxPath);
    QByteArray tBytes;
    if (tFile.open(QIODevice::ReadOnly))
        tBytes = tFile.readAll();
    ui->uxQTextEdit_SmartPaste->setPlainText(mxDecodeImport(tBytes));
    mxOnBtnSmartPasteAddToList();
}

bool cxDlgListEditor::mxExportFile(const QString& pxPath)
{
    return cxTextFile::mxWriteOrReport(this, pxPath, mModel->stringList().join("\r\n"));
}

bool cxDlgListEditor::eventFilter(QObject* pxObject, QEvent* pxEvent)
{
    if (pxObject == ui->uxTableView && pxEvent->type() == QEvent::KeyPress) {
        const auto* tKey = static_cast<QKeyEvent*>(pxEvent);
        const bool tControlOnly = tKey->modifiers() == Qt::ControlModifier;
        if (tKey->key() == Qt::Key_Delete) {
            mxOnBtnDelete();
            return true;
        }
        if (tKey->key() == Qt::Key_Paste || (tKey->key() == Qt::Key_V && tControlOnly)) {
            mxPaste();
            return true;
        }
        if (tKey->key() == Qt::Key_C && tControlOnly) {
            mxCopy();
            return true;
        }
    }
    return QDialog::eventFilter(pxObject, pxEvent);
}

void cxDlgListEditor::mxOnBtnOk()
{
    accept();
}

void cxDlgListEditor::mxOnBtnCancel()
{
    reject();
}

void cxDlgListEditor::mxOnBtnSmartPaste()
{
    ui->uxContainer_SmartText->show();
    ui->uxBtnSmartPasteAddToList->show();
    adjustSize();
    ui->uxQTextEdit_SmartPaste->setFocus();
}

void cxDlgListEditor::mxOnBtnSmartPasteAddToList()
{
    QStringList tList = mModel->stringList();
    if (!tList.isEmpty() && tList.last().isEmpty())
        tList.removeLast();
    const QString tText = ui->uxQTextEdit_SmartPaste->toPlainText();
    tList += mHostMode ? cxSmartPaste::mxHostTokens(tText) : cxSmartPaste::mxPortTokens(tText);
    tList.removeAll(QString());
    // Host names are the same name in any case: the first spelling stays.
    QSet<QString> tSeen;
    QStringList tUnique;
    for (const QString& tEntry : qAsConst(tList)) {
        const QString tKey = mHostMode ? tEntry.toCaseFolded() : tEntry;
        if (!tSeen.contains(tKey)) {
            tSeen.insert(tKey);
            tUnique.append(tEntry);
        }
    }
    tList = tUnique;
    tList.append(QString());
    mModel->setStringList(tList);

    QTimer::singleShot(0, this, &cxDlgListEditor::mxOnSmartPasteContainerHide);
    ui->uxQTextEdit_SmartPaste->clear();
}

void cxDlgListEditor::mxOnSmartPasteContainerHide()
{
    // Hiding the whole main container for a moment lets the dialog shrink back.
    ui->uxMainContainer->hide();
    ui->uxContainer_SmartText->hide();
    ui->uxBtnSmartPasteAddToList->hide();
    adjustSize();
    ui->uxMainContainer->show();
}

void cxDlgListEditor::mxCloseSmartPasteIfOpen()
{
    if (ui->uxContainer_SmartText->isVisible())
        mxOnSmartPasteContainerHide();
}

void cxDlgListEditor::mxOnBtnImportFile()
{
    mxCloseSmartPasteIfOpen();
    // Registered like every modal dialog, so that quitting closes it too.
    QFileDialog tDialog(this, tr("Import File"));
    tDialog.setFileMode(QFileDialog::ExistingFile);
    if (cxFunctionsGui::mxExecRegistered(&tDialog) == QDialog::Accepted &&
        !tDialog.selectedFiles().isEmpty())
        mxImportFile(tDialog.selectedFiles().first());
}

void cxDlgListEditor::mxOnBtnExportFile()
{
    mxCloseSmartPasteIfOpen();
    const QString tPath = cxFunctionsGui::mxSaveFileDialog(this, tr("Save list as text file"),
                                                           "list.txt", tr("TXT file (*.txt)"));
    if (!tPath.isEmpty())
        mxExportFile(tPath);
}

void cxDlgListEditor::mxOnBtnDelete()
{
    if (mModel->rowCount() == 0)
        return;
    QList<int> tRows;
    for (const QModelIndex& tIndex : ui->uxTableView->selectionModel()->selectedRows())
        tRows.append(tIndex.row());
    std::sort(tRows.begin(), tRows.end(), std::greater<int>());

    mFollowUpSuspended = true;
    for (const int tRow : tRows) {
        if (!mModel->index(tRow, 0).data().toString().trimmed().isEmpty())
            mModel->removeRow(tRow);
    }
    mFollowUpSuspended = false;
    if (mModel->rowCount() == 0)
        mModel->insertRow(0);
}

void cxDlgListEditor::mxOnBtnAddWellKnown()
{
    QStringList tList = mxResultList();
    auto* tChoices = new QStandardItemModel;
    bool tAnyGray = false;
    for (int i = 0; i < mWellKnownValues.size(); ++i) {
        auto* tItem = new QStandardItem(mWellKnownShownTexts.value(i));
        tItem->setData(mWellKnownValues.at(i), Qt::UserRole);
        if (tList.contains(mWellKnownValues.at(i))) {
            tItem->setForeground(QBrush(Qt::gray));
            tAnyGray = true;
        }
        tChoices->appendRow(tItem);
    }

    auto* tDialog = new cxDlgSelectionList(
        this, tChoices, 0, mSecondary.at(0), mSecondary.at(1), tr("Add"),
        QCoreApplication::translate("cxDlgSelectionList", "Cancel"));
    tChoices->setParent(tDialog); // the model must live as long as the dialog
    tDialog->resize(400, 500);
    tDialog->ui->uxListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tDialog->ui->uxFooter->setVisible(tAnyGray);
    if (cxFunctionsGui::mxExecRegistered(tDialog) == QDialog::Accepted) {
        for (const QModelIndex& tIndex : tDialog->ui->uxListView->selectionModel()->selectedIndexes())
            tList.append(tIndex.data(Qt::UserRole).toString());
        mModel->setStringList(tList);
    }
    tDialog->deleteLater();
}

void cxDlgListEditor::mxOnDataChanged(QModelIndex pxTopLeft_QModelIndex, QModelIndex)
{
    if (mFollowUpSuspended || mModel->rowCount() == 0)
        return;
    const int tLast = mModel->rowCount() - 1;
    if (!mModel->index(tLast, 0).data().toString().trimmed().isEmpty())
        mModel->insertRow(tLast + 1);
    const QModelIndex tNext = mModel->index(pxTopLeft_QModelIndex.row() + 1, 0);
    if (!tNext.isValid())
        return;
    ui->uxTableView->setCurrentIndex(tNext);
    if (ui->uxTableView->hasFocus())
        ui->uxTableView->edit(tNext);
}

void cxDlgListEditor::mxOnListViewMenu(QPoint)
{
    QMenu tMenu(this);
    tMenu.addAction(tr("Select All"), this, &cxDlgListEditor::mxSelectAll);
    tMenu.addAction(tr("Delete"), this, &cxDlgListEditor::mxOnBtnDelete);
    tMenu.addAction(tr("Copy"), this, &cxDlgListEditor::mxCopy);
    tMenu.addAction(tr("Paste"), this, &cxDlgListEditor::mxPaste);
    tMenu.exec(QCursor::pos());
}

void cxDlgListEditor::mxSelectAll()
{
    ui->uxTableView->selectAll();
}

void cxDlgListEditor::mxCopy()
{
    QApplication::clipboard()->setText(mModel->stringList().join("\n"));
}

void cxDlgListEditor::mxPaste()
{
    ui->uxQTextEdit_SmartPaste->setPlainText(QApplication::clipboard()->text());
    mxOnBtnSmartPasteAddToList();
}
