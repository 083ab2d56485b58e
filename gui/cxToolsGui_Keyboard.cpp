// Keys of the whole window: Escape cancels the shown tool's run, Ctrl+S opens its Save As Report
// menu. They reach the window when the focused widget leaves them unused, whichever it is.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolTab.h"
#include "gui/cxToolsGui.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

bool cxToolsGui::mxOnWindowKey(QKeyEvent* pxEvent)
{
    cxToolTab* tTab = mxTabOfPage(ui->uxTools_TabWidget->currentWidget());
    if (!tTab)
        return false;
    if (pxEvent->key() == Qt::Key_Escape && pxEvent->modifiers() == Qt::NoModifier) {
        if (!tTab->mxIsRunning())
            return false;
        tTab->mxWidgets().mSubmit->click();
        return true;
    }
    if (pxEvent->matches(QKeySequence::Save)) {
        // Opened from the keyboard, the menu starts on its first report, so that Return saves.
        QMenu* tMenu = tTab->mxWidgets().mSave->menu();
        QTimer::singleShot(0, tMenu, [tMenu] {
            for (QAction* tAction : tMenu->actions()) {
                if (tAction->isEnabled() && tAction->isVisible() && !tAction->isSeparator()) {
                    tMenu->setActiveAction(tAction);
                    return;
                }
            }
        });
        tTab->mxWidgets().mSave->showMenu();
        return true;
    }
    return false;
}
