#pragma once
#include <QList>
#include <QObject>

class QDialog;

// The modal dialogs open right now, so that quitting can reject them. Every application-modal
// dialog and message box is registered before it runs.
class cxBlockingModalDialogsContainer : public QObject
{
    Q_OBJECT
public:
    void mxRegisterDialog(QDialog* pxDialog);
    void mxCloseDialogs(); // forgets every dialog, then rejects those still open
    int mxDialogCount() const { return mDialogs.size(); }

public Q_SLOTS:
    void cxRemoveDialog(QObject* pxQObject);

Q_SIGNALS:
    void mxSig_CloseDialogs();

private:
    QList<QObject*> mDialogs; // registered and not yet destroyed
};
