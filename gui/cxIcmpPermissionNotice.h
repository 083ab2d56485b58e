#pragma once

class QWidget;

// Tells the user once per run, when the Ping or Traceroute tab starts, that the tools engine
// could open no ICMP socket for a family: requests then simply time out, which alone would
// look like a network fault.
class cxIcmpPermissionNotice
{
public:
    static void mxShowOnceIfNeeded(QWidget* pxMainWindow);
};
