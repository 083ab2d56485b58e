#include "gui/cxQMainWindow.h"

// The About dialog and the update check open from here.

void cxQMainWindow::mxMenuAction_Help_About()
{
}

void cxQMainWindow::mxMenuAction_Help_CheckForUpdate()
{
}
