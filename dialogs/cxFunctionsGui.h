#pragma once
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

// Small window-side helpers shared by the window, the tools controller and the dialogs.
class cxFunctionsGui
{
public:
    // Adds "http://" to an address that does not start with "http" and opens it in the
    // desktop's default browser.
    static void mxOpenInBrowser(const QString& pxAddress);

    // Runs a dialog modally after registering it, so that quitting can close it.
    static int mxExecRegistered(QDialog* pxDialog);

    // Modal message boxes with the program's own captions ("OK", "Yes", "No", ...).
    static void mxInformation(QWidget* pxParent, const QString& pxText);
    static void mxError(QWidget* pxParent, const QString& pxText);
    // "Confirmation required" with Yes and No; true only for Yes.
    static bool mxConfirm(QWidget* pxParent, const QString& pxText);

    // Save dialog in the one directory that every save of the program remembers (the documents
    // location at first). Empty when cancelled; pxSelectedFilter receives the chosen filter.
    static QString mxSaveFileDialog(QWidget* pxParent, const QString& pxCaption,
                                    const QString& pxProposedName, const QString& pxFilter,
                                    QString* pxSelectedFilter = nullptr);

private:
    static QMessageBox::ButtonRole mxMessage(QWidget* pxParent, QMessageBox::Icon pxIcon,
                                             const QString& pxTitle, const QString& pxText,
                                             bool pxYesNo);
};
