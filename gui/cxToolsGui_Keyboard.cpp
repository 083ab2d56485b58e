// Keys of the whole window: Escape cancels the shown tool's run, Ctrl+S opens its Save As Report
// menu. They reach the window when the focused widget leaves them unused, whichever it is.
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "ui_cxQMainWindow.h"

#include <QKeyEvent>
#include <QPushButton>

bool cxToolsGui::mxOnWindowKey(QKeyEvent* pxEvent)
{
    QWidget* tPage = ui->uxTools_TabWidget->currentWidget();
    const sxToolWidgets* tTool = nullptr;
    for (const sxToolWidgets& tEach : mTools)
        if (tEach.mPage == tPage)
            tTool = &tEach;
    if (!tTool)
        return false;
    if (pxEvent->key() == Qt::Key_Escape && pxEvent->modifiers() == Qt::NoModifier) {
        if (tTool->mSubmit->text() != tr("Cancel"))
            return false;
        tTool->mSubmit->click();
        return true;
    }
    if (pxEvent->matches(QKeySequence::Save)) {
        tTool->mSave->showMenu();
        return true;
    }
    return false;
}
