#pragma once
#include <QMainWindow>

namespace Ui {
class cxQMainWindow;
}

// The only top-level window. It lays out the tool tabs and handles its menu and close event;
// the tools controller reaches the widgets through the form by their object names.
class cxQMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit cxQMainWindow(QWidget* pxParent = nullptr);
    ~cxQMainWindow() override;

    Ui::cxQMainWindow* ui;

Q_SIGNALS:
    void mxSig_QuitQueued();

public Q_SLOTS:
    void mxMenuAction_Help_About();
    void mxMenuAction_Help_CheckForUpdate();
    void mxMenuAction_Help_Documentation();
    // The close is accepted; the orderly quit follows on the next turn of the event loop.
    void closeEvent(QCloseEvent* pxEvent) override;
};
