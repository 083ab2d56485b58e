#pragma once

class QWidget;
class cxIcmpToolEngine;

// Tells the user once per run, when the Ping or Traceroute tab starts, that the tools engine
// could open no ICMP socket for a family: requests then simply time out, which alone would
// look like a network fault.
class cxIcmpPermissionNotice
{
public:
    // pxEngine is the tools engine, or null while none runs.
    static void mxShowOnceIfNeeded(QWidget* pxMainWindow, const cxIcmpToolEngine* pxEngine);
};
