#pragma once
#include <QMainWindow>

namespace Ui {
class cxQMainWindow;
}

// The only top-level window. It lays out the tool tabs and handles its menu and close event;
// the tools controller reaches the widgets through the form by their object names. A tool
// tab's widgets are made when the tools controller first shows its page.
class cxQMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit cxQMainWindow(QWidget* pxParent = nullptr);
    ~cxQMainWindow() override;

    Ui::cxQMainWindow* ui;

    // Makes the form of a tool tab's page, the first time only; true when made now.
    bool mxMakePage(QWidget* pxPage);

    // The index page of the user guide beside the program in pxProgramDir: installed, or in a
    // build tree; an empty string when neither is there (a system that leaves out docs).
    static QString mxInstalledGuide(const QString& pxProgramDir);
    // Opens the guide beside the program in pxProgramDir, as Help > Documentation does.
    void mxOpenGuide(const QString& pxProgramDir);

Q_SIGNALS:
    void mxSig_QuitQueued();

public Q_SLOTS:
    void mxMenuAction_Help_About();
    void mxMenuAction_Help_CheckForUpdate();
    // Opens the user guide beside the program, or the documentation address without it; a
    // failure says so, with the guide's place.
    void mxMenuAction_Help_Documentation();
    // The close is accepted; the orderly quit follows on the next turn of the event loop.
    void closeEvent(QCloseEvent* pxEvent) override;

private:
    void mxShowGuideNotOpened(const QString& pxWhere, const QString& pxReason);
};
