#include "gui/cxToolsGui.h"

#include "gui/cxQMainWindow.h"

cxToolsGui::cxToolsGui(cxQMainWindow* pxMainWindow)
    : QObject(pxMainWindow), mMainWindow(pxMainWindow)
{
}

void cxToolsGui::mxWireWindow()
{
}

void cxToolsGui::mxShutdown()
{
}
