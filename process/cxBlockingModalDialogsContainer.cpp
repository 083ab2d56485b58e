/*
 * Tracks registered dialogs and rejects them all through one signal, which Qt disconnects from a
 * dialog when it is destroyed.
 */
#include "process/cxBlockingModalDialogsContainer.h"

#include <QDialog>

void cxBlockingModalDialogsContainer::mxRegisterDialog(QDialog* pxDialog)
{
    mDialogs.append(pxDialog);
    connect(this, &cxBlockingModalDialogsContainer::mxSig_CloseDialogs, pxDialog, &QDialog::reject);
    connect(pxDialog, &QObject::destroyed, this, &cxBlockingModalDialogsContainer::cxRemoveDialog);
}

void cxBlockingModalDialogsContainer::mxCloseDialogs()
{
    mDialogs.clear();
    emit mxSig_CloseDialogs();
}

void cxBlockingModalDialogsContainer::cxRemoveDialog(QObject* pxQObject)
{
    // Only the address is compared: at destroyed the QDialog part is gone.
    mDialogs.removeOne(pxQObject);
}
