#pragma once
#include <QObject>

class cxQMainWindow;

// The controller behind every tool tab. Lives on the GUI thread; the ICMP engine reaches it
// only through queued calls by method name. Each tool's slots live in cxToolsGui_<Tool>.cpp
// and are declared in that tool's section below.
class cxToolsGui : public QObject
{
    Q_OBJECT
public:
    explicit cxToolsGui(cxQMainWindow* pxMainWindow);

    void mxWireWindow(); // models, headers, stored field values, connections
    void mxShutdown();   // saves the form history; runs once at quit

private:
    cxQMainWindow* mMainWindow;
};
