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
    if (pxEvent->key() == Qt::Key_Escape && pxEvent->modifiers() == Qt::NoModifier) {
        for (const sxToolWidgets& tTool : mxTools())
            if (tTool.mPage == tPage && tTool.mSubmit->text() == tr("Cancel")) {
                tTool.mSubmit->click();
                return true;
            }
        return false;
    }
    if (pxEvent->matches(QKeySequence::Save)) {
        for (QPushButton* tButton : tPage->findChildren<QPushButton*>())
            if (tButton->objectName().endsWith(QLatin1String("_SaveReportBtn"))) {
                tButton->showMenu();
                return true;
            }
    }
    return false;
}
