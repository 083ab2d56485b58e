#include "dialogs/cxFunctionsGui.h"

#include "desktop/cxDesktop.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/sxAppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace {
QString tr(const char* pxText)
{
    return QCoreApplication::translate("cxFunctionsGui", pxText);
}
}

void cxFunctionsGui::mxOpenInBrowser(const QString& pxAddress)
{
    const QString tAddress =
        pxAddress.startsWith(QLatin1String("http")) ? pxAddress : QStringLiteral("http://") + pxAddress;
    cxDesktop::mxOpenUrl(QUrl(tAddress));
}

int cxFunctionsGui::mxExecRegistered(QDialog* pxDialog)
{
    gApp.mDialogs->mxRegisterDialog(pxDialog);
    return pxDialog->exec();
}

QMessageBox::ButtonRole cxFunctionsGui::mxMessage(QWidget* pxParent, QMessageBox::Icon pxIcon,
                                                  const QString& pxTitle, const QString& pxText,
                                                  bool pxYesNo)
{
    QMessageBox tBox(pxIcon, pxTitle, pxText, QMessageBox::NoButton, pxParent);
    // Texts carry paths and servers' error texts: never markup.
    tBox.setTextFormat(Qt::PlainText);
    if (pxYesNo) {
        tBox.addButton(tr("Yes"), QMessageBox::YesRole);
        tBox.setDefaultButton(tBox.addButton(tr("No"), QMessageBox::NoRole));
    } else {
        tBox.addButton(tr("OK"), QMessageBox::AcceptRole);
    }
    mxExecRegistered(&tBox);
    return tBox.clickedButton() ? tBox.buttonRole(tBox.clickedButton()) : QMessageBox::InvalidRole;
}

void cxFunctionsGui::mxInformation(QWidget* pxParent, const QString& pxText)
{
    mxMessage(pxParent, QMessageBox::Information, tr("Information"), pxText, false);
}

void cxFunctionsGui::mxError(QWidget* pxParent, const QString& pxText)
{
    mxMessage(pxParent, QMessageBox::Critical, tr("Error"), pxText, false);
}

bool cxFunctionsGui::mxConfirm(QWidget* pxParent, const QString& pxText)
{
    return mxMessage(pxParent, QMessageBox::Question, tr("Confirmation required"), pxText, true) ==
           QMessageBox::YesRole;
}

QString cxFunctionsGui::mxSaveFileDialog(QWidget* pxParent, const QString& pxCaption,
                                         const QString& pxProposedName, const QString& pxFilter,
                                         QString* pxSelectedFilter)
{
    static QString sLastSaveDirectory; // the GUI thread's alone, like every dialog
    // A home without a documents folder: the dialog would open in the working directory.
    if (sLastSaveDirectory.isEmpty())
        sLastSaveDirectory = QDir(cxDesktop::mxDocumentsLocation()).exists()
                                 ? cxDesktop::mxDocumentsLocation()
                                 : QDir::homePath();
    auto* tDialog = new QFileDialog(pxParent, pxCaption,
                                    QDir(sLastSaveDirectory).filePath(pxProposedName), pxFilter);
    tDialog->setFileMode(QFileDialog::AnyFile);
    tDialog->setAcceptMode(QFileDialog::AcceptSave);
    tDialog->selectFile(pxProposedName);
    QString tResult;
    if (mxExecRegistered(tDialog) == QDialog::Accepted && !tDialog->selectedFiles().isEmpty()) {
        tResult = tDialog->selectedFiles().first();
        sLastSaveDirectory = QFileInfo(tResult).absolutePath();
        if (pxSelectedFilter)
            *pxSelectedFilter = tDialog->selectedNameFilter();
    }
    tDialog->deleteLater();
    return tResult;
}
